#pragma once

namespace airport {

class ComponentRegistry;

// The interface components, for scene files.
void RegisterUiTypes(ComponentRegistry& registry);

}  // namespace airport
