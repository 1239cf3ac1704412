/*
 * Turns an object's animator state into flat triangles on a display list, and sets up the
 * component that does so from scene JSON. Registration checks the entry, then binds the optional
 * light and a model from a process-wide cache keyed by file path. On each draw the motion number
 * and stepped clip time are read from the animator, the rectangle is turned into a ground point
 * and height, and the model is posed only when one of those inputs differs from the last draw.
 */
#include "engine/character/character_view.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <vector>

#include "engine/core/engine.h"
#include "engine/scene/registry.h"
#include "engine/services/resources.h"

namespace engine::character {

int CharacterView::motionNo() const {
    const Animator* a = gameObject() ? gameObject()->GetComponent<Animator>() : nullptr;
    return a ? a->GetInteger("motionNo") : 1;
}

float CharacterView::clipTime() const {
    const Animator* a = gameObject() ? gameObject()->GetComponent<Animator>() : nullptr;
    return a ? a->clipTime() : 0.0f;
}

// For example, 0.05 s gives 1.501 after scaling, floors to 1 and returns 1/30 s.
float CharacterView::PoseTime(float clipTime) {
    // The small allowance keeps a time summed from frame lengths (1/60 s twice is a hair under
    // 1/30 s in floats) on the step it was meant to reach.
    return std::floor(clipTime * kPosesPerSecond + 1e-3f) / kPosesPerSecond;
}

CharacterView::Placement CharacterView::Place(const Rect& rect) {
    // The tighter side decides: a rectangle 60 wide and 137 tall allows 100 by height but 60 by
    // width, so 60 is used. Negative sizes clamp to 0, which Draw skips.
    const float height =
        std::max(0.0f, std::min(rect.h / (kReachUp + kReachDown), rect.w / (2 * kReachSide)));
    // Canvas y points down, so subtracting lifts the ground off the bottom edge and leaves room
    // for the landing dip. Spare height ends up above the head.
    return {rect.CenterX(), rect.y + rect.h - kReachDown * height, height};
}

void CharacterView::Draw(const Rect& rect, DisplayList& list) const {
    if (!model) return;
    const Placement at = Place(rect);
    if (at.height <= 0) return;
    const int motion = motionNo();
    const float time = PoseTime(clipTime());
    const bool lightOn = lit();
    // Exact float comparison works because PoseTime returns the same value throughout a step. The
    // rectangle counts too, since the stored triangles are already in canvas coordinates.
    if (last_.model != model.get() || last_.motion != motion || last_.time != time ||
        last_.lit != lightOn || !(last_.rect == rect)) {
        // Scratch space kept between poses: the mascot is a few thousand triangles.
        thread_local std::vector<Triangle> posed;
        // Render appends, so leftovers from an earlier pose would be drawn again without this.
        posed.clear();
        model->Render(motion, time, lightOn, at.cx, at.groundY, at.height, posed);
        last_ = {model.get(), motion, time, lightOn, rect, {}};
        last_.triangles.reserve(posed.size());
        // The order must be kept: depth is dropped here, and back-to-front painting relies on the
        // order alone.
        for (const Triangle& t : posed) {
            Triangle2D out;
            for (int k = 0; k < 3; ++k) {
                out.x[k] = t.x[k];
                out.y[k] = t.y[k];
            }
            out.color = {t.r / 255.0f, t.g / 255.0f, t.b / 255.0f, t.a / 255.0f};
            last_.triangles.push_back(out);
        }
    }

    DrawCommand cmd;
    cmd.kind = DrawCommand::Kind::Triangles;
    cmd.rect = rect;
    cmd.source = gameObject();
    // Not moved out, because the next frame may reuse the cached triangles.
    cmd.triangles = last_.triangles;
    list.commands.push_back(std::move(cmd));
}

std::shared_ptr<const Model> CharacterView::SharedModel(const Resources& resources,
                                                        const std::string& path) {
    static std::mutex mutex;
    static std::map<std::string, std::shared_ptr<const Model>> loaded;

    // The extension is passed to Find separately, so "Models/character.json" becomes
    // "Models/character".
    std::string base = path;
    if (base.size() > 5 && base.compare(base.size() - 5, 5, ".json") == 0)
        base.erase(base.size() - 5);
    auto file = resources.Find(base, {".json"});
    if (!file)
        throw std::runtime_error("character model \"" + path + "\" not found (looked for " +
                                 resources.Expected(base, ".json").string() + ")");

    // Held through the load, so two threads asking for the same model cannot both build it.
    std::lock_guard lock(mutex);
    // The normalised path lets different spellings of one file share an entry.
    const std::string key = file->lexically_normal().string();
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    auto text = Resources::ReadFile(*file);
    if (!text) throw std::runtime_error(path + ": cannot read " + file->string());
    // The build compiles each model into the generated resources (tools/model); that form is
    // taken only when it was made from this very text, and reads many times faster.
    if (auto compiledFile = resources.Find(base, {".model"}))
        if (auto bytes = Resources::ReadFile(*compiledFile))
            if (auto compiled = Model::FromCompiled(*bytes, Model::SourceHash(*text))) {
                auto model = std::make_shared<const Model>(std::move(*compiled));
                loaded.emplace(key, model);
                return model;
            }
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        throw std::runtime_error(path + ": not valid JSON: " + e.what());
    }
    // A throw here or earlier leaves the cache untouched, so a later call tries again.
    auto model = std::make_shared<const Model>(Model::LoadFromJson(doc, path));
    loaded.emplace(key, model);
    return model;
}

void CharacterView::Register(Registry& registry, const std::string& key) {
    registry.RegisterComponent(key, [key](GameObject& object, const nlohmann::json& entry,
                                          const PathResolver& resolve) {
        const std::string what = "\"" + key + "\"";
        if (!entry.is_object()) throw std::runtime_error(what + " must be an object");
        // Rejecting unknown keys makes a misspelt "light" an error instead of a mascot that is
        // silently always lit.
        for (auto& [k, v] : entry.items())
            if (k != "model" && k != "light")
                throw std::runtime_error("unknown key \"" + k + "\" in " + what);
        if (!entry.contains("model") || !entry["model"].is_string())
            throw std::runtime_error(what + " needs a \"model\" path");
        if (object.width() <= 0 || object.height() <= 0)
            throw std::runtime_error(what + " needs a \"rect\" to stand in");
        // The animator must already be on the object when this runs; without one the view would
        // stay frozen at motion 1, time 0.
        if (!object.GetComponent<Animator>())
            throw std::runtime_error(what + " needs an \"animator\" on the same object");

        auto* view = object.AddComponent<CharacterView>();
        if (entry.contains("light")) {
            if (!entry["light"].is_string())
                throw std::runtime_error(what + ": \"light\" must be an object path");
            const std::string lightPath = entry["light"].get<std::string>();
            GameObject* lightObject = resolve(lightPath);
            view->light = lightObject->GetComponent<Light>();
            if (!view->light)
                throw std::runtime_error(what + ": object \"" + lightPath + "\" has no \"light\"");
        }
        view->model = SharedModel(Engine::Current().resources(), entry["model"].get<std::string>());
    });
}

}  // namespace engine::character
