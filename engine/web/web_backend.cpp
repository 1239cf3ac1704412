/*
 * Runs the game on a web page. The page's handlers call the exported C functions, which reach the
 * one active backend and queue what happened; PollEvents hands the queues to the engine.
 * CurrentScreen refits the layout, and Present then replays the display list through the page's
 * drawing functions, so the two have to run in that order within a frame. The layout is shared by
 * input, painting and accessibility. Each presented list is also turned into accessibility nodes,
 * whose positions in that list the page sends back as indexes when a reader presses or focuses
 * one.
 */
#include "engine/web/web_backend.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/present/text_layout.h"
#include "engine/ui/semantics.h"
#include "engine/web/web_audio.h"

#include <nlohmann/json.hpp>

extern "C" {
// web_canvas.js
void choseong_page_init();
void choseong_canvas_begin(int* pixelW, int* pixelH, int* safeTop, int* safeBottom);
void choseong_paint_clear(uint32_t canvas);
void choseong_paint_fill(int x, int y, int w, int h, uint32_t rgba);
int choseong_sprite_ready(const char* file);
void choseong_paint_sprite(const char* file, int x, int y, int w, int h, uint32_t rgba);
void choseong_paint_text(const char* line, int x, int baseline, int pixelSize, int bold,
                         uint32_t rgba);
void choseong_paint_clip(int x, int y, int w, int h);
void choseong_paint_unclip();
void choseong_paint_triangles(const float* data, int count);
void choseong_paint_end(double now);
int choseong_text_width(const char* text, int pixelSize, int bold);
void choseong_font_metrics(int pixelSize, int bold, int* ascent, int* height);
void choseong_open_url(const char* url);
int choseong_vibrate(int ms);
int choseong_opens_store_app(void);
int choseong_share(const char* text, int id);
void choseong_a11y_update(const char* json, const char* startKey);
void choseong_a11y_focus(const char* key);
void choseong_a11y_announce(const char* text);

// Called by the page's event handlers.
EMSCRIPTEN_KEEPALIVE void choseong_web_pointer(int phase, float px, float py) {
    // An event that comes before a backend exists or after it is gone finds null here and is
    // dropped; the other handlers below do the same.
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->PointerEvent(phase, px, py);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_share_done(int id, int copied) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->ShareDone(id, copied != 0);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_key(int down) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->KeyEvent(down != 0);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_play_key(int id, int shift) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->PlayKeyEvent(id, shift != 0);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_text(const char* text) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->TextEvent(text);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_press_node(int index) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->PressNode(index);
}
EMSCRIPTEN_KEEPALIVE void choseong_web_focus_node(int index) {
    if (engine::WebBackend* b = engine::WebBackend::Active()) b->FocusNode(index);
}
}

