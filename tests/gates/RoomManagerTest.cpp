// Which room the desk is given, what the passengers' comings and goings do to the lists, and the
// WC rooms passengers are sent to.
#include "game/agents/CustomerWaitingQueue.h"
#include "game/agents/QueuePoint.h"
#include "game/toilets/WCRoom.h"
#include "tests/gates/GateFixture.h"
#include "tests/support/AllocationCounter.h"

namespace airport::testing {
namespace {

// The defaults describe a clean, unreserved, empty room, so a row spells out only what differs:
// `{"G1", 1, false, true, 1}` is clean, reserved and holds one passenger.
struct RoomSetup {
  const char* name;
  int number;
  bool dirty = false;
  bool reserved = false;
  int customers = 0;
};

// A room can be taken only if it is clean, unreserved and empty; each of these is broken on its
// own in some row. The call also sorts the free list by number, whether or not it finds a room.
TEST_F(GateTest, ReservationTakesTheLowestNumberedEmptyCleanRoom) {
  struct Case {
    const char* what;
    std::vector<RoomSetup> rooms;  // the free list, in its order
    const char* taken;             // null: none
    Names freeAfter;
  };
  // Rooms with equal numbers must keep their order. C2, A1, B2 sorts to A, C, B, and taking A
  // leaves C, B.
  const Case cases[] = {
      {"numbered 3, 1, 2", {{"G3", 3}, {"G1", 1}, {"G2", 2}}, "G1", {"G2", "G3"}},
      {"the lowest is dirty", {{"G1", 1, true}, {"G2", 2}}, "G2", {"G1"}},
      {"the only room is dirty", {{"G1", 1, true}}, nullptr, {"G1"}},
      {"a passenger still aboard", {{"G1", 1, false, true, 1}}, nullptr, {"G1"}},
      {"occupied though not reserved", {{"G1", 1, false, false, 1}, {"G2", 2}}, "G2", {"G1"}},
      {"reserved though empty", {{"G1", 1, false, true, 0}, {"G2", 2}}, "G2", {"G1"}},
      {"equal numbers in list order", {{"B", 1}, {"A", 1}}, "B", {"A"}},
      {"equal numbers behind a lower one", {{"C", 2}, {"A", 1}, {"B", 2}}, "A", {"C", "B"}},
      {"sorted even when none is taken", {{"G2", 2, true}, {"G1", 1, true}}, nullptr, {"G1", "G2"}},
      {"no free room", {}, nullptr, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Room*> rooms;
    for (const RoomSetup& r : c.rooms) {
      // `MakeRoom` spawns the room with one clean spot, so the dirty event below reaches handlers
      // that are already connected. Rooms of earlier rows stay in the world, but each row's
      // manager lists only its own.
      Room& room = MakeRoom(r.name, r.number);
      if (r.dirty) room.DirtyRoomEvent.Invoke();
      if (r.reserved) room.Reserve();
      for (int i = 0; i < r.customers; ++i) room.AddCustomer();
      rooms.push_back(&room);
    }
    RoomManager& manager = Manager(rooms);
    // Starting from a real room shows that a failed call sets the pointer to null rather than
    // leaving it alone.
    Room* taken = rooms.empty() ? nullptr : rooms.back();  // the call must overwrite it
    const bool found = manager.CanGetCleanRoom(taken);
    EXPECT_EQ(found, c.taken != nullptr);
    EXPECT_EQ(taken ? taken->GetNode().Name() : "none", c.taken ? c.taken : "none");
    EXPECT_EQ(NamesOf(manager.FreeRoomList), c.freeAfter);
    if (taken) {
      EXPECT_TRUE(taken->IsReserved());
      EXPECT_EQ(NamesOf(manager.BusyRoomList), Names{c.taken});
    } else {
      EXPECT_TRUE(manager.BusyRoomList.empty());
    }
  }
}

TEST_F(GateTest, ADirtyRoomIsSkippedUntilEverySpotIsCleaned) {
  Room& first = MakeRoom("G1", 1, 2);
  Room& second = MakeRoom("G2", 2);
  RoomManager& manager = Manager({&first, &second});
  first.DirtyRoomEvent.Invoke();
  EXPECT_FALSE(first.IsClean());

  Room* room = nullptr;
  ASSERT_TRUE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(room, &second);
  // Now G1 is dirty and G2 is reserved, so nothing is left to give.
  EXPECT_FALSE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(room, nullptr);

  // One of two spots cleaned is not enough; the room stays dirty until the last one is done.
  first.CurrentSkin()->CleanableList[0]->CleanableCleanEvent.Invoke();
  EXPECT_FALSE(first.IsClean());
  EXPECT_FALSE(manager.CanGetCleanRoom(room));

  first.CurrentSkin()->CleanableList[1]->CleanableCleanEvent.Invoke();
  EXPECT_TRUE(first.IsClean());
  ASSERT_TRUE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(room, &first);
  // The busy list follows the order of reservation, not the room numbers.
  EXPECT_EQ(NamesOf(manager.BusyRoomList), (Names{"G2", "G1"}));
}

TEST_F(GateTest, OneReservationFromTheDeskToTheLastPassengerOff) {
  Room& gate = MakeRoom("G1", 1, 2);
  RoomManager& manager = Manager({&gate});
  Room* room = nullptr;
  ASSERT_TRUE(manager.CanGetCleanRoom(room));
  EXPECT_TRUE(gate.IsReserved());
  EXPECT_FALSE(gate.IsFree());
  EXPECT_TRUE(manager.RoomNotAvailable());
  for (int i = 0; i < 3; ++i) gate.AddCustomer();
  EXPECT_EQ(gate.CustomerCounter(), 3);

  gate.DirtyRoomEvent.Invoke();  // the landing
  for (const Cleanable* spot : gate.CurrentSkin()->CleanableList) EXPECT_TRUE(spot->IsDirty);

  struct Step {
    int counter;
    bool reserved;
  };
  // The first passenger off already puts the room back on the free list, but the reservation lasts
  // until the counter reaches 0. The first two requests therefore fail on a reserved room, and the
  // third fails only because the room is still dirty.
  for (const Step expected : {Step{2, true}, Step{1, true}, Step{0, false}}) {
    // The count goes down before the manager is told, the order each departure follows here.
    gate.RemoveCustomer();
    manager.LeaveRoom(gate);
    EXPECT_EQ(gate.CustomerCounter(), expected.counter);
    EXPECT_EQ(gate.IsReserved(), expected.reserved);
    EXPECT_EQ(NamesOf(manager.FreeRoomList), Names{"G1"});  // back with the first one off, once
    EXPECT_TRUE(manager.BusyRoomList.empty());
    EXPECT_FALSE(manager.CanGetCleanRoom(room));
  }
  EXPECT_TRUE(gate.IsFree());
  MakeClean(gate);
  EXPECT_TRUE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(room, &gate);
}

TEST_F(GateTest, ListingARoomTwiceOrLeavingOneNeverListedDoesNoHarm) {
  Room& first = MakeRoom("G1", 1);
  Room& second = MakeRoom("G2", 2);
  RoomManager& manager = Manager({});
  // Adding does not look for duplicates, so the same room is listed twice.
  manager.AddRoomToList(first);
  manager.AddRoomToList(first);
  EXPECT_EQ(NamesOf(manager.FreeRoomList), (Names{"G1", "G1"}));

  Room* room = nullptr;
  ASSERT_TRUE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(NamesOf(manager.FreeRoomList), Names{"G1"});  // one entry goes with it
  EXPECT_FALSE(manager.CanGetCleanRoom(room));          // the other is skipped while reserved

  manager.LeaveRoom(first);  // listed already: nothing changes, not even the busy list
  EXPECT_EQ(NamesOf(manager.FreeRoomList), Names{"G1"});
  EXPECT_EQ(NamesOf(manager.BusyRoomList), Names{"G1"});

  manager.LeaveRoom(second);  // in neither list: appended
  EXPECT_EQ(NamesOf(manager.FreeRoomList), (Names{"G1", "G2"}));
}

TEST_F(GateTest, CountingOutAnEmptyRoomFreesItAgain) {
  Room& gate = MakeRoom("G1", 1);
  gate.Reserve();
  // With no passenger to count out, the call still clears the reservation, and the counter stops
  // at 0 instead of going negative.
  gate.RemoveCustomer();
  EXPECT_FALSE(gate.IsReserved());
  EXPECT_EQ(gate.CustomerCounter(), 0);
  gate.RemoveCustomer();
  EXPECT_EQ(gate.CustomerCounter(), 0);
  EXPECT_TRUE(gate.IsFree());
}

// The desk asks every frame while it waits for a room.
TEST_F(GateTest, AskingForARoomAllocatesNothing) {
  std::vector<Room*> rooms;
  for (int number : {5, 3, 4, 1, 2}) {
    Room& room = MakeRoom("G" + std::to_string(number), number);
    // With every room dirty, each request has to go through the whole list and fail, which is the
    // case that repeats while the desk waits.
    room.DirtyRoomEvent.Invoke();
    rooms.push_back(&room);
  }
  RoomManager& manager = Manager(rooms);
  Room* room = nullptr;
  // A first call before counting, so that storage set up once is not charged to the measured ones.
  manager.CanGetCleanRoom(room);
  manager.FreeRoomList = rooms;  // unsorted again
  const long before = AllocationCount();
  // The first measured call sorts 5, 3, 4, 1, 2 and the rest find the list in order. The sort must
  // keep equal numbers in place without a temporary buffer, which `std::stable_sort` may allocate.
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(manager.CanGetCleanRoom(room));
  EXPECT_EQ(AllocationCount() - before, 0);
  EXPECT_EQ(NamesOf(manager.FreeRoomList), (Names{"G1", "G2", "G3", "G4", "G5"}));
}

// Among the WC rooms of the wanted area, the first in list order with room in its queue is chosen.
// Rooms of other areas are passed over even when they are free.
TEST_F(GateTest, PassengersAreSentToTheFirstListedWCRoomOfTheirAreaWithAFreePlace) {
  struct WCSetup {
    const char* area;
    bool full;
  };
  struct Case {
    const char* what;
    std::vector<WCSetup> rooms;
    const char* area;
    int expected;  // index in the list; -1: none
  };
  const Case cases[] = {
      {"the free one of the area", {{"A", false}, {"B", true}, {"B", false}}, "B", 2},
      {"the first of the area", {{"B", false}, {"B", false}}, "B", 0},
      {"every one of the area full", {{"A", false}, {"B", true}}, "B", -1},
      {"no room of the area", {{"A", false}}, "C", -1},
      {"no WC room open", {}, "A", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomManager& manager = Manager({});
    std::vector<WCRoom*> rooms;
    for (const WCSetup& setup : c.rooms) {
      Node& node = world.CreateNode("WC");
      auto& queue = node.AddComponent<CustomerWaitingQueue>();
      queue.QueuePointList = {&world.CreateNode("Place", &node).AddComponent<QueuePoint>()};
      // The queue has a single place, so a `lastIndex` of 1 means it is full.
      if (setup.full) queue.lastIndex = 1;
      auto& wc = node.AddComponent<WCRoom>();
      wc.WCRoomArea = setup.area;
      wc.WcWaitingQueue = &queue;
      world.Spawn(node);
      manager.AddWCRoomToList(wc);
      rooms.push_back(&wc);
    }
    EXPECT_EQ(manager.HasWCRoom(), !rooms.empty());
    // Seeded with a listed room, so the rows expecting none also prove that the pointer is reset
    // to null.
    WCRoom* found = rooms.empty() ? nullptr : rooms.front();
    EXPECT_EQ(manager.CanGetWCRoom(c.area, found), c.expected >= 0);
    EXPECT_EQ(found, c.expected >= 0 ? rooms[static_cast<std::size_t>(c.expected)] : nullptr);
  }
}

}  // namespace
}  // namespace airport::testing
