/*
 * Decides where a revealed hint is read. Reveal asks FitsOn about the button's label, then either
 * writes the hint there or labels the button kOpenLabel and hands the hint to Open. That label is
 * the only record of the choice: OpensPanel reads it back from the button.
 */
#include "play/hint_panel.h"

#include <algorithm>
#include <cmath>

#include "data/util_controller.h"
#include "engine/core/engine.h"
#include "engine/present/text_layout.h"
#include "engine/ui/widgets.h"

namespace hint_panel {

namespace {

engine::Text* Label(const engine::GameObject* button) {
    engine::GameObject* label =
        UtilController::getChildObject(const_cast<engine::GameObject*>(button), "Text");
    return label ? label->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

bool FitsOn(const engine::GameObject* button, const std::string& text) {
    const engine::Text* label = Label(button);
    // A button without a label fits nothing, so its hint goes to the panel if there is one.
    if (!label) return false;
    const engine::GameObject* labelObject = label->gameObject();
    // The label keeps clear of the button's rounded ends, as it is drawn.
    const engine::Rect box = labelObject->CanvasRect();
    const engine::Rect face = button->CanvasRect();
    const float margin = face.h * engine::Button::kLabelMargin;
    // The text gets the overlap of label box and face less margins: with both running from 0 to
    // 300 and a margin of 20, it is 260 wide.
    const float left = std::max(box.x, face.x + margin);
    const float right = std::min(box.x + box.w, face.x + face.w - margin);
    const float scale = engine::Engine::Current().textScale();
    // Rounded up so that the test never runs below the readable size.
    const int floor = static_cast<int>(
        std::ceil(engine::DrawCommand::Floor(label->minSize, label->size) * scale));
    return engine::FitText(text, static_cast<int>(right - left), static_cast<int>(box.h), floor,
                           floor, label->wrap, engine::GenerousMeasure())
        .fits;
}

void Reveal(engine::GameObject* button, engine::GameObject* panel, const std::string& hint) {
    // Without a panel the hint goes on the button even if it does not fit.
    if (!panel || FitsOn(button, hint)) {
        UtilController::SetButtonText(button, hint);
        return;
    }
    UtilController::SetButtonText(button, kOpenLabel);
    // Callers reveal on the buttons of all question kinds; only one on screen may open the panel.
    if (button->activeInHierarchy()) Open(panel, hint);
}

bool OpensPanel(const engine::GameObject* button) {
    const engine::Text* label = Label(button);
    return label && label->text == kOpenLabel;
}

void Open(engine::GameObject* panel, const std::string& hint) {
    if (engine::GameObject* text = UtilController::getChildObject(panel, "HintText"))
        if (auto* t = text->GetComponent<engine::Text>()) t->text = hint;
    panel->SetActive(true);
}

void Close(engine::GameObject* panel) {
    if (panel) panel->SetActive(false);
}

}  // namespace hint_panel
