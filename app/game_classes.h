// Registers the controllers of every game folder.
#pragma once

namespace engine {
class Registry;
}

void RegisterGameClasses(engine::Registry& registry);
