// A frame that changes values the store already holds, and its flush, must not allocate.
#include <gtest/gtest.h>

#include "platform/core/DebugLog.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/support/AllocationCounter.h"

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
  const long before = AllocationCount();
  for (int frame = 3; frame < 10; ++frame) {
    ChangeFrame(store, frame);
    store.Flush();
  }
  return AllocationCount() - before;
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