namespace engine {

namespace {

// A sweep runs at most once in this time and drops texts unused for longer than the lifetime
// below. A text last drawn at 1000 ms survives a sweep at 4000, since 3000 is not more than 3000,
// and goes at the next.
constexpr double kEvictEveryMs = 1000;
constexpr double kCacheLifetimeMs = 3000;
constexpr int kVibrateMs = 60;
// How long a frame waits for its drawings to decode before it is painted without them.
constexpr double kDecodeWaitMs = 1000;

// Set by the constructor, so a backend made later takes over the page's events from an earlier
// one.
WebBackend* g_active = nullptr;

}  // namespace

WebBackend::WebBackend() : audio_(std::make_unique<WebAudio>()) {
    // Registered before the page is set up, so an event raised during setup already finds a
    // backend. The Refit that follows gives pointer positions a layout to be mapped through before
    // the first frame.
    g_active = this;
    choseong_page_init();
    Refit();
}

WebBackend::~WebBackend() {
    // Only the backend still registered clears the pointer; destroying an older one must not cut
    // off a newer one that took its place.
    if (g_active == this) g_active = nullptr;
}

WebBackend* WebBackend::Active() { return g_active; }

void WebBackend::Attach(const BackendServices& services) {
    services_ = services;
    audio_->Attach(services);
}

AudioDevice& WebBackend::audio() { return *audio_; }

// --- layout and input ---------------------------------------------------------------------------

void WebBackend::Refit() {
    int w = 1, h = 1, safeTop = 0, safeBottom = 0;
    choseong_canvas_begin(&w, &h, &safeTop, &safeBottom);
    // A collapsed canvas may report zero, and FitCanvas needs a real size. The layout's own sizes
    // start at 0, so with at least 1 here the first call never takes the early return below.
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (w == layout_.pixelW && h == layout_.pixelH && safeTop == layout_.safeTop &&
        safeBottom == layout_.safeBottom)
        return;
    // Only the Letterbox part is assigned by the cast. The four fields after it are set by hand
    // and are what the next call compares against; one left stale would cause a refit, and an
    // emptied text cache, every frame.
    static_cast<Letterbox&>(layout_) =
        FitCanvas(w, h, static_cast<float>(safeTop), static_cast<float>(safeBottom));
    layout_.pixelW = w;
    layout_.pixelH = h;
    layout_.safeTop = safeTop;
    layout_.safeBottom = safeBottom;
    // Texts were broken for the old size.
    texts_.clear();
}

Screen WebBackend::CurrentScreen() {
    // Apart from the constructor this is the only place that refits, so the layout stays the same
    // from here through Present.
    Refit();
    return layout_.screen;
}

void WebBackend::CanvasToPixels(float cx, float cy, float& px, float& py) const {
    // The inverse of the mapping in PollEvents. With x = 40 and scale = 1.5, canvas 100 becomes
    // pixel 190, and (190 - 40) / 1.5 gives 100 again.
    px = layout_.x + cx * layout_.scale;
    py = layout_.y + cy * layout_.scale;
}

void WebBackend::PointerEvent(int phase, float px, float py) {
    pointers_.push_back({phase, px, py});
}

void WebBackend::KeyEvent(bool down) {
    if (down) {
        // A held key may send repeated downs; only the first one counts as a press, and a release
        // without a press before it is ignored below.
        if (!keyDown_) keyPressed_ = true;
        keyDown_ = true;
    } else {
        if (keyDown_) keyReleased_ = true;
        keyDown_ = false;
    }
}

void WebBackend::PlayKeyEvent(int id, bool shift) {
    // The order of web_canvas.js's PLAY_KEYS.
    static constexpr Key kKeys[] = {
        Key::Up,        Key::Down,   Key::Left,   Key::Right,  Key::Tab,    Key::Enter, Key::Space,
        Key::Backspace, Key::Digit1, Key::Digit2, Key::Digit3, Key::Digit4, Key::O,     Key::X};
    // The number is a position in the table: 0 is Up, 8 is Digit1 and 13 is X. Numbers outside it
    // are ignored. Changing the table means changing the page's list in the same way.
    if (id >= 0 && static_cast<size_t>(id) < std::size(kKeys)) keys_.push_back({kKeys[id], shift});
}

void WebBackend::TextEvent(const std::string& text) { typed_ += text; }

void WebBackend::PressNode(int index) {
    // The index belongs to the node list last sent by UpdateAccessibility; one beyond it is
    // ignored.
    if (index < 0 || static_cast<size_t>(index) >= a11yRects_.size()) return;
    const Rect& r = a11yRects_[static_cast<size_t>(index)];
    float px = 0, py = 0;
    CanvasToPixels(r.CenterX(), r.CenterY(), px, py);
    // Queued in device pixels like a real tap, since PollEvents maps each entry back to canvas
    // units. Press and release sit next to each other, so both reach the engine in the same poll.
    pointers_.push_back({0, px, py});
    pointers_.push_back({1, px, py});
}

void WebBackend::FocusNode(int index) {
    // Nodes that are not buttons are stored as null, so a reader moving onto a plain text leaves
    // no request, and also cancels one not yet polled.
    if (index >= 0 && static_cast<size_t>(index) < a11yObjects_.size())
        focusRequest_ = a11yObjects_[static_cast<size_t>(index)];
}

bool WebBackend::PollEvents(Input& input) {
    // Only the latest request since the last poll survives. It is applied before the presses and
    // keys below, so those already meet the new focus.
    if (focusRequest_) {
        if (services_.engine) services_.engine->FocusElement(focusRequest_);
        focusRequest_ = nullptr;
    }
    // Presses are mapped through the layout the player saw when pressing.
    for (const PendingPointer& p : pointers_) {
        const float cx = (p.px - layout_.x) / layout_.scale;
        const float cy = (p.py - layout_.y) / layout_.scale;
        if (p.phase == 0)
            input.PointerDown(cx, cy);
        else
            input.PointerUp(cx, cy);
    }
    pointers_.clear();
    for (const KeyPress& k : keys_) input.Press(k.key, k.shift);
    keys_.clear();
    if (!typed_.empty()) input.Type(typed_);
    typed_.clear();
    // Answers of the clipboard, in the frame loop like every other callback.
    for (const auto& [id, copied] : finishedShares_) {
        // An id that is not pending, such as one answered twice, is skipped. The callback is moved
        // out and its entry erased before it runs, because it may call Share again and so change
        // this map.
        auto it = pendingShares_.find(id);
        if (it == pendingShares_.end()) continue;
        auto done = std::move(it->second);
        pendingShares_.erase(it);
        if (done) done(copied ? ShareResult::Copied : ShareResult::Failed);
    }
    finishedShares_.clear();
    // A key that went down and up since the last frame still counts as held in this one.
    if (keyPressed_) input.KeyDown(Key::Escape);
    if (keyReleased_) input.KeyUp(Key::Escape);
    keyPressed_ = keyReleased_ = false;
    return true;
}

// --- time ---------------------------------------------------------------------------------------

double WebBackend::FrameDelta() { return clock_.Tick(emscripten_get_now() / 1000.0); }

void WebBackend::SetTargetFrameRate(int fps) { clock_.SetTargetFrameRate(fps); }

// --- platform -----------------------------------------------------------------------------------

void WebBackend::OpenURL(const std::string& url) { choseong_open_url(url.c_str()); }

bool WebBackend::OpensScheme(const std::string& scheme) const {
    // Adds the store scheme to those the base class accepts, but only where the page says it can
    // open the store's app.
    return Platform::OpensScheme(scheme) || (scheme == "market" && choseong_opens_store_app());
}

void WebBackend::Vibrate() {
    // Where the device cannot vibrate, the canvas shakes as on the desktop.
    if (!choseong_vibrate(kVibrateMs)) shake_.Start(emscripten_get_now());
}

void WebBackend::Announce(const std::string& text) {
    // Stored before the check below, so a text held back now is still there for SpeakOverlay to
    // say later.
    lastSaid_ = text;
    // Behind a full-screen advertisement the player cannot act on it: it is said once the
    // advertisement has closed.
    const Engine* engine = services_.engine;
    // Both tests are needed. The engine knows of an advertisement opened since the last frame;
    // overlayShown_ is still set when one has closed but SpeakOverlay has not yet noticed.
    // Speaking in that second case would say the text twice, since SpeakOverlay is about to repeat
    // it.
    if (overlayShown_ || (engine && engine->ModalOverlay())) return;
    choseong_a11y_announce(text.c_str());
}

void WebBackend::Share(const std::string& text, std::function<void(ShareResult)> done) {
    // Each share gets its own number, from 1 up, so several clipboard answers can be outstanding
    // at once and arrive in any order.
    const int id = ++lastShare_;
    switch (choseong_share(text.c_str(), id)) {
        case 1:
            if (done) done(ShareResult::Sheet);
            break;
        case 2:
            if (done) done(ShareResult::Copied);
            break;
        case 3:
            if (done) done(ShareResult::Failed);
            break;
        default:  // the clipboard answers later, through ShareDone
            // ShareDone only queues, so even an answer that came before this entry was stored
            // would be matched at the next poll. An empty callback is stored too; PollEvents tests
            // for it.
            pendingShares_[id] = std::move(done);
            break;
    }
}

void WebBackend::ShareDone(int id, bool copied) { finishedShares_.push_back({id, copied}); }

// --- painting -----------------------------------------------------------------------------------

const std::string* WebBackend::SpriteFile(const std::string& sprite) {
    const Resources* resources = services_.resources;
    if (!resources) return nullptr;
    // The cached paths hold for one set of resources. When another is attached, they are dropped
    // and looked up afresh.
    if (spritesResolvedWith_ != resources) {
        spriteFiles_.clear();
        spritesResolvedWith_ = resources;
    }
    auto it = spriteFiles_.find(sprite);
    if (it == spriteFiles_.end()) {
        // A sprite that is not found is cached as well, as an empty optional, so it is not
        // searched for again every frame.
        std::optional<std::string> file;
        if (auto found = resources->FindSprite(sprite)) file = found->string();
        it = spriteFiles_.emplace(sprite, std::move(file)).first;
    }
    // Points into the map. Adding other sprites does not move the string; only the clearing above
    // ends its life.
    return it->second ? &*it->second : nullptr;
}

const WebBackend::TextBlock& WebBackend::Block(const std::string& text, int boxW, int boxH,
                                               int maxSize, int minSize, bool bold, bool wrap,
                                               double now) {
    // The key holds what affects the line breaks and size; colour and alignment are left out, so
    // texts differing only in those share a block. The zero byte keeps text and numbers apart:
    // without it "A1" in a box 20 wide and "A" in one 120 wide would both begin "A120,".
    std::string key = text;
    key += '\0';
    for (int v : {boxW, boxH, maxSize, minSize}) key += std::to_string(v) + ",";
    key += bold ? "b" : "r";
    key += wrap ? "w" : "n";
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        const int weight = bold ? 1 : 0;
        auto metrics = [weight](int size, int& ascent, int& height) {
            // A starting value, which stands if the page's function leaves the height unwritten.
            height = size;
            choseong_font_metrics(size, weight, &ascent, &height);
        };
        TextMeasure measure;
        measure.width = [weight](const std::string& s, int size) {
            return s.empty() ? 0 : choseong_text_width(s.c_str(), size, weight);
        };
        // The canvas puts one line under the other at the font's own height.
        measure.lineSkip = [&metrics](int size) {
            int ascent = 0, height = 0;
            metrics(size, ascent, height);
            return height;
        };
        // The line measure refers to the local `metrics`, so `measure` must not be kept beyond
        // this block.
        measure.height = measure.lineSkip;
        FittedText fit = FitText(text, boxW, boxH, maxSize, minSize, wrap, measure);
        TextBlock block;
        block.pixelSize = fit.pixelSize;
        block.fits = fit.fits;
        int height = 0;
        metrics(fit.pixelSize, block.ascent, height);
        block.skip = height;
        // Widths are measured once at the final size and kept by line, so PaintText can align each
        // line without asking the page again every frame.
        for (const std::string& line : fit.lines)
            block.widths.push_back(measure.width(line, fit.pixelSize));
        block.lines = std::move(fit.lines);
        block.blockW = fit.width;
        block.blockH = fit.height;
        it = texts_.emplace(std::move(key), std::move(block)).first;
    }
    // Stamped on cached blocks too, which keeps a text on screen from being evicted. The reference
    // returned is good until Evict or Refit removes the block, so it is not to be kept from frame
    // to frame.
    it->second.lastUsed = now;
    return it->second;
}

