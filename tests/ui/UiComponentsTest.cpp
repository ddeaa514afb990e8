// The interface components' state: fills and opacities kept in range, buttons and their clicks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiTypes.h"

namespace airport {
namespace {

// Both take a fraction and keep it within 0..1.
struct FractionCase {
  float given;
  float kept;
};

// The parameter runs through two setters at once, so each case checks the fill and the opacity
// against the same expected value.
class Fractions : public ::testing::TestWithParam<FractionCase> {};

TEST_P(Fractions, AreKeptBetween0And1) {
  FillImage fill;
  PanelGroup panel;
  fill.SetFillAmount(GetParam().given);
  panel.SetOpacity(GetParam().given);
  EXPECT_EQ(fill.FillAmount(), GetParam().kept);
  EXPECT_EQ(panel.Opacity(), GetParam().kept);
}

// Both ends and a middle value pass unchanged, while -0.5 and 1.7 go to the nearer end. NaN needs
// a case of its own: it compares false with both bounds, so a plain pair of comparisons would let
// it through, and it must read as 0.
INSTANTIATE_TEST_SUITE_P(Ui, Fractions,
                         ::testing::Values(FractionCase{-0.5f, 0.0f}, FractionCase{0.0f, 0.0f}, FractionCase{0.25f, 0.25f},
                                           FractionCase{1.0f, 1.0f}, FractionCase{1.7f, 1.0f},
                                           FractionCase{std::numeric_limits<float>::quiet_NaN(), 0.0f}));

// Scene files set the fields by name; the checks refuse what cannot be drawn.
TEST(UiData, ValuesOutOfRangeAreRefusedNamingTheField) {
  ComponentRegistry registry;
  RegisterUiTypes(registry);
  FillImage fill;
  const ComponentType* fillType = registry.Find("FillImage");
  ASSERT_NE(fillType, nullptr);
  *static_cast<float*>(fillType->FindField("fillAmount")->access(static_cast<Component*>(&fill))) = 1.5f;
  // The field was written through its described address, past SetFillAmount, which would have
  // turned 1.5 into 1, so the check is what has to catch it.
  EXPECT_EQ(fillType->check(fill), "fillAmount: must be between 0 and 1");
  TextLabel label;
  const ComponentType* labelType = registry.Find("TextLabel");
  *static_cast<float*>(labelType->FindField("fontSize")->access(static_cast<Component*>(&label))) = 0.0f;
  EXPECT_EQ(labelType->check(label), "fontSize: must be above 0");
  for (const char* name : {"TextLabel", "Image", "FillImage", "Button", "PanelGroup"})
    EXPECT_NE(registry.Find(name), nullptr) << name;
}

// Something a button's designed actions and code listeners can reach.
struct Recorder : Component {
  static constexpr const char* kTypeName = "Recorder";
  // Describing Ring lets FindOperation find it by name; Listen is not described and is reached as
  // a plain member function by Subscribe.
  static void Describe(TypeBuilder<Recorder>& t) { t.Operation<&Recorder::Ring>("Ring"); }
  std::vector<std::string>* heard = nullptr;
  void Ring() { heard->push_back("action"); }
  void Listen() { heard->push_back("listener"); }
};

// Wires one Recorder to the button twice, as a designed action and as a code listener, so a
// working click leaves exactly two entries in heard.
class ButtonTest : public ::testing::Test {
protected:
  ButtonTest() {
    Node& node = world.CreateNode("Speed");
    button = &node.AddComponent<Button>();
    recorder = &node.AddComponent<Recorder>();
    recorder->heard = &heard;
    const ComponentType& type = ComponentTypeOf<Recorder>();
    button->onClick.Entries().push_back(Action{recorder, type.FindOperation("Ring")});
    button->ClickEvent.Subscribe<&Recorder::Listen>(recorder);
    world.Spawn(node);
  }
  World world;
  Button* button = nullptr;
  Recorder* recorder = nullptr;
  std::vector<std::string> heard;
};

TEST_F(ButtonTest, AClickRunsTheDesignedActionsThenTheListeners) {
  button->Click();
  EXPECT_EQ(heard, (std::vector<std::string>{"action", "listener"}));
}

TEST_F(ButtonTest, TheClickOperationIsWhatDesignedActionsAndToolsName) {
  const OperationInfo* click = ComponentTypeOf<Button>().FindOperation("Click");
  ASSERT_NE(click, nullptr);
  click->invoke(*button, {});
  EXPECT_EQ(heard.size(), 2u);
}

struct Blocker {
  const char* name;
  std::function<void(Button&)> block;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const Blocker& b, std::ostream* out) { *out << b.name; }

// The parameter comes through WithParamInterface, since TestWithParam would bring in a second
// ::testing::Test base beside the one from ButtonTest.
class BlockedButton : public ButtonTest, public ::testing::WithParamInterface<Blocker> {};

TEST_P(BlockedButton, CannotBeClicked) {
  // The block comes after the wiring and the spawn, so an empty list means the click was stopped,
  // not that nothing was attached.
  GetParam().block(*button);
  button->Click();
  EXPECT_EQ(heard, std::vector<std::string>{});
}

// The first case disables the component itself, the second leaves it enabled on an inactive node;
// either is enough to stop a click.
INSTANTIATE_TEST_SUITE_P(Ui, BlockedButton,
                         ::testing::Values(Blocker{"Disabled", [](Button& b) { b.SetEnabled(false); }},
                                           Blocker{"NodeHidden", [](Button& b) { b.GetNode().SetActive(false); }}),
                         [](const auto& each) { return std::string(each.param.name); });

}  // namespace
}  // namespace airport
