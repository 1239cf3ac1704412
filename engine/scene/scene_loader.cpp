/*
 * Turns a scene's JSON into live GameObjects in two passes. The first flattens the scene and its
 * includes into one list of root entries and makes each object with its widgets and behaviours,
 * queueing whatever may refer to other objects. The second runs once all roots exist: it runs the
 * registered component factories, sets behaviour fields, connects button handlers, and last checks
 * that required links are there. The queues hold plain pointers into the parsed JSON and the
 * object tree, so both must stay alive until the second pass ends. A fault throws, and the
 * half-built objects are freed on the way out.
 */
#include "engine/scene/scene_loader.h"

#include <functional>
#include <set>
#include <stdexcept>

#include "engine/core/behaviour.h"
#include "engine/core/components.h"
#include "engine/services/json_error.h"
#include "engine/ui/widgets.h"

namespace engine {

namespace {

using nlohmann::json;

// The pointers are borrowed: the behaviour belongs to its object, and `fields` points into a
// document held by docs_. A null `fields` means the entry had none; it is still queued because
// CheckLinks must see it. `file` and `path` are kept so that errors found in the second pass can
// tell where the entry stood.
struct PendingBehaviour {
    Behaviour* behaviour;
    const ClassInfo* info;
    const json* fields;
    std::string file, path;
};

// `entry` is the value under "button", not the object entry around it, so "handler", "target" and
// "arg" are read straight from it.
struct PendingButton {
    Button* button;
    const json* entry;
    std::string file, path;
};

// Serves one Build call: the pending lists, flat_ and docs_ only grow and are not cleared, so
// another scene needs a new Builder. What must last between loads goes into `parsed`, which the
// loader owns.
class Builder {
public:
    Builder(const Resources& resources, const Registry& registry, const ObjectList* kept,
            std::map<std::string, SceneLoader::ParsedFile>& parsed)
        : resources_(resources), registry_(registry), kept_(kept), parsed_(parsed) {}

    // All roots are made before any link is bound, so an object may point to one written later in
    // the file or in a later include. roots_ points at the local list just for the binding calls,
    // and Find must not run before it is set.
    std::vector<std::unique_ptr<GameObject>> Build(const std::string& sceneName) {
        Expand(sceneName);
        std::vector<std::unique_ptr<GameObject>> roots;
        for (auto& [entry, file] : flat_) roots.push_back(MakeObject(*entry, file, ""));
        roots_ = &roots;
        BindBehaviours();
        BindButtons();
        CheckLinks();
        return roots;
    }

private:
    // Gives `file: path: message`, or `file: message` when the path is empty. The file must come
    // first, because BindBehaviours recognises an already labelled error by that prefix.
    [[noreturn]] static void Fail(const std::string& file, const std::string& path,
                                  const std::string& message) {
        throw std::runtime_error(file + ": " + (path.empty() ? "" : path + ": ") + message);
    }

    // The returned reference stays good for the Builder's life: docs_ holds a share of each
    // document, so growth of the vector during nested includes moves the pointers and not the JSON
    // that Expand is still walking.
    const json& ReadScene(const std::string& name) {
        const std::string file = "Scenes/" + name + ".json";
        auto found = resources_.Find("Scenes/" + name, {".json"});
        if (!found)
            throw std::runtime_error(file + ": scene not found (looked for " +
                                     resources_.Expected("Scenes/" + name, ".json").string() + ")");
        auto text = Resources::ReadFile(*found);
        if (!text) throw std::runtime_error(file + ": cannot read " + found->string());
        // operator[] makes an empty entry on a first visit, hence the test for a null doc. The
        // entry is filled only after parsing and the shape check succeed, so a broken file leaves
        // the previous entry as it was.
        SceneLoader::ParsedFile& known = parsed_[found->string()];
        if (!known.doc || known.text != *text) {
            auto doc = std::make_shared<json>();
            try {
                *doc = json::parse(*text);
            } catch (const json::parse_error& e) {
                throw std::runtime_error(file + ": not valid JSON: " + e.what());
            }
            if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
                throw std::runtime_error(file + ": expected an object with an \"objects\" list");
            known = {std::move(*text), std::move(doc)};
        }
        // Held even though the cache has it too: if the same file is read again with new bytes
        // during this load, the cache lets go of the old document while pending pointers still
        // reach into it.
        docs_.push_back(known.doc);
        return *docs_.back();
    }

