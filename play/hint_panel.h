// A revealed hint too long to be read on its button: the button then says "힌트 보기" and the hint
// opens in a panel of its own over the board, where it is drawn at a size a player reads.
#pragma once

#include <string>

namespace engine {
class GameObject;
}

namespace hint_panel {

inline constexpr const char* kOpenLabel = "힌트 보기";

// Whether `text` can be read on `button`'s label: it fits there at the readable floor of the
// current text size, measured as no font draws it wider or taller.
bool FitsOn(const engine::GameObject* button, const std::string& text);

// Shows `hint` on `button` when it fits there; else opens `panel` with it and labels the button so
// that a tap opens the panel again.
void Reveal(engine::GameObject* button, engine::GameObject* panel, const std::string& hint);

// Whether `button` stands for a hint kept in the panel.
bool OpensPanel(const engine::GameObject* button);

// The panel's "HintText" holds the hint; the panel is closed by its own button.
void Open(engine::GameObject* panel, const std::string& hint);
void Close(engine::GameObject* panel);

}  // namespace hint_panel
