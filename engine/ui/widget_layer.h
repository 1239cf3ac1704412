// The widgets' layer, handed to an engine when it is built: `config.ui = engine::WidgetLayer();`.
#pragma once

#include "engine/core/engine.h"

namespace engine {

// Buttons, images, texts, sliders and drawables (widget_view.cpp), and the key focus over the
// buttons in reading order (key_focus.cpp).
std::unique_ptr<SceneView> MakeWidgetView();
std::unique_ptr<KeyFocus> MakeKeyFocus(Engine& engine);

inline UiLayer WidgetLayer() { return {MakeWidgetView, MakeKeyFocus}; }

}  // namespace engine