    // Flattens the scene's objects, and those of the files it includes, into flat_ in file order.
    void Expand(const std::string& name) {
        // including_ holds the chain of files now being expanded, not all those seen. A scene that
        // includes itself through another one is stopped here, while including the same file twice
        // side by side passes, since its name is erased once its entries are done.
        if (including_.count(name))
            throw std::runtime_error("Scenes/" + name + ".json: includes itself");
        including_.insert(name);
        const json& doc = ReadScene(name);
        const std::string file = "Scenes/" + name + ".json";
        for (const json& entry : doc["objects"]) {
            // An include is replaced in place by the other file's objects: if the list is [First,
            // include, Last] and the included file holds [Mid1, Mid2], the roots come out as
            // First, Mid1, Mid2, Last. This applies to top-level entries; "children" go straight
            // to MakeObject.
            if (entry.is_object() && entry.contains("include")) {
                if (!entry["include"].is_string())
                    Fail(file, "", "\"include\" must name a scene file");
                Expand(entry["include"].get<std::string>());
            } else {
                // The file goes with each entry so that a later error names the file the entry is
                // written in, not the scene that included it.
                flat_.push_back({&entry, file});
            }
        }
        including_.erase(name);
    }

    static std::string JoinPath(const std::string& parent, const std::string& name) {
        return parent.empty() ? name : parent + "/" + name;
    }

    static Color ReadColor(const json& v, const std::string& file, const std::string& path) {
        Color c;
        if (!v.is_string() || !Color::Parse(v.get<std::string>(), c))
            Fail(file, path, "colour must be \"#rrggbb\" or \"#rrggbbaa\"");
        return c;
    }

    // `contains` is false for anything but a JSON object, so `"slider": true` gives the fallback
    // and not an error. An explicit null is present but not a number, so it fails.
    static float Num(const json& o, const char* key, float fallback, const std::string& file,
                     const std::string& path) {
        if (!o.contains(key)) return fallback;
        if (!o[key].is_number()) Fail(file, path, std::string("\"") + key + "\" must be a number");
        return o[key].get<float>();
    }

    // A value of the wrong type that no check above names (a number where a string belongs)
    // surfaces as the JSON library's error; it still names the file and the object path.
    std::unique_ptr<GameObject> MakeObject(const json& entry, const std::string& file,
                                           const std::string& parentPath, int depth = 0) {
        // Every walk of the tree (drawing, lookups, destruction) recurses through it: a bound
        // here keeps a runaway file from overflowing the stack anywhere later.
        if (depth >= kMaxDepth)
            Fail(file, parentPath,
                 "objects nested more than " + std::to_string(kMaxDepth) + " deep");
        // Fail throws std::runtime_error, which is not a json::exception, so an error labelled at
        // a deeper level passes the outer levels untouched and keeps the innermost path.
        try {
            return MakeObjectChecked(entry, file, parentPath, depth);
        } catch (const json::exception& e) {
            // The name may itself be what is wrong, so it joins the path only when it is a string.
            std::string path = parentPath;
            if (entry.is_object() && entry.contains("name") && entry["name"].is_string())
                path = JoinPath(parentPath, entry["name"].get<std::string>());
            Fail(file, path, JsonErrorText(e));
        }
    }

    // Roots are at depth 0, so depths 0 to 63 are accepted and an object at depth 64 fails.
    static constexpr int kMaxDepth = 64;

