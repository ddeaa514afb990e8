// Designer data the planes cannot fly with is refused, naming the field; a scene holding such data
// is refused before anything starts.
#include <functional>

#include "game/gates/GateTypes.h"
#include "tests/planes/PlaneFixture.h"

namespace airport::testing {
namespace {

// One way to spoil a sound gate. The component returned need not be the one changed: a check may
// look through a reference, so clearing a field of the room can make the plane the one refused.
struct DataCase {
  const char* name;
  std::function<Component&(Gate&)> spoil;  // spoils the built gate; returns the component refused
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so a failing case
// shows its name instead of the raw bytes of the struct.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

// PlaneTest brings BuildGate and the gate, WithParamInterface brings GetParam; TEST_P needs both
// in one fixture.
class PlaneDataChecks : public PlaneTest, public ::testing::WithParamInterface<DataCase> {};

// Every component of the gate that the planes bring, in the order they are checked.
std::vector<Component*> PlaneParts(Gate& g) {
  // Nine parts belong to the plane as a whole, and each level adds five: the pair, then a skin and
  // its sit points for both A and B. Two levels give 9 + 2 * 5 = 19 entries.
  std::vector<Component*> parts = {g.plane, g.mover,   g.manager, g.effects, g.paths,
                                   g.wait,  g.takeOff, g.land,    g.machine};
  for (std::size_t level = 0; level < g.planePairs.size(); ++level) {
    parts.push_back(g.planePairs[level]);
    // skinA and skinB are indexed by the pair's level, so they must be at least as long as
    // planePairs.
    for (const PlaneSkinParts* skin : {&g.skinA[level], &g.skinB[level]}) {
      parts.push_back(skin->skin);
      // This reads through the skin, so the list can be built only while every skin pointer of the
      // gate is still set.
      parts.push_back(skin->skin->m_PlanTfManager);
    }
  }
  return parts;
}

// The baseline for the cases below: an unspoiled gate draws no message from any part, so a message
// there comes from the one thing that was spoiled.
TEST_F(PlaneTest, TheBuiltGatesPlaneDataIsSound) {
  BuildGate();
  ComponentRegistry registry;
  RegisterGateTypes(registry);
  for (Component* part : PlaneParts(gate)) {
    // Looks the type up by the name it gives itself, which fails if RegisterGateTypes leaves a
    // component out.
    ASSERT_NE(registry.Find(part->Type().name), nullptr) << part->Type().name << " is registered";
    // An ASSERT, because the next line calls the check and must not be reached without one.
    ASSERT_TRUE(part->Type().check) << part->Type().name;
    // A check returns the text of its complaint; an empty string means the data is accepted.
    EXPECT_EQ(part->Type().check(*part), "") << part->Type().name;
  }
}

// Each case runs on a fixture of its own, so spoiled fields never add up. The check is called
// directly and no frame is run, so the broken gate is never flown.
TEST_P(PlaneDataChecks, RefuseWhatCannotFly) {
  BuildGate();
  Component& refused = GetParam().spoil(gate);
  // The whole text is compared, so rewording a message, or reporting another fault first, fails
  // the case.
  EXPECT_EQ(refused.Type().check(refused), GetParam().message);
}

// Each entry breaks one thing and gives the exact complaint. A new rule in a check needs only a
// new entry here; the test body stays as it is.
const DataCase kDataCases[] = {
    {"plane without room",
     [](Gate& g) -> Component& {
       g.plane->m_Room = nullptr;
       return *g.plane;
     },
     "m_Room: the plane's room must be set"},
    {"room naming another plane",
     [](Gate& g) -> Component& {
       // The room is changed but the plane is refused: its check follows m_Room and wants the link
       // back to itself, so the message names the plane's own field.
       g.room->m_Plane = nullptr;
       return *g.plane;
     },
     "m_Room: the room's m_Plane must be this plane"},
    {"room without paths",
     [](Gate& g) -> Component& {
       g.room->planePathManager = nullptr;
       return *g.plane;
     },
     "m_Room: the room's planePathManager must be set, for the flight paths"},
    {"plane without manager",
     [](Gate& g) -> Component& {
       g.plane->m_PlaneManager = nullptr;
       return *g.plane;
     },
     "m_PlaneManager: the plane manager must be set"},
    {"plane without take-off heading",
     [](Gate& g) -> Component& {
       g.plane->m_PlaneTakeOffDirection = nullptr;
       return *g.plane;
     },
     "m_PlaneTakeOffDirection: the take-off heading must be set"},
    {"plane without parking heading",
     [](Gate& g) -> Component& {
       g.plane->m_PlaneLandDirection = nullptr;
       return *g.plane;
     },
     "m_PlaneLandDirection: the parking heading must be set"},
    {"plane without mover",
     [](Gate& g) -> Component& {
       g.plane->planeMover = nullptr;
       return *g.plane;
     },
     "planeMover: the plane's mover must be set"},
    {"mover standing still",
     [](Gate& g) -> Component& {
       // Zero is the edge of the rule, as the bound is strict; the next case covers the values
       // below it. The message prints the value in short form, 0 and not 0.0.
       g.mover->moveSpeed = 0.0f;
       return *g.mover;
     },
     "moveSpeed: must be above 0, found 0"},
    {"mover going backwards",
     [](Gate& g) -> Component& {
       g.mover->moveSpeed = -2.5f;
       return *g.mover;
     },
     "moveSpeed: must be above 0, found -2.5"},
    {"take-off marker missing",
     [](Gate& g) -> Component& {
       // The list keeps its length and loses one entry, so the message has to give the index, here
       // 1.
       g.paths->TakeOffPathList[1] = nullptr;
       return *g.paths;
     },
     "TakeOffPathList[1]: must name a marker"},
    {"landing marker missing",
     [](Gate& g) -> Component& {
       g.paths->LandPathList[0] = nullptr;
       return *g.paths;
     },
     "LandPathList[0]: must name a marker"},
    {"state without plane",
     [](Gate& g) -> Component& {
       g.takeOff->m_Plane = nullptr;
       return *g.takeOff;
     },
     "m_Plane: the plane must be set"},
    {"state without mover",
     [](Gate& g) -> Component& {
       g.land->m_PlaneMover = nullptr;
       return *g.land;
     },
     "m_PlaneMover: the plane's mover must be set"},
    {"wait without successor",
     [](Gate& g) -> Component& {
       g.wait->NextState_TakeOff = nullptr;
       return *g.wait;
     },
     "NextState_TakeOff: the next state must be set"},
    {"take-off without successor",
     [](Gate& g) -> Component& {
       g.takeOff->NextState_Land = nullptr;
       return *g.takeOff;
     },
     "NextState_Land: the next state must be set"},
    {"landing without successor",
     [](Gate& g) -> Component& {
       g.land->NextState_Wait = nullptr;
       return *g.land;
     },
     "NextState_Wait: the next state must be set"},
    {"machine without start",
     [](Gate& g) -> Component& {
       g.machine->InitialState = nullptr;
       return *g.machine;
     },
     "InitialState: the state to start in must be set"},
    {"manager without room",
     [](Gate& g) -> Component& {
       g.manager->m_Room = nullptr;
       return *g.manager;
     },
     "m_Room: the plane's room must be set"},
    {"room without upgrade",
     [](Gate& g) -> Component& {
       // Again a fault one step away: the manager's own m_Room is set, but the room behind it
       // cannot tell the plane level.
       g.room->m_RoomUpgradeManager = nullptr;
       return *g.manager;
     },
     "m_Room: the room's m_RoomUpgradeManager must be set, for the plane level"},
    {"manager without plane",
     [](Gate& g) -> Component& {
       g.manager->m_Plane = nullptr;
       return *g.manager;
     },
     "m_Plane: the plane must be set"},
    {"manager without effects",
     [](Gate& g) -> Component& {
       g.manager->planeEffectManager = nullptr;
       return *g.manager;
     },
     "planeEffectManager: the plane's effects must be set"},
    {"fewer pairs than levels",
     [](Gate& g) -> Component& {
       // Shortens the list from two pairs to one, so the count is wrong while the pair left is
       // sound. The next case is the opposite: the right count with an empty entry.
       g.manager->PlaneSkinManagerList.pop_back();
       return *g.manager;
     },
     "PlaneSkinManagerList: needs a plane skin pair for each of the room's 2 levels, found 1"},
    {"pair missing",
     [](Gate& g) -> Component& {
       g.manager->PlaneSkinManagerList[1] = nullptr;
       return *g.manager;
     },
     "PlaneSkinManagerList[1]: must name a plane skin pair"},
    {"seat marker missing",
     [](Gate& g) -> Component& {
       g.manager->StayTransformList[2] = nullptr;
       return *g.manager;
     },
     "StayTransformList[2]: must name a seat marker"},
    {"seat missing",
     [](Gate& g) -> Component& {
       g.manager->FreeStayTransform[0] = nullptr;
       return *g.manager;
     },
     "FreeStayTransform[0]: must name a seat marker"},
    {"fewer seats than passengers",
     [](Gate& g) -> Component& {
       // The number of seats is measured against the room's passengers: two seats for three
       // passengers are refused.
       g.manager->FreeStayTransform.resize(2);
       return *g.manager;
     },
     "FreeStayTransform: needs a seat for each of the room's 3 passengers, found 2"},
    {"effects without manager",
     [](Gate& g) -> Component& {
       g.effects->m_PlaneManager = nullptr;
       return *g.effects;
     },
     "m_PlaneManager: the plane manager must be set"},
    {"effects without smoke",
     [](Gate& g) -> Component& {
       g.effects->Vanish_Ps = nullptr;
       return *g.effects;
     },
     "Vanish_Ps: the boarding smoke must be set"},
    {"skin without manager",
     [](Gate& g) -> Component& {
       g.skinA[1].skin->m_PlaneManager = nullptr;
       return *g.skinA[1].skin;
     },
     "m_PlaneManager: the plane manager must be set"},
    {"skin without sit points",
     [](Gate& g) -> Component& {
       g.skinA[1].skin->m_PlanTfManager = nullptr;
       return *g.skinA[1].skin;
     },
     "m_PlanTfManager: the skin's sit points must be set"},
    {"fewer sit points than seat markers",
     [](Gate& g) -> Component& {
       // Sit points are counted against the plane's seat markers, not the room's passengers: with
       // four markers, three points are too few although the room takes just three passengers.
       g.skinB[1].skin->m_PlanTfManager->PlaneSitTransformList.pop_back();
       return *g.skinB[1].skin;
     },
     "m_PlanTfManager: needs a sit point for each of the plane's 4 seat markers, found 3"},
    {"skin without bounce player",
     [](Gate& g) -> Component& {
       g.skinA[0].skin->planeBounceAnimation = nullptr;
       return *g.skinA[0].skin;
     },
     "planeBounceAnimation: the clip player must be set"},
    {"bounce player without its clip",
     [](Gate& g) -> Component& {
       // The player is still set but has no clips, so this reaches the rule about the clip's name
       // and not the one about a missing player.
       g.skinA[0].bounce->clips.clear();
       return *g.skinA[0].skin;
     },
     "planeBounceAnimation: needs a clip named \"AirplaneBounce_anim\""},
    {"lid player without the closing clip",
     [](Gate& g) -> Component& {
       // Relies on the closing clip being the last in the built lid player; with another order the
       // message would name the opening clip.
       g.skinA[0].lid->clips.pop_back();
       return *g.skinA[0].skin;
     },
     "planeLidAnimation: needs a clip named \"CloseLid\""},
    {"skin without blade player",
     [](Gate& g) -> Component& {
       g.skinA[0].skin->planeBladeAnimation = nullptr;
       return *g.skinA[0].skin;
     },
     "planeBladeAnimation: the clip player must be set"},
    {"blade player without the fast clip",
     [](Gate& g) -> Component& {
       // Here too the last clip is the one taken away, which leaves the slow clip in place.
       g.skinA[0].blade->clips.pop_back();
       return *g.skinA[0].skin;
     },
     "planeBladeAnimation: needs a clip named \"PlaneBladeFast_anim\""},
    {"steam effect missing",
     [](Gate& g) -> Component& {
       // Index 1 needs at least two steam effects on each skin of the built gate.
       g.skinA[0].skin->SteamParticleList[1] = nullptr;
       return *g.skinA[0].skin;
     },
     "SteamParticleList[1]: must name a particle effect"},
    {"sit point missing",
     [](Gate& g) -> Component& {
       g.skinA[0].skin->m_PlanTfManager->PlaneSitTransformList[3] = nullptr;
       // The component that holds the points is refused, not the skin that refers to it.
       return *g.skinA[0].skin->m_PlanTfManager;
     },
     "PlaneSitTransformList[3]: must name a sit point"},
    {"pair without manager",
     [](Gate& g) -> Component& {
       g.planePairs[1]->m_PlaneManager = nullptr;
       return *g.planePairs[1];
     },
     "m_PlaneManager: the plane manager must be set"},
    {"pair without room pair",
     [](Gate& g) -> Component& {
       g.planePairs[1]->m_RoomSkinManager = nullptr;
       return *g.planePairs[1];
     },
     "m_RoomSkinManager: the room skin pair of the same level must be set"},
    {"pair without B",
     [](Gate& g) -> Component& {
       // A is left set, so the message must name B and a check of the first choice alone would not
       // pass.
       g.planePairs[1]->PlaneSkinChoice_B = nullptr;
       return *g.planePairs[1];
     },
     "PlaneSkinChoice_B: must name a plane skin"},
    {"pair with another plane's skin",
     [](Gate& g) -> Component& {
       // The same spoiling as in "skin without manager", but the pair is asked: it compares the
       // skin's manager with its own, and null is not equal to it.
       g.skinA[1].skin->m_PlaneManager = nullptr;
       return *g.planePairs[1];
     },
     "PlaneSkinChoice_A: the skin's m_PlaneManager must be the pair's plane manager"},
    {"pair list entry missing",
     [](Gate& g) -> Component& {
       g.planePairs[1]->PlaneSkinList[0] = nullptr;
       return *g.planePairs[1];
     },
     "PlaneSkinList[0]: must name a plane skin"},
};

// Without this line no case would run. It makes one test per entry, numbered by its place in the
// table, so an entry put in the middle shifts the numbers of those after it.
INSTANTIATE_TEST_SUITE_P(Planes, PlaneDataChecks, ::testing::ValuesIn(kDataCases));

}  // namespace
}  // namespace airport::testing
