// Passenger data that cannot work is refused at load, in one line naming the node, the component
// and the field.
#include <algorithm>

#include "tests/passengers/PassengerScene.h"

namespace airport::testing {
namespace {

// One row is one way to break the joined scene. The edit runs once the fragment's node and
// templates are in, and before the text goes to the loader, so it can reach the gate's own nodes
// and the passengers alike.
struct RefusedCase {
  const char* name;
  std::function<void(nlohmann::json&)> edit;
  // Compared whole with what Load returns, so a reworded message or a renamed field or node has to
  // be changed here too.
  const char* line;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// RefusedCase; without it a failing case would be shown as raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* out) { *out << c.name; }

// Returns a reference into the scene, so an assignment through it changes what is loaded. A
// missing node or component throws, so a rename cannot quietly leave the scene unedited.
nlohmann::json& Spawner(nlohmann::json& scene) {
  return PassengerWorld::Fields(PassengerWorld::Child(PassengerWorld::Airport(scene), "Passengers"), "CustomerSpawnerManager");
}
nlohmann::json& Blue(nlohmann::json& scene, const std::string& type) {
  return PassengerWorld::Fields(PassengerWorld::Template(scene, "PassengerBlue"), type);
}

// Each row spoils one thing and leaves the rest as designed. MoreStartMarkersThanPlaces, for
// example, keeps the four designed markers and cuts the queue to three places, hence "4 start
// markers" against "3 places".
const RefusedCase kRefused[] = {
    {"NoTemplates", [](nlohmann::json& s) { Spawner(s)["customerTemplateList"] = nlohmann::json::array(); },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.customerTemplateList: needs at least one passenger template"},
    {"ATemplateThatIsNoPassenger", [](nlohmann::json& s) { Spawner(s)["customerTemplateList"] = {"PassengerBlue", "Cash"}; },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.customerTemplateList[1]: must be a passenger template (a "
     "Customer on its root)"},
    {"MoreStartMarkersThanPlaces", [](nlohmann::json& s) { PassengerWorld::QueuePlaces(s, 3); },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.CustomerStartSPList: 4 start markers, but the desk queue has "
     "3 places"},
    {"NoSpawnPoint", [](nlohmann::json& s) { Spawner(s)["customerSP"] = nullptr; },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.customerSP: where passengers appear must be set"},
    // The rooms its desk lists at the start: the spawner knows them.
    {"NoThrowForARoomsLevel", [](nlohmann::json& s) { Blue(s, "Customer")["CashAmountRoomList"] = nlohmann::json::array(); },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.customerTemplateList: template PassengerBlue: "
     "CashAmountRoomList has 0 entries, room Airport/Gate1 needs one for each of its levels 0 to 0"},
    {"ARoomWithoutAPlane", [](nlohmann::json& s) {
       // Both the room's reference and the plane's node go, so neither is left without the other.
       nlohmann::json& gate = PassengerWorld::Child(PassengerWorld::Airport(s), "Gate1");
       PassengerWorld::Fields(gate, "Room")["m_Plane"] = nullptr;
       auto& parts = gate["children"];
       // The kept children move forward in their order and the tail is cut off. The lookup on a
       // const node has no fallback, so every child of the gate needs a name.
       parts.erase(std::remove_if(parts.begin(), parts.end(), [](const nlohmann::json& n) { return n["name"] == "Plane"; }),
                   parts.end());
     },
     "gate.json: Airport/Passengers: CustomerSpawnerManager.deskManager: room Airport/Gate1 has no plane for its "
     "passengers (m_Plane)"},
    {"ANegativeThrow", [](nlohmann::json& s) { Blue(s, "Customer")["CashAmountRoomList"] = {1, -2}; },
     "gate.json: template PassengerBlue: Customer.CashAmountRoomList[1]: must lie in 0..1000000, found -2"},
    {"CashThatIsNoItem", [](nlohmann::json& s) { Blue(s, "Customer")["cashTemplate"] = "PassengerGreen"; },
     "gate.json: template PassengerBlue: Customer.cashTemplate: must be an item template (one with a Stackable)"},
    {"NoWalker", [](nlohmann::json& s) { Blue(s, "Customer")["humanMover"] = nullptr; },
     "gate.json: template PassengerBlue: Customer.humanMover: the passenger's walker must be set"},
    {"NoFirstState", [](nlohmann::json& s) { Blue(s, "CustomerStateManager")["InitialState"] = nullptr; },
     "gate.json: template PassengerBlue: CustomerStateManager.InitialState: the first state must be set"},
    {"ABrokenChain", [](nlohmann::json& s) { Blue(s, "CustomerState_GetRoom")["nextStateOnPlane"] = nullptr; },
     "gate.json: template PassengerBlue: CustomerState_GetRoom.nextStateOnPlane: the next state must be set"},
    {"AStateOfNoPassenger", [](nlohmann::json& s) { Blue(s, "CustomerState_Exit")["m_Customer"] = nullptr; },
     "gate.json: template PassengerBlue: CustomerState_Exit.m_Customer: the passenger record must be set"},
};

// PassengerScene is already a googletest fixture, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RefusedPassengers : public PassengerScene, public ::testing::WithParamInterface<RefusedCase> {};

// A refused load returns before anything is spawned, so desk, spawner and room are still null here
// and only the text can be checked. An edit the loader accepts gives "" and fails the case.
TEST_P(RefusedPassengers, NameTheNodeTheComponentAndTheField) { EXPECT_EQ(Load(GetParam().edit), GetParam().line); }

// The case names become test names, so they must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(, RefusedPassengers, ::testing::ValuesIn(kRefused),
                         [](const auto& test) { return std::string(test.param.name); });

// The counterpart of the table: with no edit the same scene loads, so each refusal above comes
// from its edit.
TEST_F(PassengerScene, TheDesignedPassengersAndTheirSpawnerLoad) {
  // Must stop the test on failure, since spawner is set only by a load that succeeds.
  ASSERT_EQ(Load(), "");
  EXPECT_EQ(spawner->customerTemplateList.size(), 3u);
  EXPECT_EQ(spawner->CustomerStartSPList.size(), 4u);
}

}  // namespace
}  // namespace airport::testing