    // Applies one entry from top to bottom, with the children last. The queues therefore fill
    // parent before child and siblings in list order, and binding follows that order.
    std::unique_ptr<GameObject> MakeObjectChecked(const json& entry, const std::string& file,
                                                  const std::string& parentPath, int depth) {
        if (!entry.is_object()) Fail(file, parentPath, "an object entry must be a JSON object");
        if (!entry.contains("name") || !entry["name"].is_string() ||
            entry["name"].get<std::string>().empty())
            Fail(file, parentPath, "object without a \"name\"");
        const std::string name = entry["name"].get<std::string>();
        const std::string path = JoinPath(parentPath, name);
        auto object = std::make_unique<GameObject>(name);

        // Keys handled by the code below; others must name a registered component. "comment" is
        // accepted but not read, which leaves it free for notes. A new built-in key must be added
        // here too, or it is refused as unknown or taken for a component.
        static const std::set<std::string> known = {
            "name",  "active",     "rect",     "anchor",  "z",         "image",
            "fill",  "text",       "button",   "slider",  "animator",  "audio",
            "light", "behaviours", "children", "comment", "transition"};
        for (auto& [key, value] : entry.items()) {
            if (!known.count(key) && !registry_.FindComponent(key))
                Fail(file, path, "unknown key \"" + key + "\"");
        }

        if (entry.contains("active")) {
            if (!entry["active"].is_boolean()) Fail(file, path, "\"active\" must be true or false");
            object->SetActive(entry["active"].get<bool>());
        }
        if (entry.contains("rect")) {
            const json& r = entry["rect"];
            if (!r.is_array() || r.size() != 4)
                Fail(file, path, "\"rect\" must be [x, y, width, height]");
            for (auto& v : r)
                if (!v.is_number()) Fail(file, path, "\"rect\" must hold four numbers");
            object->SetRect(
                {r[0].get<float>(), r[1].get<float>(), r[2].get<float>(), r[3].get<float>()});
        }
        if (entry.contains("anchor")) {
            const json& a = entry["anchor"];
            // Comparing the JSON value itself lets a number or null fall through to the error
            // below instead of throwing on conversion.
            if (a == "top")
                object->SetAnchor(Anchor::Top);
            else if (a == "bottom")
                object->SetAnchor(Anchor::Bottom);
            else
                Fail(file, path, "\"anchor\" must be \"top\" or \"bottom\"");
        }
        if (entry.contains("transition")) {
            const json& t = entry["transition"];
            if (t == "pop")
                object->SetTransition(Transition::Pop);
            else if (t == "fade")
                object->SetTransition(Transition::Fade);
            else if (t == "slide")
                object->SetTransition(Transition::Slide);
            else
                Fail(file, path, "\"transition\" must be \"pop\", \"fade\" or \"slide\"");
        }
        if (entry.contains("z")) {
            // Starts from the current position so that x and y stay as they are.
            Vec3 p = object->localPosition();
            p.z = Num(entry, "z", 0, file, path);
            object->SetLocalPosition(p);
        }
        if (entry.contains("fill")) {
            auto* img = object->AddComponent<Image>();
            img->color = ReadColor(entry["fill"], file, path);
        }
        if (entry.contains("image")) {
            const json& s = entry["image"];
            if (!s.is_object()) Fail(file, path, "\"image\" must be an object");
            // "fill" is handled first and may have made the Image already, which is then reused.
            // With fill "#000000" and an image color "#ffffff" the result is white; without an
            // image color the fill's black stays.
            auto* img = object->GetComponent<Image>();
            if (!img) img = object->AddComponent<Image>();
            if (s.contains("sprite")) {
                if (!s["sprite"].is_string()) Fail(file, path, "\"sprite\" must be a path");
                img->sprite = s["sprite"].get<std::string>();
                // An empty path skips the lookup; any other must be found now, so a missing sprite
                // stops the load.
                if (!img->sprite.empty() && !resources_.FindSprite(img->sprite))
                    Fail(file, path, "sprite \"" + img->sprite + "\" not found");
            }
            if (s.contains("color")) img->color = ReadColor(s["color"], file, path);
            if (s.contains("blocks")) img->blocksPresses = s["blocks"].get<bool>();
        }
        if (entry.contains("text")) {
            const json& s = entry["text"];
            if (!s.is_object()) Fail(file, path, "\"text\" must be an object");
            auto* t = object->AddComponent<Text>();
            if (s.contains("value")) {
                if (!s["value"].is_string()) Fail(file, path, "text \"value\" must be a string");
                t->text = s["value"].get<std::string>();
            }
            // The component's own values are passed as fallbacks, so absent keys leave its
            // defaults unchanged.
            t->size = Num(s, "size", t->size, file, path);
            t->minSize = Num(s, "minSize", t->minSize, file, path);
            if (s.contains("color")) t->color = ReadColor(s["color"], file, path);
            if (s.contains("align")) {
                // A non-string throws here, and MakeObject turns that into an error with the
                // object's path. The other unchecked get calls in this method rely on the same
                // catch.
                std::string a = s["align"].get<std::string>();
                if (a == "left")
                    t->align = HAlign::Left;
                else if (a == "center")
                    t->align = HAlign::Center;
                else if (a == "right")
                    t->align = HAlign::Right;
                else
                    Fail(file, path, "\"align\" must be left, center or right");
            }
            if (s.contains("valign")) {
                std::string a = s["valign"].get<std::string>();
                if (a == "top")
                    t->valign = VAlign::Top;
                else if (a == "middle")
                    t->valign = VAlign::Middle;
                else if (a == "bottom")
                    t->valign = VAlign::Bottom;
                else
                    Fail(file, path, "\"valign\" must be top, middle or bottom");
            }
            if (s.contains("wrap")) t->wrap = s["wrap"].get<bool>();
            if (s.contains("bold")) t->bold = s["bold"].get<bool>();
        }
        if (entry.contains("slider")) {
            auto* s = object->AddComponent<Slider>();
            s->value = Num(entry["slider"], "value", 0, file, path);
        }
        if (entry.contains("animator")) {
            auto* a = object->AddComponent<Animator>();
            const json& s = entry["animator"];
            // A number with a fraction is cut on conversion, so 2.9 is passed on as 2; a string
            // throws.
            if (s.contains("params"))
                for (auto& [k, v] : s["params"].items()) a->SetInteger(k, v.get<int>());
        }
        if (entry.contains("audio")) {
            const json& s = entry["audio"];
            auto* a = object->AddComponent<AudioSource>();
            if (s.contains("clip")) a->clip = s["clip"].get<std::string>();
            if (s.contains("loop")) a->loop = s["loop"].get<bool>();
            a->volume = Num(s, "volume", 1, file, path);
        }
        if (entry.contains("light")) {
            auto* l = object->AddComponent<Light>();
            if (entry["light"].contains("enabled"))
                l->enabled = entry["light"]["enabled"].get<bool>();
        }
        if (entry.contains("button")) {
            auto* b = object->AddComponent<Button>();
            const json& s = entry["button"];
            if (!s.is_object()) Fail(file, path, "\"button\" must be an object");
            if (s.contains("interactable")) b->interactable = s["interactable"].get<bool>();
            if (s.contains("label")) {
                if (!s["label"].is_string())
                    Fail(file, path, "a button's \"label\" must be a text");
                b->accessibleName = s["label"].get<std::string>();
            }
            if (s.contains("detail")) {
                if (!s["detail"].is_string())
                    Fail(file, path, "a button's \"detail\" must be a text");
                b->accessibleDetail = s["detail"].get<std::string>();
            }
            // The target may not have been made yet, so the handler is left to BindButtons.
            pendingButtons_.push_back({b, &s, file, path});
        }
        for (auto& [key, value] : entry.items()) {
            // Built-in names win over a component registered under the same key. For the rest the
            // factory is not null, since the first loop over the keys refused names without one.
            if (known.count(key)) continue;
            const ComponentFactory* factory = registry_.FindComponent(key);
            // `value` refers into the document and is not a copy made by items(), so its address
            // may be kept after the loop.
            pendingComponents_.push_back({object.get(), factory, &value, file, path});
        }
        if (entry.contains("behaviours")) {
            if (!entry["behaviours"].is_array()) Fail(file, path, "\"behaviours\" must be a list");
            for (const json& bspec : entry["behaviours"]) {
                if (!bspec.is_object() || !bspec.contains("class") || !bspec["class"].is_string())
                    Fail(file, path, "a behaviour entry needs a \"class\"");
                const std::string cls = bspec["class"].get<std::string>();
                const ClassInfo* info = registry_.Find(cls);
                if (!info) Fail(file, path, "unknown behaviour class \"" + cls + "\"");
                auto behaviour = info->create();
                // BindButtons finds the class again through className(), so the name must be set
                // by then.
                behaviour->SetClassName(cls);
                // Taken before the move, which leaves `behaviour` empty.
                Behaviour* raw = behaviour.get();
                object->AttachComponent(std::move(behaviour));
                pendingBehaviours_.push_back(
                    {raw, info, bspec.contains("fields") ? &bspec["fields"] : nullptr, file, path});
            }
        }
        if (entry.contains("children")) {
            if (!entry["children"].is_array()) Fail(file, path, "\"children\" must be a list");
            for (const json& child : entry["children"])
                object->AddChild(MakeObject(child, file, path, depth + 1));
        }
        return object;
    }

