// The cleaning time a body brings, kept across runs; and the designer data of the cleaning
// components that cannot work, refused naming the field.
#include <functional>

#include "game/cleaning/CleaningTypes.h"
#include "tests/cleaning/CleaningFixture.h"

namespace airport::testing {
namespace {

// The stored time wins over the default handed to the helper. Each key ends in the body's name, so
// one body's upgrade leaves the others alone.
TEST_F(CleaningTest, ACleanersTimeIsItsDefaultUntilAnUpgradeStoresAShorterOne) {
  CleanerProvider* player = Cleaner("Player", 3.0f).GetComponent<CleanerProvider>();
  EXPECT_EQ(player->duration, 3.0f);
  EXPECT_FALSE(store.HasKey("CleanerProvider_Player"));

  // Despite its name the call shortens the time: 3.0 s less 0.5 s gives 2.5 s, written to the
  // store at once.
  player->IncreaseDuration(0.5f);
  EXPECT_EQ(player->duration, 2.5f);
  EXPECT_EQ(store.GetFloat("CleanerProvider_Player", 0.0f), 2.5f);

  Restart();
  // The default passed is 3.0 again, so 2.5 can only come from the store.
  EXPECT_EQ(Cleaner("Player", 3.0f).GetComponent<CleanerProvider>()->duration, 2.5f);
  EXPECT_EQ(Cleaner("Cleaner 1", 4.0f).GetComponent<CleanerProvider>()->duration, 4.0f);  // keys apart
}

struct DataCase {
  const char* type;
  // Runs after the sound data has passed the check. It also gets the spot's parts, so a case can
  // point a field at something that belongs to another node.
  std::function<void(Component&, SpotParts&)> spoil;  // starts from sound data taken from a spot
  const char* message;
};

// Google Test finds this by argument lookup and uses it to describe a failing row; without it the
// struct would be printed as raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.type << ": " << c.message; }

template <typename T>
T& As(Component& c) {
  // The cast is unchecked: T must be the class that the row's type string names, or the behaviour
  // is undefined.
  return static_cast<T&>(c);
}

// Copies a working spot's references into the component under test, for its case to spoil.
void Sound(Component& c, SpotParts& s) {
  // A CleanerProvider matches no branch and keeps its own defaults, so those must pass the check
  // as they are.
  if (auto* trigger = dynamic_cast<Cleanable_Trigger*>(&c)) {
    trigger->m_Cleanable = s.spot;
    // The zone must sit on the component's own node, so it gets a new collider here instead of
    // sharing the spot's.
    trigger->m_Collider = &c.GetNode().AddComponent<BoxCollider>();
    trigger->m_Collider->isTrigger = true;
  } else if (auto* ui = dynamic_cast<Cleanable_UI*>(&c)) {
    ui->m_Cleanable = s.spot;
    ui->panel = s.ui->panel;
    ui->progressBar = s.bar;
    ui->_animation = s.panelClips;
  } else if (auto* effects = dynamic_cast<CleanableEffectManager*>(&c)) {
    effects->m_Cleanable = s.spot;
    effects->BurstCircle_Ps = s.effects->BurstCircle_Ps;
    effects->BurstStar_Ps = s.effects->BurstStar_Ps;
  } else if (auto* tools = dynamic_cast<CleanableToolService*>(&c)) {
    tools->m_Cleanable = s.spot;
  }
}

class CleaningDataChecks : public CleaningTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(CleaningDataChecks, RefuseWhatCannotWork) {
  ComponentRegistry registry;
  RegisterCleaningTypes(registry);
  const ComponentType* type = registry.Find(GetParam().type);
  // Both assertions stop the test before a null type or an empty check is used below.
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->check);
  SpotParts spot = Spot("Seat");
  Node& node = world->CreateNode("Node");
  Component& component = node.AddComponent(*type);
  Sound(component, spot);
  // Passing first proves that the later message comes from the one spoiled field.
  EXPECT_EQ(type->check(component), "") << "the sound data is refused";
  GetParam().spoil(component, spot);
  EXPECT_EQ(type->check(component), GetParam().message);
}

// Each row breaks a single field and expects the whole message, field name first. The two
// CleanerProvider rows cover zero itself and a value below it.
const DataCase kDataCases[] = {
    {"CleanerProvider", [](Component& c, SpotParts&) { As<CleanerProvider>(c).DefaultValue = 0.0f; },
     "DefaultValue: a cleaning time must be above 0 seconds"},
    {"CleanerProvider", [](Component& c, SpotParts&) { As<CleanerProvider>(c).DefaultValue = -2.0f; },
     "DefaultValue: a cleaning time must be above 0 seconds"},
    {"Cleanable_Trigger", [](Component& c, SpotParts&) { As<Cleanable_Trigger>(c).m_Cleanable = nullptr; },
     "m_Cleanable: the spot must be set"},
    {"Cleanable_Trigger", [](Component& c, SpotParts&) { As<Cleanable_Trigger>(c).m_Collider = nullptr; },
     "m_Collider: the spot's zone must be set"},
    {"Cleanable_Trigger", [](Component& c, SpotParts& s) { As<Cleanable_Trigger>(c).m_Collider = s.zone; },
     "m_Collider: the zone must sit on this node"},
    {"Cleanable_Trigger", [](Component& c, SpotParts&) { As<Cleanable_Trigger>(c).m_Collider->isTrigger = false; },
     "m_Collider: the zone must be a trigger"},
    {"Cleanable_UI", [](Component& c, SpotParts&) { As<Cleanable_UI>(c).m_Cleanable = nullptr; },
     "m_Cleanable: the spot must be set"},
    {"Cleanable_UI", [](Component& c, SpotParts&) { As<Cleanable_UI>(c).panel = nullptr; },
     "panel: the spot's panel must be set"},
    {"Cleanable_UI", [](Component& c, SpotParts&) { As<Cleanable_UI>(c).progressBar = nullptr; },
     "progressBar: the spot's progress bar must be set"},
    {"Cleanable_UI", [](Component& c, SpotParts&) { As<Cleanable_UI>(c)._animation = nullptr; },
     "_animation: the panel's clip player must be set"},
    {"CleanableEffectManager", [](Component& c, SpotParts&) { As<CleanableEffectManager>(c).m_Cleanable = nullptr; },
     "m_Cleanable: the spot must be set"},
    {"CleanableEffectManager", [](Component& c, SpotParts&) { As<CleanableEffectManager>(c).BurstCircle_Ps = nullptr; },
     "BurstCircle_Ps: the circle burst must be set"},
    {"CleanableEffectManager", [](Component& c, SpotParts&) { As<CleanableEffectManager>(c).BurstStar_Ps = nullptr; },
     "BurstStar_Ps: the star burst must be set"},
    {"CleanableToolService", [](Component& c, SpotParts&) { As<CleanableToolService>(c).m_Cleanable = nullptr; },
     "m_Cleanable: the spot must be set"},
};

// Rows are numbered by position, from 0 to 13, so a row inserted in the middle renames the tests
// after it.
INSTANTIATE_TEST_SUITE_P(Cleaning, CleaningDataChecks, ::testing::ValuesIn(kDataCases));

}  // namespace
}  // namespace airport::testing
