/*
 * Runs the puzzle board on scene objects and a focus index that belong to the owner. The members
 * are references, so the owner's data must outlive the board, and even const methods move the
 * owner's focus. Slot i stands for syllable i of the answer, and the slot labels are the sole
 * record of what was typed. Place and Clear change a slot and the focus first, then call Fill,
 * which draws tiles for whichever slot is focused.
 */
#include "play/word_board.h"

#include <algorithm>
#include <stdexcept>

#include "data/globals.h"
#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/ui/widgets.h"
#include "play/questions.h"

using engine::Engine;

namespace {

// Indexed by the onset number, 0 to 18, in Unicode's order of initial consonants; reordering the
// entries would show wrong consonants.
const char* const kConsonants[19] = {"ㄱ", "ㄲ", "ㄴ", "ㄷ", "ㄸ", "ㄹ", "ㅁ", "ㅂ", "ㅃ", "ㅅ",
                                     "ㅆ", "ㅇ", "ㅈ", "ㅉ", "ㅊ", "ㅋ", "ㅌ", "ㅍ", "ㅎ"};

// The focused slot's sprite and every other slot's.
const char* const kSlotFocused = "Images/buttons/tileYellow_26";
const char* const kSlotPlain = "Images/buttons/tileYellow_25";
// From one slot's left edge to the next one's.
constexpr float kSlotPitch = 92;

// Throws when the child or its Text component is missing, so callers can use the result without a
// null check.
engine::Text* Label(engine::GameObject* button) {
    engine::GameObject* t = UtilController::getChildObject(button, "Text");
    if (!t || !t->GetComponent<engine::Text>())
        throw std::runtime_error("button has no \"Text\" label");
    return t->GetComponent<engine::Text>();
}

}  // namespace

WordBoard::WordBoard(const std::vector<engine::GameObject*>& slots,
                     const std::vector<engine::GameObject*>& tiles,
                     const std::vector<engine::Color>& labelColours, const std::string& answer,
                     int& focus)
    : slots_(slots), tiles_(tiles), labelColours_(labelColours), answer_(answer), focus_(focus) {}

// Keeps tile order, because ResetColours pairs entry i with tile i. Taken after Mark, the list
// would hold red as a normal colour.
std::vector<engine::Color> WordBoard::LabelColours(const std::vector<engine::GameObject*>& tiles) {
    std::vector<engine::Color> colours;
    for (engine::GameObject* tile : tiles) colours.push_back(Label(tile)->color);
    return colours;
}

std::string WordBoard::LabelOf(engine::GameObject* button) { return Label(button)->text; }

std::string WordBoard::ConsonantLine() const {
    const std::vector<std::string> syllables = engine::SplitUtf8(answer_);
    const int length = static_cast<int>(syllables.size());
    std::string line;
    for (int i = 0; i < Globals::MAX_WORD_SIZE && i < length; ++i) {
        // The clamp keeps the index inside the table: an onset of -1 would give the first
        // consonant and 19 the last.
        int k = std::clamp(UtilController::getOnset(syllables[static_cast<size_t>(i)]), 0, 18);
        line += kConsonants[k];
        if (i < Globals::MAX_WORD_SIZE - 1) line += " ";
    }
    return line;
}

void WordBoard::ShowEmptySlots() const {
    const int length = static_cast<int>(engine::SplitUtf8(answer_).size());
    // The word's slots stand centred under its centred consonants, whatever its length.
    const float width = slots_.front()->width();
    const float parentWidth = slots_.front()->parent() ? slots_.front()->parent()->width() : 0;
    // The row spans length - 1 pitches plus one slot. With a parent 800 wide, slots 80 wide and 3
    // syllables, it takes 92 * 2 + 80 = 264, so left is (800 - 264) / 2 = 268.
    const float left = (parentWidth - (kSlotPitch * static_cast<float>(length - 1) + width)) / 2;
    for (int i = 0; i < Globals::MAX_WORD_SIZE; ++i) {
        engine::GameObject* slot = slots_.at(static_cast<size_t>(i));
        UtilController::SetButtonText(slot, "");
        slot->SetActive(i < length);
        engine::Vec3 at = slot->localPosition();
        at.x = left + kSlotPitch * static_cast<float>(i);
        // With no parent width there is nothing to centre in, so the slot keeps its scene
        // position.
        if (parentWidth > 0) slot->SetLocalPosition(at);
    }
}