    // Gives factories and field setters a lookup that returns an object or throws, never null. The
    // strings are copied but the Builder is not, and Find reads roots_, so a resolver works only
    // while binding runs and must not be stored.
    PathResolver ResolverFor(const std::string& file, const std::string& path,
                             const std::string& what) {
        return [this, file, path, what](const std::string& target) -> GameObject* {
            GameObject* o = Find(target);
            if (!o) Fail(file, path, what + ": no object \"" + target + "\" in the scene");
            return o;
        };
    }

    // A root kept from an earlier scene under this name; the scene's own copy of it destroys
    // itself when it wakes, so links made to it would point at nothing.
    GameObject* KeptRoot(const std::string& name) const {
        if (!kept_) return nullptr;
        for (auto& r : *kept_)
            if (r->survivesLoad() && !r->dead() && r->name() == name) return r.get();
        return nullptr;
    }

    // Kept roots are tried before the scene's own. Where two scene roots share a name, the first
    // in flattened order is found.
    GameObject* Find(const std::string& target) const {
        return FollowPath(target, [this](const std::string& name) -> GameObject* {
            if (GameObject* kept = KeptRoot(name)) return kept;
            for (auto& r : *roots_)
                if (r->name() == name) return r.get();
            return nullptr;
        });
    }

    // Runs the component factories of the whole scene before any field is set, so setters see
    // objects with the factories' work done. Within one object, keys come in sorted order and not
    // as written, because the JSON library stores them sorted.
    void BindBehaviours() {
        for (auto& pc : pendingComponents_) {
            try {
                (*pc.factory)(*pc.object, *pc.entry, ResolverFor(pc.file, pc.path, "component"));
            } catch (const std::exception& e) {
                const std::string msg = e.what();
                // True when the message starts with the file name, so Fail has already labelled
                // it, as in `Scenes/Game.json: Menu: component: no object "Popup" in the scene`.
                // Labelling it again would double the prefix; other errors get their place below.
                if (msg.rfind(pc.file, 0) == 0) throw;
                Fail(pc.file, pc.path, msg);
            }
        }
        for (auto& pb : pendingBehaviours_) {
            if (!pb.fields) continue;
            if (!pb.fields->is_object())
                Fail(pb.file, pb.path, pb.info->name + ": \"fields\" must be an object");
            for (auto& [field, value] : pb.fields->items()) {
                auto it = pb.info->fields.find(field);
                if (it == pb.info->fields.end())
                    Fail(pb.file, pb.path, pb.info->name + " has no field \"" + field + "\"");
                // Reaches the message either through the resolver or through the catch below, so a
                // failing field is named in both cases.
                const std::string what = pb.info->name + "." + field;
                try {
                    it->second(*pb.behaviour, value, ResolverFor(pb.file, pb.path, what));
                } catch (const std::exception& e) {
                    const std::string msg = e.what();
                    if (msg.rfind(pb.file, 0) == 0) throw;
                    Fail(pb.file, pb.path, what + ": " + msg);
                }
            }
        }
    }

