// The room: which stall a visitor is given, how it opens and stays open, and the data it refuses.
#include <functional>

#include "game/frame/PlayerPrefsManager.h"
#include "game/toilets/ToiletTypes.h"
#include "tests/toilets/ToiletFixture.h"

namespace airport::testing {
namespace {

// Both lists have one entry per stall, and the length of `inService` decides how many stalls are
// built.
struct FreeStallCase {
  std::vector<bool> inService;
  std::vector<bool> occupied;
  int expected;  // the stall given, -1 for none
};

class FreeStall : public ToiletTest, public ::testing::WithParamInterface<FreeStallCase> {};

TEST_P(FreeStall, TheFirstListedStallInServiceWithNobodyInsideIsGiven) {
  const FreeStallCase& c = GetParam();
  Build(static_cast<int>(c.inService.size()), 3);
  for (std::size_t i = 0; i < c.inService.size(); ++i) {
    // Stalls are built dry, so those not charged here stay out of service.
    if (c.inService[i]) stallParts[i].service->OnChargeWc(3);
    stallParts[i].service->_hasCustomer = c.occupied[i];
  }
  // Starts as a real stall rather than null; otherwise the case with no free stall could not show
  // that the call resets it.
  WCRoomService* given = stallParts[0].service;  // to see it cleared
  EXPECT_EQ(room->CanGetFreeWCRoom(given), c.expected >= 0);
  EXPECT_EQ(given, c.expected >= 0 ? stallParts[static_cast<std::size_t>(c.expected)].service : nullptr);
}

// The last case needs both conditions: stall 0 is in service but occupied, stall 1 is empty but
// dry, so neither is given. In the second case stall 0 is passed over for its visitor and stall 1
// is given.
INSTANTIATE_TEST_SUITE_P(Stalls, FreeStall,
                         ::testing::Values(FreeStallCase{{true, true}, {false, false}, 0},
                                           FreeStallCase{{true, true}, {true, false}, 1},
                                           FreeStallCase{{false, true}, {false, false}, 1},
                                           FreeStallCase{{false, false}, {false, false}, -1},
                                           FreeStallCase{{true, false}, {true, false}, -1}));

// Opening does three things checked here: it lists the room, plays the clip and stores the unlock.
// The second run calls no opening action, so its listing can come only from the store.
TEST_F(ToiletTest, AnOpenedRoomIsListedForPassengersAndAgainAtEveryLaterStart) {
  Build(1, 3);
  EXPECT_FALSE(rooms->HasWCRoom()) << "a room never opened is not listed";
  unlocker->UnlockerOpenAction();
  EXPECT_EQ(rooms->WCRoomList, std::vector<WCRoom*>{room});
  EXPECT_TRUE(roomClips->IsPlaying("OpenUnlockRoom_anim"));
  EXPECT_TRUE(PlayerPrefsManager::Instance(*world).LoadUnlockWCRoom("Left"));
  Frames(2);

  // Build also renews `room`, `rooms` and `roomClips`, so the checks below look at the new run's
  // objects.
  Restart();
  Build(1, 3);
  EXPECT_EQ(rooms->WCRoomList, std::vector<WCRoom*>{room});
  EXPECT_FALSE(roomClips->IsPlaying("OpenUnlockRoom_anim")) << "reopening at the start plays nothing";
}

struct RefusalCase {
  const char* type;
  // Gets the component of the named type, already found in the built room, and breaks one value in
  // it.
  std::function<void(ToiletTest&, Component&)> spoil;
  const char* message;
};

// GoogleTest finds this overload by argument lookup and prints a failed case as its type and
// message instead of raw bytes.
void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.type << ": " << c.message; }

class ToiletRefusals : public ToiletTest, public ::testing::WithParamInterface<RefusalCase> {
public:
  Stall& First() { return stallParts[0]; }
};

// Each case spoils one value of the built room; the sound room is checked first.
TEST_P(ToiletRefusals, RefuseWhatCannotWork) {
  Build(1, 3);
  // A registry of the test's own, used to look up the type by name and reach its `check`.
  ComponentRegistry registry;
  RegisterToiletTypes(registry);
  const ComponentType* type = registry.Find(GetParam().type);
  ASSERT_NE(type, nullptr);
  Component* component = nullptr;
  // One candidate of each toilet type in a room with one stall. Types are compared by address, as
  // a component's Type() and the registry's entry are the same object; a type name not among these
  // five stops the test at the assertion below.
  for (Component* c : {static_cast<Component*>(room), static_cast<Component*>(unlocker),
                       static_cast<Component*>(stallParts[0].service), static_cast<Component*>(stallParts[0].signs),
                       static_cast<Component*>(stallParts[0].zone)})
    if (&c->Type() == type) component = c;
  ASSERT_NE(component, nullptr);
  // An empty string means accepted. Without this check, a fixture that was already unsound could
  // produce the expected message for the wrong reason.
  EXPECT_EQ(type->check(*component), "");
  GetParam().spoil(*this, *component);
  EXPECT_EQ(type->check(*component), GetParam().message);
}

// The cast is unchecked, so T must be the type named by the same case.
template <typename T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

// Messages are compared whole, so a changed wording in a check must be changed here too. The third
// case breaks the stall, not the room: its back reference is cleared and the room's own check must
// notice. Each case runs on a newly built fixture, so no spoiled value reaches the next.
const RefusalCase kRefusals[] = {
    {"WCRoom", [](ToiletTest&, Component& c) { As<WCRoom>(c).m_StackingManager = nullptr; },
     "m_StackingManager: the room's cash pile must be set"},
    {"WCRoom", [](ToiletTest&, Component& c) { As<WCRoom>(c).WCRoomServicesList.push_back(nullptr); },
     "WCRoomServicesList: every entry must name a stall"},
    {"WCRoom", [](ToiletTest&, Component& c) { As<WCRoom>(c).WCRoomServicesList[0]->m_WCRoom = nullptr; },
     "WCRoomServicesList: a listed stall must name this room as its m_WCRoom"},
    {"WCRoomService", [](ToiletTest&, Component& c) { As<WCRoomService>(c).WCChargeAmountNeeded = 0; },
     "WCChargeAmountNeeded: must lie in 1..1000000, found 0"},
    {"WCRoomService", [](ToiletTest&, Component& c) { As<WCRoomService>(c)._customerSitPoint = nullptr; },
     "_customerDoorPointEnter, _customerReachPoint, _customerSitPoint, _customerDoorPointExit: the visitors' "
     "markers must be set"},
    {"WCServiceAction", [](ToiletTest&, Component& c) { As<WCServiceAction>(c).bannedSign = nullptr; },
     "UISign, bannedSign, groundInput: the three signs must be set"},
    {"WCRoomTrigger", [](ToiletTest&, Component& c) { As<WCRoomTrigger>(c).ReqiredItems.push_back(TemplateRef{}); },
     "ReqiredItems: every entry must be an item template (one with a Stackable)"},
    {"WCUnlockerAction", [](ToiletTest&, Component& c) { As<WCUnlockerAction>(c).m_RoomManager = nullptr; },
     "m_RoomManager: the room manager that lists WC rooms must be set"},
};

INSTANTIATE_TEST_SUITE_P(Toilets, ToiletRefusals, ::testing::ValuesIn(kRefusals));

}  // namespace
}  // namespace airport::testing