void WebBackend::PaintText(const DrawCommand& cmd, const CanvasPixels& canvas, const PixelRect& box,
                           double now) {
    // No text on any screen needs more than 2048 pixels.
    const int pixelSize = std::clamp(canvas.TextSize(cmd), 0, 2048);
    // Returns before Block is called, so a text that would not show takes no place in the cache.
    if (pixelSize < 1 || cmd.color.a <= 0 || cmd.text.empty() || box.w <= 0 || box.h <= 0) return;
    // The floor may not exceed the starting size, or FitText would get a range turned upside down:
    // a floor of 20 with a size of 12 becomes 12.
    const int floor = std::min(canvas.TextFloor(cmd), pixelSize);
    const TextBlock& b = Block(cmd.text, box.w, box.h, pixelSize, floor, cmd.bold, cmd.wrap, now);
    const TextPlacement at = PlaceText(cmd, box, b.blockW, b.blockH, b.fits);
    const int x = at.x, y = at.y;
    // A text too long even at its smallest size is cut at its own rectangle.
    const bool overflows = at.overflows;
    if (overflows) choseong_paint_clip(box.x, box.y, box.w, box.h);
    const uint32_t rgba = cmd.color.ToRGBA8();
    for (size_t i = 0; i < b.lines.size(); ++i) {
        // Nothing is drawn for an empty line, but it still counts in `i`, so a blank line keeps
        // its height.
        if (b.lines[i].empty()) continue;
        int lx = x;
        // PlaceText places the block as a whole; each line is then shifted within it. In a block
        // 200 wide, a line of 140 moves right by 30 when centred and by 60 when right-aligned.
        if (cmd.align == HAlign::Center) lx += (b.blockW - b.widths[i]) / 2;
        if (cmd.align == HAlign::Right) lx += b.blockW - b.widths[i];
        // The page wants the baseline, not the top of the line. With y = 100, a skip of 40 and an
        // ascent of 30, the third line is drawn at 100 + 80 + 30 = 210.
        choseong_paint_text(b.lines[i].c_str(), lx, y + static_cast<int>(i) * b.skip + b.ascent,
                            b.pixelSize, cmd.bold ? 1 : 0, rgba);
    }
    if (overflows) choseong_paint_unclip();
}

