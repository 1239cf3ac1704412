// The small helpers every screen uses: the initial consonant of a syllable, a named child, a
// button's label, colour names, grouped numbers and the Back key.
#include <stdexcept>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/ui/widgets.h"

using engine::Engine;

// Hangul syllables run from U+AC00 in blocks of 588 per initial consonant, so the quotient is the
// consonant's index, 0 to 18: U+B098 is 1176 past the start and gives 2. Text after the first
// character is ignored.
int UtilController::getOnset(const std::string& hanChar) {
    if (hanChar.empty()) throw std::out_of_range("getOnset of an empty string");
    // The first UTF-16 code unit of the text.
    uint32_t cp = engine::DecodeUtf8(hanChar, 0).codePoint;
    // Keeps just the high surrogate, D800 to DBFF, which gives 19 or 20, past the last consonant.
    if (cp > 0xFFFF) cp = 0xD800 + ((cp - 0x10000) >> 10);
    // The signed cast lets code points below U+AC00 go negative instead of wrapping: "A" gives
    // -74.
    return (static_cast<int32_t>(cp) - 0xAC00) / 588;
}

engine::GameObject* UtilController::getChildObject(engine::GameObject* parent,
                                                   const std::string& withName) {
    return parent ? parent->FindDescendant(withName) : nullptr;
}

// A null button, a missing "Text" descendant and one without a Text component all end in the same
// throw.
void UtilController::SetButtonText(engine::GameObject* button, const std::string& str) {
    engine::GameObject* label = getChildObject(button, "Text");
    engine::Text* text = label ? label->GetComponent<engine::Text>() : nullptr;
    if (!text) throw std::runtime_error("button has no \"Text\" label");
    text->text = str;
}

engine::Color UtilController::GetColorByString(const std::string& InColor) {
    struct Named {
        const char* name;
        engine::Color color;
    };
    static const Named colors[] = {
        {"blue", {0, 0, 1, 1}},          {"black", {0, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},         {"yellow", {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}},
        {"red", {1, 0, 0, 1}},           {"green", {0, 1, 0, 1}},
        {"clear", {0, 0, 0, 0}},         {"cyan", {0, 1, 1, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"magenta", {1, 0, 1, 1}},
    };
    for (const Named& n : colors)
        if (InColor == n.name) return n.color;
    // An unknown name, or one in other letter case, is indistinguishable from "white".
    return {1, 1, 1, 1};
}

std::string UtilController::GetThousandCommaText(int data) {
    // Zero never reaches the locale's formatter.
    if (data == 0) return "0";
    return Engine::Current().locale().FormatGrouped(data);
}

bool UtilController::CheckBackButton() { return Engine::Current().BackHeld(); }