    // After the fields and buttons, so that a wrong path or name is told before a missing link.
    void CheckLinks() const {
        // Tests presence only, as the value was already judged by its setter. A behaviour without
        // "fields" fails on the first link its class lists; a class that lists none passes.
        for (auto& pb : pendingBehaviours_)
            for (const std::string& link : pb.info->links)
                if (!pb.fields || !pb.fields->contains(link))
                    Fail(pb.file, pb.path,
                         pb.info->name + " needs its field \"" + link + "\" bound in the scene");
    }

    void BindButtons() {
        for (auto& pb : pendingButtons_) {
            const json& s = *pb.entry;
            if (!s.contains("handler")) continue;  // a button without a handler only blocks presses
            if (!s.contains("target") || !s["target"].is_string() || !s["handler"].is_string())
                Fail(pb.file, pb.path, "a button needs a \"target\" path and a \"handler\" name");
            const std::string target = s["target"].get<std::string>();
            const std::string handler = s["handler"].get<std::string>();
            GameObject* o = Find(target);
            if (!o) Fail(pb.file, pb.path, "button target \"" + target + "\" not found");
            Behaviour* behaviour = nullptr;
            const HandlerInfo* info = nullptr;
            // Searches the target's own components in order, not its children's. The first
            // behaviour whose class has the handler wins, even if a later one has it too.
            // `behaviour` and `info` are set together, so the null test on `info` below covers
            // both.
            for (auto& c : o->components()) {
                auto* b = dynamic_cast<Behaviour*>(c.get());
                if (!b) continue;
                const ClassInfo* ci = registry_.Find(b->className());
                if (!ci) continue;
                auto it = ci->handlers.find(handler);
                if (it != ci->handlers.end()) {
                    behaviour = b;
                    info = &it->second;
                    break;
                }
            }
            if (!info)
                Fail(pb.file, pb.path, "no handler \"" + handler + "\" on \"" + target + "\"");
            int arg = 0;
            if (s.contains("arg")) {
                // Judged by how the number is written: 3 passes, 3.0 does not.
                if (!s["arg"].is_number_integer())
                    Fail(pb.file, pb.path, "button \"arg\" must be an integer");
                if (!info->takesArg)
                    Fail(pb.file, pb.path, "handler \"" + handler + "\" takes no argument");
                arg = s["arg"].get<int>();
            } else if (info->takesArg) {
                Fail(pb.file, pb.path, "handler \"" + handler + "\" needs an \"arg\"");
            }
            // Copied out so that a press needs neither the JSON nor the Builder. The behaviour is
            // captured as a plain pointer, so it must still exist whenever onClick runs.
            auto call = info->call;
            // With class `Quiz`, handler `Pick` and arg 3 this reads `Quiz.Pick(3)`; without an
            // argument it is `Quiz.Pick`, and the call is passed 0.
            pb.button->handlerName = behaviour->className() + "." + handler +
                                     (info->takesArg ? "(" + std::to_string(arg) + ")" : "");
            pb.button->onClick = [behaviour, call, arg] { call(*behaviour, arg); };
        }
    }

    // `entry` is the value under the component's key, not the whole object entry.
    struct PendingComponent {
        GameObject* object;
        const ComponentFactory* factory;
        const json* entry;
        std::string file, path;
    };

    const Resources& resources_;
    const Registry& registry_;
    const ObjectList* kept_;
    std::map<std::string, SceneLoader::ParsedFile>& parsed_;
    std::vector<std::shared_ptr<const json>> docs_;
    std::vector<std::pair<const json*, std::string>> flat_;
    std::set<std::string> including_;
    std::vector<std::unique_ptr<GameObject>>* roots_ = nullptr;
    std::vector<PendingBehaviour> pendingBehaviours_;
    std::vector<PendingButton> pendingButtons_;
    std::vector<PendingComponent> pendingComponents_;
};

}  // namespace

// Each load gets a fresh Builder but shares parsed_, which is mutable so that this const method
// can update it.
ObjectList SceneLoader::Load(const std::string& sceneName) const {
    Builder builder(resources_, registry_, kept_, parsed_);
    return builder.Build(sceneName);
}

// Built on the first call, so code that runs during static initialisation in another source file
// finds it ready whatever the order.
Registry& Registry::Global() {
    static Registry registry;
    return registry;
}

}  // namespace engine