void WordBoard::Fill() const {
    Engine& e = Engine::Current();
    for (int i = 0; i < Globals::MAX_WORD_SIZE; ++i)
        slots_.at(static_cast<size_t>(i))->GetComponent<engine::Image>()->sprite =
            i == focus_ ? kSlotFocused : kSlotPlain;

    // The focus must lie within the word: at() throws for a focus past the last syllable, and for
    // an empty answer.
    const std::string s = engine::SplitUtf8(answer_).at(static_cast<size_t>(focus_));
    const TileDraw draw = DrawTiles(s, UtilController::instance->hangulList, e.random());
    if (draw.toppedUp)
        e.log().Write("warning: too few tile candidates for \"" + s +
                      "\"; using other consonants' syllables");
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i)
        UtilController::SetButtonText(tiles_.at(static_cast<size_t>(i)),
                                      draw.labels[static_cast<size_t>(i)]);
}

WordBoard::Placed WordBoard::Place(int tile) const {
    const int length = static_cast<int>(engine::SplitUtf8(answer_).size());
    // The tile's label is read before Fill below writes new labels on the tiles; after that, the
    // same index may hold another syllable.
    UtilController::SetButtonText(slots_.at(static_cast<size_t>(focus_)),
                                  LabelOf(tiles_.at(static_cast<size_t>(tile))));
    auto empty = [&](int i) { return LabelOf(slots_.at(static_cast<size_t>(i))).empty(); };
    // The nearest empty slot after the focus wins, then the nearest before it. After placing in
    // slot 2 of five, with 0 and 3 empty, the focus goes to 3; with 0 and 1 empty, it goes to 1.
    int next = -1;
    for (int i = focus_ + 1; i < length && next < 0; ++i)
        if (empty(i)) next = i;
    for (int i = focus_ - 1; i >= 0 && next < 0; --i)
        if (empty(i)) next = i;
    // In a full word next stays -1 and the focus remains on the slot just filled.
    if (next >= 0) focus_ = next;
    Fill();
    Placed placed;
    placed.complete = true;
    for (int i = 0; i < length; ++i) {
        if (empty(i)) {
            placed.complete = false;
            break;
        }
        placed.typed += LabelOf(slots_.at(static_cast<size_t>(i)));
    }
    return placed;
}

// `slot` must stand for a syllable of the answer: a hidden slot past the word's end can be
// emptied, but Fill then throws.
void WordBoard::Clear(int slot) const {
    focus_ = slot;
    UtilController::SetButtonText(slots_.at(static_cast<size_t>(slot)), "");
    Fill();
}

// Changes pictures only; focus_ keeps its value, so a later Fill marks that slot again.
void WordBoard::ShowNoFocus() const {
    for (engine::GameObject* slot : slots_)
        slot->GetComponent<engine::Image>()->sprite = kSlotPlain;
}

void WordBoard::ShowAnswer() const {
    const std::vector<std::string> syllables = engine::SplitUtf8(answer_);
    for (size_t i = 0; i < syllables.size() && i < slots_.size(); ++i)
        UtilController::SetButtonText(slots_[i], syllables[i]);
}

// The red label alone would rest on colour: the tile also shows its mark, whose dark face keeps
// the red syllable readable.
static void ShowHintMark(engine::GameObject* tile, bool shown) {
    // A tile without this child, or without a Button, just skips that part.
    if (engine::GameObject* mark = UtilController::getChildObject(tile, "HintMark"))
        mark->SetActive(shown);
    // A screen reader hears the mark too.
    if (auto* button = tile->GetComponent<engine::Button>())
        button->accessibleDetail = shown ? "힌트" : "";
}

void WordBoard::ResetColours() const {
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i) {
        Label(tiles_.at(static_cast<size_t>(i)))->color = labelColours_.at(static_cast<size_t>(i));
        ShowHintMark(tiles_.at(static_cast<size_t>(i)), false);
    }
}

// Adds a mark without removing earlier ones. Fill changes labels but not marks or colours, so a
// mark stays on its tile under a new syllable until ResetColours runs.
void WordBoard::Mark(int tile) const {
    Label(tiles_.at(static_cast<size_t>(tile)))->color = {1, 0, 0, 1};
    ShowHintMark(tiles_.at(static_cast<size_t>(tile)), true);
}

// Compares with the labels the last Fill wrote, so a focus moved without Fill is looked up among
// tiles drawn for another slot.
int WordBoard::TileOfFocusedSyllable() const {
    const std::string s = engine::SplitUtf8(answer_).at(static_cast<size_t>(focus_));
    for (int i = 0; i < Globals::BUTTON_COUNT0; ++i)
        if (LabelOf(tiles_.at(static_cast<size_t>(i))) == s) return i;
    return -1;
}
