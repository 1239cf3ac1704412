/*
 * Opens and closes the debug window and copies the collected text into it at each opening, using
 * the text object that Start looked up.
 */
#include "screens/debug_window_controller.h"

#include "data/util_controller.h"
#include "engine/scene/registry.h"
#include "engine/ui/widgets.h"

void DebugWindowController::Start() {
    textDebug = UtilController::getChildObject(debugWindow, "TextDebug");
    // The control is optional. Test mode is asked for here alone, so a later change of mode does
    // not show or hide it.
    if (debugControl) debugControl->SetActive(UtilController::adTestMode());
}

void DebugWindowController::SetPopupWindow() {
    debugWindow->SetActive(true);
    // Copied once per opening: lines collected while it stays open show at the next opening.
    if (auto* text = textDebug ? textDebug->GetComponent<engine::Text>() : nullptr)
        text->text = utilController->strDebug;
}

void DebugWindowController::ClickButtonClose() { debugWindow->SetActive(false); }

void DebugWindowController::Register(engine::Registry& registry) {
    // textDebug is not offered as a field because Start overwrites it with its own lookup.
    registry.Register<DebugWindowController>("DebugWindowController")
        .Field("debugWindow", &DebugWindowController::debugWindow)
        .Field("debugControl", &DebugWindowController::debugControl)
        .Field("utilController", &DebugWindowController::utilController)
        .Handler("SetPopupWindow", &DebugWindowController::SetPopupWindow)
        .Handler("ClickButtonClose", &DebugWindowController::ClickButtonClose);
}
