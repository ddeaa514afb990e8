#pragma once

namespace airport {

class ComponentRegistry;

// The staff's camera pans and the hired workers (cashier, porter, guard), for scene files.
void RegisterStaffTypes(ComponentRegistry& registry);

}  // namespace airport
