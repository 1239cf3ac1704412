/*
 * Turns the actions of a player into engine input and whole frames. An action queues its input
 * first and then runs frames, so its effects have begun by the time the method returns; the
 * queries read the engine's current display list. TapLabel and TapPath work out a point and leave
 * the rest to TapAt, so a tap passes through the same hit testing as a real press. RunScript maps
 * each line to one of these calls and stops at the first line that fails.
 */
#include "engine/core/driver.h"

#include <algorithm>
#include <iterator>

#include <sstream>

namespace engine {

void Driver::Frames(int n) {
    // Stops early once the engine has quit; a count of zero or less runs nothing.
    for (int i = 0; i < n && engine_.running(); ++i) engine_.RunFrame();
}

void Driver::Seconds(double seconds) {
    // The small margin keeps rounding from costing an extra frame: ten steps of 0.1 add up to
    // 0.9999999999999999, which already counts as one second.
    const double end = engine_.time() + seconds - 1e-9;
    while (engine_.running() && engine_.time() < end) engine_.RunFrame();
}

void Driver::TapAt(float x, float y) {
    // Down and up are both queued before the single frame, so HandleInput can take the whole tap
    // in one pass.
    engine_.input().PointerDown(x, y);
    engine_.input().PointerUp(x, y);
    engine_.RunFrame();
}

// Searches from the last command back, so of several matches the one painted on top wins. An exact
// match anywhere beats a partial one: "Play" is found even under a later "Play again". The result
// points into the display list, so use it before another frame runs.
const DrawCommand* Driver::FindText(const std::string& label) const {
    const DrawCommand* partial = nullptr;
    for (auto it = engine_.displayList().commands.rbegin();
         it != engine_.displayList().commands.rend(); ++it) {
        if (it->kind != DrawCommand::Kind::Text || it->fading) continue;
        if (it->text == label) return &*it;
        if (!partial && it->text.find(label) != std::string::npos) partial = &*it;
    }
    return partial;
}

bool Driver::TapLabel(const std::string& label) {
    const DrawCommand* cmd = FindText(label);
    if (!cmd) return false;
    // Where the text's element is laid out, which is where presses land: a window still popping
    // open draws it a little off for a moment.
    const Rect r = cmd->source ? cmd->source->CanvasRect(engine_.screen()) : cmd->rect;
    TapAt(r.CenterX(), r.CenterY());
    // True means a tap was sent, not that anything reacted to it.
    return true;
}

bool Driver::TapPath(const std::string& path) {
    // The lookup also finds inactive or covered objects; the tap then goes to whatever hit testing
    // finds at that point.
    GameObject* o = engine_.FindByPath(path);
    if (!o) return false;
    Rect r = o->CanvasRect(engine_.screen());
    TapAt(r.CenterX(), r.CenterY());
    return true;
}

void Driver::HoldBack(int frames) {
    engine_.input().KeyDown(Key::Escape);
    Frames(frames);
    // The release follows the last held frame, so it takes another frame for the engine to act on
    // it.
    engine_.input().KeyUp(Key::Escape);
}

void Driver::PressKey(Key key, bool shift) {
    engine_.input().Press(key, shift);
    Frames(1);
}

void Driver::Type(const std::string& text) {
    engine_.input().Type(text);
    Frames(1);
}

std::vector<std::string> Driver::Texts() const {
    std::vector<std::string> out;
    for (auto& c : engine_.displayList().commands)
        if (c.kind == DrawCommand::Kind::Text && !c.fading) out.push_back(c.text);
    return out;
}

bool Driver::HasText(const std::string& fragment) const {
    for (auto& c : engine_.displayList().commands)
        if (c.kind == DrawCommand::Kind::Text && !c.fading &&
            c.text.find(fragment) != std::string::npos)
            return true;
    return false;
}

std::vector<std::string> Driver::Sprites() const {
    std::vector<std::string> out;
    // Unlike Texts, this keeps fading commands, so sprites of a closing window are still listed.
    for (auto& c : engine_.displayList().commands)
        if (c.kind == DrawCommand::Kind::Sprite) out.push_back(c.sprite);
    return out;
}

// Gives the remainder of the line without leading blanks, so labels may contain spaces. Trailing
// blanks stay and count in the match.
static std::string Rest(std::istringstream& in) {
    std::string rest;
    std::getline(in, rest);
    size_t b = rest.find_first_not_of(" \t");
    return b == std::string::npos ? "" : rest.substr(b);
}

bool Driver::RunScript(const std::string& script, std::string& error,
                       const std::function<bool(const std::string&)>& screenshot) {
    std::istringstream lines(script);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& what) {
        error = "script line " + std::to_string(number) + ": " + what;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        // Skipped lines are still counted, so the number in an error fits the script. They are
        // also skipped before the quit check, so comments may follow the command that ends the
        // game.
        if (cmd.empty() || cmd[0] == '#') continue;
        if (!engine_.running()) return fail("the game has quit");
        if (cmd == "tap") {
            std::string label = Rest(in);
            if (!TapLabel(label)) {
                std::string drawn;
                for (auto& t : Texts()) drawn += (drawn.empty() ? "" : " | ") + t;
                return fail("no drawn text \"" + label + "\"; drawn: " + drawn);
            }
        } else if (cmd == "tap-path") {
            std::string path = Rest(in);
            if (!TapPath(path)) return fail("no object \"" + path + "\"");
        } else if (cmd == "key") {
            std::string key;
            // Stays 1 when the line has no count: "key escape" holds for one frame, "key escape
            // 30" for thirty.
            int frames = 1;
            in >> key >> frames;
            // Escape is held for its frames; the keys of keyboard play are pressed once.
            static const std::pair<const char*, Key> kPlayKeys[] = {
                {"up", Key::Up},       {"down", Key::Down},
                {"left", Key::Left},   {"right", Key::Right},
                {"tab", Key::Tab},     {"enter", Key::Enter},
                {"space", Key::Space}, {"backspace", Key::Backspace},
                {"1", Key::Digit1},    {"2", Key::Digit2},
                {"3", Key::Digit3},    {"4", Key::Digit4},
                {"o", Key::O},         {"x", Key::X}};
            const auto* play = std::find_if(std::begin(kPlayKeys), std::end(kPlayKeys),
                                            [&](const auto& k) { return key == k.first; });
            if (play != std::end(kPlayKeys)) {
                PressKey(play->second);
            } else if (key == "escape") {
                HoldBack(frames);
            } else {
                return fail("unknown key \"" + key + "\"");
            }
        } else if (cmd == "type") {
            Type(Rest(in));
        } else if (cmd == "wait") {
            // Without a number this stays 0 and no frame runs.
            double s = 0;
            in >> s;
            Seconds(s);
        } else if (cmd == "frames") {
            int n = 0;
            in >> n;
            Frames(n);
        } else if (cmd == "expect-text") {
            std::string text = Rest(in);
            if (!HasText(text)) {
                std::string drawn;
                for (auto& t : Texts()) drawn += (drawn.empty() ? "" : " | ") + t;
                return fail("expected text \"" + text + "\"; drawn: " + drawn);
            }
        } else if (cmd == "expect-scene") {
            std::string name = Rest(in);
            if (engine_.sceneName() != name)
                return fail("expected scene \"" + name + "\"; the scene is \"" +
                            engine_.sceneName() + "\"");
        } else if (cmd == "screenshot") {
            std::string file = Rest(in);
            // A missing callback and one that returns false give the same error.
            if (!screenshot || !screenshot(file))
                return fail("this backend cannot take a screenshot");
        } else {
            return fail("unknown command \"" + cmd + "\"");
        }
    }
    return true;
}

}  // namespace engine
