// Designer data the stacking components cannot work with is refused, naming the field.
#include <functional>

#include "game/frame/FrameTypes.h"
#include "game/stacking/StackableCashGrabber_Physics.h"
#include "game/stacking/StackableProducer.h"
#include "game/stacking/StackingLayout_3DGrid.h"
#include "game/stacking/StackingLayout_Cash.h"
#include "game/stacking/StackingTypes.h"
#include "tests/stacking/StackingFixture.h"

namespace airport::testing {
namespace {

// Feeds one component at a time with bad data and compares the text its type's check returns. Each
// case names a registered type, a function that spoils a fresh component of it, and the exact
// message expected. The test finds the type in a registry of its own, adds the component to a node
// that is never spawned, spoils it and calls the check directly.
struct DataCase {
  const char* type;
  std::function<void(Component&, Node& itemTemplate, Node& plainTemplate)> spoil;
  const char* message;
};

// GoogleTest finds this by argument lookup and prints the type and message of a failing case in
// place of its raw bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.type << ": " << c.message; }

class DataChecks : public StackingTest, public ::testing::WithParamInterface<DataCase> {};

TEST_P(DataChecks, RefuseWhatCannotWork) {
  ComponentRegistry registry;
  RegisterStackingTypes(registry);
  RegisterFrameTypes(registry);
  const ComponentType* type = registry.Find(GetParam().type);
  // An assertion and not an expectation, because the lines below dereference the type.
  ASSERT_NE(type, nullptr);
  ASSERT_TRUE(type->check);
  Node& node = world->CreateNode("Node");
  Component& component = node.AddComponent(*type);
  Node& item = ItemTemplate("Cash");
  Node& plain = world->CreateTemplate("Crate");
  GetParam().spoil(component, item, plain);
  // The whole text is compared, so the field name, the range and the value found are all part of
  // what a check promises.
  EXPECT_EQ(type->check(component), GetParam().message);
}

// The cast is not checked at run time, so T must be the class that the case's type string names.
template <typename T>
T& As(Component& c) {
  return static_cast<T&>(c);
}

// A grid that would work, spoiled by the case.
void GoodGrid(StackingLayout_3DGrid& grid, Node& node) {
  // Sets the two references and leaves the counts at their defaults. Each grid case then changes
  // one count, so the message can only be about that count.
  grid.m_StackingManager = &node.AddComponent<StackingManager>();
  grid.stackTf = &node;
}

// The grid case with an empty function tests the component just as it was added, with no stack
// set.
const DataCase kDataCases[] = {
    {"StackingLayout_3DGrid",
     [](Component& c, Node&, Node&) {
       GoodGrid(As<StackingLayout_3DGrid>(c), c.GetNode());
       As<StackingLayout_3DGrid>(c)._colCount = 0;
     },
     "_colCount: must lie in 1..1000, found 0"},
    {"StackingLayout_3DGrid",
     [](Component& c, Node&, Node&) {
       GoodGrid(As<StackingLayout_3DGrid>(c), c.GetNode());
       As<StackingLayout_3DGrid>(c)._rowCount = -2;
     },
     "_rowCount: must lie in 1..1000, found -2"},
    {"StackingLayout_3DGrid", [](Component&, Node&, Node&) {}, "m_StackingManager: the pile's stack must be set"},
    {"StackingLayout_Cash",
     [](Component& c, Node&, Node&) {
       // Both references are filled in here so that the empty duration list is what the check
       // reports.
       auto& cash = As<StackingLayout_Cash>(c);
       cash.m_StackingManager = &c.GetNode().AddComponent<StackingManager>();
       cash.stackTf = &c.GetNode();
     },
     "RandomFloatList: needs at least one duration"},
    {"StackableProducer",
     [](Component& c, Node&, Node& plain) { As<StackableProducer>(c).productTemplate = TemplateRef{&plain}; },
     "productTemplate: must be an item template (one with a Stackable)"},
    {"StackableCashGrabber_Physics",
     [](Component& c, Node& item, Node& plain) {
       auto& grabber = As<StackableCashGrabber_Physics>(c);
       grabber.stackingCashLayout = &c.GetNode().AddComponent<StackingLayout_Cash>();
       // The first entry is a proper item template and the second is not, so a check that looked
       // only at the first would pass this list.
       grabber.RequiredItems = {TemplateRef{&item}, TemplateRef{&plain}};
     },
     "RequiredItems: every entry must be an item template (one with a Stackable)"},
    {"StackingManager", [](Component& c, Node&, Node&) { As<StackingManager>(c)._stackableList.push_back(nullptr); },
     "_stackableList: every entry must name an item"},
    {"UIManager", [](Component& c, Node&, Node&) { As<UIManager>(c).TimeScaleMultipliers = {2, 0}; },
     "TimeScaleMultipliers: must lie in 0.001..100, found 0"},
};
INSTANTIATE_TEST_SUITE_P(Stacking, DataChecks, ::testing::ValuesIn(kDataCases));

}  // namespace
}  // namespace airport::testing