bool WebBackend::SpritesDecoded(const DisplayList& list) {
    // In the loop the call to the page stands before `&& decoded`; the other way round, the first
    // undecoded drawing would stop the rest from being asked for. Invisible sprites and those
    // without a file do not hold the frame back.
    bool decoded = true;
    // Every drawing is asked for, so all of a new screen's decode at once.
    for (const DrawCommand& cmd : list.commands)
        if (cmd.kind == DrawCommand::Kind::Sprite && cmd.color.a > 0)
            if (const std::string* file = SpriteFile(cmd.sprite))
                decoded = choseong_sprite_ready(file->c_str()) != 0 && decoded;
    return decoded;
}

void WebBackend::Present(const DisplayList& list) {
    const double now = emscripten_get_now();
    // A frame whose drawings are still decoding would show a new screen's labels on its bare
    // background: the frame before stays up until they are ready, for a second at most.
    if (!SpritesDecoded(list)) {
        // A negative value means that no wait is running, so only the first held frame sets the
        // start. A wait begun at 5000 ms still holds at 5999 and paints at 6000, decoded or not.
        if (waitingSince_ < 0) waitingSince_ = now;
        if (now - waitingSince_ < kDecodeWaitMs) {
            painted_ = false;
            // Only the picture is held back: readers get the new screen at once.
            UpdateAccessibility(list);
            return;
        }
    }
    waitingSince_ = -1;
    painted_ = true;
    // Laid out in CurrentScreen this frame; the page cannot resize in between.
    const Layout& l = layout_;
    choseong_paint_clear(kCanvasColor);

    float ox = 0, oy = 0;
    shake_.Offset(now, ox, oy);
    // The shake goes into this frame's canvas only and not into layout_, so presses and the
    // readers' rectangles do not move with it.
    const CanvasPixels canvas(l, ox, oy);

    for (const DrawCommand& cmd : list.commands) {
        switch (cmd.kind) {
            case DrawCommand::Kind::Fill: {
                if (cmd.color.a <= 0) break;
                const PixelRect r = canvas.Rect(cmd.rect);
                choseong_paint_fill(r.x, r.y, r.w, r.h, cmd.color.ToRGBA8());
                break;
            }
            case DrawCommand::Kind::Sprite: {
                const PixelRect r = canvas.Rect(cmd.rect);
                if (r.w <= 0 || r.h <= 0 || cmd.color.a <= 0) break;
                if (const std::string* file = SpriteFile(cmd.sprite))
                    choseong_paint_sprite(file->c_str(), r.x, r.y, r.w, r.h, cmd.color.ToRGBA8());
                break;
            }
            case DrawCommand::Kind::Text:
                PaintText(cmd, canvas, canvas.Rect(cmd.rect), now);
                break;
            case DrawCommand::Kind::Triangles: {
                // A member, so its memory is reused from frame to frame. Each triangle takes ten
                // floats, three x, y pairs and then r, g, b, a, in the order the page reads them.
                // The count passed below is of triangles: 2 for 20 floats.
                triangles_.clear();
                for (const Triangle2D& t : cmd.triangles) {
                    for (int i = 0; i < 3; ++i) {
                        triangles_.push_back(canvas.X(t.x[i]));
                        triangles_.push_back(canvas.Y(t.y[i]));
                    }
                    triangles_.push_back(t.color.r);
                    triangles_.push_back(t.color.g);
                    triangles_.push_back(t.color.b);
                    triangles_.push_back(t.color.a);
                }
                if (!cmd.triangles.empty())
                    choseong_paint_triangles(triangles_.data(),
                                             static_cast<int>(cmd.triangles.size()));
                break;
            }
        }
    }

    choseong_paint_end(now);
    UpdateAccessibility(list);
    // Sweeping comes after painting, when no block is in use and those just drawn carry this
    // frame's time. Held frames return earlier and do not sweep, so a long wait does not throw
    // away texts that are still shown.
    if (now - lastEviction_ >= kEvictEveryMs) {
        lastEviction_ = now;
        Evict(now);
    }
}

