// The board of a word puzzle: the answer slots, the fifteen syllable tiles drawn for the focused
// slot, and the focus moving between slots. Stage play and the daily set both play on it; each
// keeps its own scene objects and focus, and the board works on them in place.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/widgets.h"

class WordBoard {
public:
    // `slots` and `tiles` are the buttons of the scene, `labelColours` the tiles' label colours
    // as the scene gives them (LabelColours), `focus` the owner's focused slot.
    WordBoard(const std::vector<engine::GameObject*>& slots, const std::vector<engine::GameObject*>& tiles,
              const std::vector<engine::Color>& labelColours, const std::string& answer, int& focus);
    // The label colour of each tile, to be taken when the scene starts.
    static std::vector<engine::Color> LabelColours(const std::vector<engine::GameObject*>& tiles);

    // The answer's initial consonants, each followed by a space except in the seventh place.
    std::string ConsonantLine() const;
    // Every slot emptied, one shown per syllable.
    void ShowEmptySlots() const;
    // The focused slot marked, the tiles filled for its syllable: the right one among fourteen
    // others of the same consonant, in sorted order.
    void Fill() const;

    struct Placed {
        bool complete = false;  // every slot holds a syllable
        std::string typed;      // the slots' syllables up to the first empty one
    };
    // Puts tile `tile`'s syllable into the focused slot, moves the focus to the next empty slot
    // (forward, then backward) and fills the tiles again.
    Placed Place(int tile) const;
    // Empties slot `slot`, focuses it and fills the tiles again.
    void Clear(int slot) const;
    // Every slot drawn unfocused: the word is judged and takes no more syllables.
    void ShowNoFocus() const;
    // Writes the answer into the slots, one syllable each (the right answer after a miss).
    void ShowAnswer() const;

    // Every tile's label back to the scene's colour (the design's plain black would not match
    // the tiles' own brown), and no tile marked.
    void ResetColours() const;
    // Tile `tile` marked as the hinted syllable: a red label and its mark.
    void Mark(int tile) const;
    // The lowest tile whose label is the focused slot's syllable, or -1.
    int TileOfFocusedSyllable() const;

    static std::string LabelOf(engine::GameObject* button);

private:
    const std::vector<engine::GameObject*>& slots_;
    const std::vector<engine::GameObject*>& tiles_;
    const std::vector<engine::Color>& labelColours_;
    const std::string& answer_;
    int& focus_;
};
