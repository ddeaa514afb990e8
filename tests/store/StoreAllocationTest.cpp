// A frame that changes values the store already holds, and its flush, must not allocate.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace {
int allocations = 0;
bool counting = false;
}  // namespace

void* operator new(std::size_t size) {
  if (counting) ++allocations;
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace airport {
namespace {

void ChangeFrame(Store& store, int frame) {
  store.SetFloat("Cash_Main", static_cast<float>(frame));
  store.SetInt("Stack_Player_Capacity", frame);
  store.SetString("UniqueProgressions_LongerThanSmallStrings", frame % 2 ? "AwIB|abc" : "AwIB|xyz");
}

int AllocationsInSteadyFrames(Store& store) {
  for (int frame = 0; frame < 3; ++frame) {  // the first frames add the keys
    ChangeFrame(store, frame);
    EXPECT_TRUE(store.Flush());
  }
  allocations = 0;
  counting = true;
  for (int frame = 3; frame < 10; ++frame) {
    ChangeFrame(store, frame);
    store.Flush();
  }
  counting = false;
  return allocations;
}

TEST(StoreAllocation, SteadyFramesAllocateNothingInMemory) {
  Store store;
  EXPECT_EQ(AllocationsInSteadyFrames(store), 0);
}

TEST(StoreAllocation, SteadyFramesAllocateNothingWithAFile) {
  testing::TempDir dir;
  DebugLog log;
  Store store = Store::OpenFile(dir.Path() / "progress.sqlite", log);
  EXPECT_EQ(AllocationsInSteadyFrames(store), 0);
}

}  // namespace
}  // namespace airport