void WebBackend::Evict(double now) {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (now - it->second.lastUsed > kCacheLifetimeMs)
            it = texts_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine

namespace engine {

void WebBackend::UpdateAccessibility(const DisplayList& list) {
    const Engine* engine = services_.engine;
    if (!engine) return;
    std::vector<SemanticNode> nodes = BuildSemantics(*engine, list);
    // Sorted before anything is numbered: keys, rectangles, objects and the page's indexes all
    // follow this order.
    SortInReadingOrder(nodes);
    // Each element of the page stands for one object (an advertisement's texts, which have none,
    // for their place in it), so the page can keep it while the object is shown.
    std::vector<std::string> keys;
    std::unordered_map<std::string, int> seen;
    for (size_t i = 0; i < nodes.size(); ++i) {
        std::string key = nodes[i].object
                              ? "o" + std::to_string(reinterpret_cast<uintptr_t>(nodes[i].object))
                              : "a" + std::to_string(i);
        // An object with several nodes gets a distinct key for each: "o64", then "o64.1", then
        // "o64.2".
        if (const int n = seen[key]++; n > 0) key += "." + std::to_string(n);
        keys.push_back(std::move(key));
    }
    // Called on every update, before the comparison below, because an advertisement's opening or
    // closing must be noticed whatever the signature says.
    SpeakOverlay(*engine, nodes);

    // The page's elements are changed only when what a reader meets has changed, or the canvas
    // moved on the page.
    std::string signature = SemanticsSignature(nodes);
    for (const std::string& k : keys) signature += k + ",";
    signature += std::to_string(layout_.pixelW) + "x" + std::to_string(layout_.pixelH);
    // The rectangles and objects are replaced together with the page's elements. If nothing
    // changed, all three stay as they are and the indexes the page sends back still match.
    if (signature != a11ySignature_) {
        a11ySignature_ = std::move(signature);
        a11yRects_.clear();
        a11yObjects_.clear();
        nlohmann::json out = nlohmann::json::array();
        for (size_t i = 0; i < nodes.size(); ++i) {
            const SemanticNode& n = nodes[i];
            float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            CanvasToPixels(n.rect.x, n.rect.y, x0, y0);
            // The far corner is mapped too, and the size sent is the difference of the two
            // corners, so it comes out in device pixels like the position.
            CanvasToPixels(n.rect.x + n.rect.w, n.rect.y + n.rect.h, x1, y1);
            out.push_back({{"key", keys[i]},
                           {"button", n.role == SemanticNode::Role::Button},
                           {"label", n.label},
                           {"enabled", n.enabled},
                           {"switch", n.switchState},
                           {"x", x0},
                           {"y", y0},
                           {"w", x1 - x0},
                           {"h", y1 - y0}});
            a11yRects_.push_back(n.rect);
            a11yObjects_.push_back(n.role == SemanticNode::Role::Button ? n.object : nullptr);
        }
        const std::optional<size_t> start = FirstThingToDo(nodes);
        // With `replace`, a label holding broken UTF-8 gets substitute characters; the default
        // handler would throw from dump. An empty second argument means there is no element to
        // start at. Both strings live only for the length of the call.
        choseong_a11y_update(
            out.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str(),
            start ? keys[*start].c_str() : "");
    }

    // The keyboard's focus goes where the ring moved.
    std::string ring;
    if (const GameObject* f = engine->focusedElement())
        for (size_t i = 0; i < nodes.size(); ++i)
            if (nodes[i].object == f) ring = keys[i];
    // Sent only on a change, or the page's focus would be pulled back every frame, and after the
    // update above, so a new element is already on the page. A ring that vanishes is recorded
    // without a call, so its return to the same element is sent again.
    if (ring != ringKey_) {
        ringKey_ = ring;
        if (!ring.empty()) choseong_a11y_focus(ring.c_str());
    }
}

void WebBackend::SpeakOverlay(const Engine& engine, const std::vector<SemanticNode>& nodes) {
    const bool shown = engine.ModalOverlay() != nullptr;
    // Speaks only on the change between shown and hidden; otherwise the text would be repeated at
    // every frame.
    if (shown == overlayShown_) return;
    overlayShown_ = shown;
    if (shown) {
        // A full-screen advertisement says what it is as it opens.
        std::string said;
        // The labels of the texts are joined with single spaces in reading order; buttons are left
        // out.
        for (const SemanticNode& n : nodes)
            if (n.role == SemanticNode::Role::Text) said += (said.empty() ? "" : " ") + n.label;
        choseong_a11y_announce(said.c_str());
    } else if (!lastSaid_.empty()) {
        // Back to the game: what it said last (the question) is said again, or for the first time
        // when it came while the advertisement was shown.
        choseong_a11y_announce(lastSaid_.c_str());
    }
}

}  // namespace engine
