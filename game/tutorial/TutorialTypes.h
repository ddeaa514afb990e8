/*
 * Declares the one call that registers the tutorial's component types.
 */
#pragma once

namespace airport {

class ComponentRegistry;

void RegisterTutorialTypes(ComponentRegistry& registry);

}  // namespace airport
