#pragma once

namespace airport {

// The number of heap allocations the program has made so far. A test or benchmark that links
// airport_allocation_counter gets a global operator new that counts, and compares this number
// before and after the work that must not allocate.
long AllocationCount();

}  // namespace airport
