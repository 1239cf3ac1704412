// The web backend: paints the display list on the page's canvas (web_canvas.js), turns pointer
// and key events into engine input, plays sound through Web Audio, and reaches the browser's
// services: a new tab for URLs, the Web Share API or the clipboard, the Vibration API.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/backend.h"
#include "engine/core/input.h"
#include "engine/present/presentation.h"

namespace engine {

class Engine;
class GameObject;
struct SemanticNode;
class WebAudio;

class WebBackend : public Backend, public Platform {
public:
    // Where the 720 x 1280 canvas lies on the page's canvas element, in device pixels.
    struct Layout : Letterbox {
        int pixelW = 0, pixelH = 0;
        int safeTop = 0, safeBottom = 0;  // device pixels the browser's bars and notch cover
    };

    WebBackend();
    ~WebBackend() override;
    // The backend the page's event handlers feed; null when none is running.
    static WebBackend* Active();

    void Attach(const BackendServices& services) override;
    bool PollEvents(Input& input) override;
    double FrameDelta() override;
    Screen CurrentScreen() override;
    void Present(const DisplayList& list) override;
    Platform& platform() override { return *this; }
    AudioDevice& audio() override;
    bool headless() const override { return false; }

    void OpenURL(const std::string& url) override;
    bool OpensScheme(const std::string& scheme) const override;
    void Vibrate() override;
    void Share(const std::string& text, std::function<void(ShareResult)> done) override;
    // 0 or less restores the default of 60; the page's loop reads it back.
    void SetTargetFrameRate(int fps) override;
    int targetFrameRate() const { return clock_.targetFrameRate(); }
    void Announce(const std::string& text) override;

    // From the page: a press (phase 0) or release (1) at a point in device pixels of the canvas
    // element, and the Back key (Escape, the browser's back gesture).
    void PointerEvent(int phase, float px, float py);
    void KeyEvent(bool down);
    // The clipboard's answer to share `id`.
    void ShareDone(int id, bool copied);
    // From the page: a key of keyboard play went down (its number in web_canvas.js's list, with
    // Shift or not), and text the page's hidden text field took (an input method's syllables).
    void PlayKeyEvent(int id, bool shift);
    void TextEvent(const std::string& text);
    // From the page's accessibility layer: node `index` of the last layer was activated (a screen
    // reader's press), which presses at its centre as a tap does.
    void PressNode(int index);
    // From the page: the keyboard's focus went to node `index` (a reader moved there), which the
    // game's focus ring follows.
    void FocusNode(int index);

    // Whether the last frame was painted (a frame waits while its drawings decode).
    bool painted() const { return painted_; }
    // The layout of the last painted frame.
    const Layout& layout() const { return layout_; }
    void CanvasToPixels(float cx, float cy, float& px, float& py) const;

private:
    struct TextBlock {
        std::vector<std::string> lines;
        std::vector<int> widths;
        int pixelSize = 0, blockW = 0, blockH = 0, skip = 0, ascent = 0;
        bool fits = false;
        double lastUsed = 0;
    };
    struct PendingPointer {
        int phase;
        float px, py;
    };

    // Follows the page's canvas element and safe area.
    void Refit();
    void PaintText(const DrawCommand& cmd, const CanvasPixels& canvas, const PixelRect& box,
                   double now);
    // The best fit of a text in a box of pixels, from `maxSize` down to `minSize`.
    const TextBlock& Block(const std::string& text, int boxW, int boxH, int maxSize, int minSize,
                           bool bold, bool wrap, double now);
    const std::string* SpriteFile(const std::string& sprite);
    // Whether every drawing of the list is decoded (or known to be broken); starts decoding the
    // others.
    bool SpritesDecoded(const DisplayList& list);
    void Evict(double now);
    // Mirrors the frame's buttons and texts into the page's hidden elements when they changed.
    void UpdateAccessibility(const DisplayList& list);
    // Says a full-screen advertisement as it opens, and the game's last words once it closes.
    void SpeakOverlay(const Engine& engine, const std::vector<SemanticNode>& nodes);

    BackendServices services_;
    std::unique_ptr<WebAudio> audio_;
    Layout layout_;
    std::vector<PendingPointer> pointers_;
    bool keyDown_ = false, keyPressed_ = false, keyReleased_ = false;

    FrameClock clock_;

    std::unordered_map<std::string, TextBlock> texts_;
    std::unordered_map<std::string, std::optional<std::string>> spriteFiles_;
    const void* spritesResolvedWith_ = nullptr;
    std::vector<float> triangles_;
    double lastEviction_ = 0;
    double waitingSince_ = -1;  // when frames began to wait for drawings to decode
    bool painted_ = false;
    Shake shake_;
    int lastShare_ = 0;
    std::unordered_map<int, std::function<void(ShareResult)>> pendingShares_;
    std::vector<std::pair<int, bool>> finishedShares_;
    std::vector<KeyPress> keys_;
    std::string typed_;
    std::vector<Rect> a11yRects_;                 // canvas units, by node index
    std::vector<const GameObject*> a11yObjects_;  // the buttons, by node index; never followed
    std::string a11ySignature_;
    std::string ringKey_;  // the element the game's focus ring was last on
    const GameObject* focusRequest_ = nullptr;
    std::string lastSaid_;
    bool overlayShown_ = false;
};

}  // namespace engine
