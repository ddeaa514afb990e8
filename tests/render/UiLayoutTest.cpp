/*
 * Exercises interface layout from anchors to presses. The first test feeds rects and screen sizes
 * to the placing function and compares boxes; most of the others build a small live scene and ask
 * which button lies under a point, changing visibility, opacity, scale or drawing order between
 * questions. Points are in a 540 x 960 screen with the origin at the bottom left. The last test
 * runs the data checks on the component types without a world.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/TextLabel.h"

namespace airport {
namespace {

TEST(UiLayout, AnchorsKeepElementsInPlaceOnAnyScreenShape) {
  UiCanvas canvas;  // designed for 540 x 960
  struct Case {
    const char* what;
    glm::vec2 screen;
    glm::vec2 anchorMin, anchorMax, offsetMin, offsetMax;
    UiBox expected;
  } cases[] = {
      {"top-left counter, phone", {540, 960}, {0, 1}, {0, 1}, {20, -80}, {220, -20}, {{20, 880}, {220, 940}}},
      {"top-left counter, twice the size", {1080, 1920}, {0, 1}, {0, 1}, {20, -80}, {220, -20}, {{40, 1760}, {440, 1880}}},
      {"top-left counter, wide window", {1920, 960}, {0, 1}, {0, 1}, {20, -80}, {220, -20}, {{20, 880}, {220, 940}}},
      {"centred button, wide window", {1920, 960}, {0.5f, 0.5f}, {0.5f, 0.5f}, {-50, -25}, {50, 25}, {{910, 455}, {1010, 505}}},
      {"bottom bar stretched, tall window", {540, 1200}, {0, 0}, {1, 0}, {10, 10}, {-10, 70}, {{10, 10}, {530, 70}}},
      {"bottom-right corner, half size", {270, 480}, {1, 0}, {1, 0}, {-100, 0}, {0, 100}, {{220, 0}, {270, 50}}},
  };
  for (const Case& c : cases) {
    UiRect rect;
    rect.anchorMin = c.anchorMin;
    rect.anchorMax = c.anchorMax;
    rect.offsetMin = c.offsetMin;
    rect.offsetMax = c.offsetMax;
    // Offsets are scaled, anchors are fractions of the parent box. On 1080 x 1920 the scale is 2,
    // so the top-left counter runs from 1920 - 160 = 1760 to 1920 - 40 = 1880 in y. A window that
    // is only wider or only taller keeps scale 1, as the smaller ratio decides.
    const UiBox box = ui_layout::Place(&rect, UiBox{{0, 0}, c.screen}, ui_layout::ScreenScale(canvas, c.screen));
    EXPECT_EQ(box.min, c.expected.min) << c.what;
    EXPECT_EQ(box.max, c.expected.max) << c.what;
  }
  const UiBox parent{{5, 6}, {7, 8}};
  EXPECT_EQ(ui_layout::Place(nullptr, parent, 2.0f).max, parent.max) << "no rect fills the parent";
}

// A screen canvas with a panel holding two buttons; the second button carries a label.
struct ButtonScene {
  World world;
  Node& canvas = world.CreateNode("Hud");
  Node& panel = world.CreateNode("Panel", &canvas);
  Node& left = world.CreateNode("Left", &panel);
  Node& right = world.CreateNode("Right", &panel);
  Node& label = world.CreateNode("Label", &right);
  Button& leftButton = left.AddComponent<Button>();
  Button& rightButton = right.AddComponent<Button>();
  PanelGroup& group = panel.AddComponent<PanelGroup>();

  ButtonScene() {
    canvas.AddComponent<UiCanvas>();
    // On the 540 x 960 screen the left button covers x 0 to 100 and the right one 440 to 540, both
    // y 0 to 100; the points in the tests are chosen from these boxes.
    Place(left, {0, 0}, {0, 0}, {0, 0}, {100, 100});
    Place(right, {1, 0}, {1, 0}, {-100, 0}, {0, 100});
    left.AddComponent<Image>();
    right.AddComponent<Image>();
    label.AddComponent<TextLabel>().SetText("+5");
    world.Spawn(canvas);
  }
  static void Place(Node& n, glm::vec2 amin, glm::vec2 amax, glm::vec2 omin, glm::vec2 omax) {
    auto& r = n.AddComponent<UiRect>();
    r.anchorMin = amin;
    r.anchorMax = amax;
    r.offsetMin = omin;
    r.offsetMax = omax;
  }
  Button* At(glm::vec2 p) { return ui_layout::ButtonAt(world, p, {540, 960}); }
};

TEST(UiLayout, APressGoesToTheButtonDrawnUnderIt) {
  ButtonScene s;
  EXPECT_EQ(s.At({50, 50}), &s.leftButton);
  EXPECT_EQ(s.At({500, 50}), &s.rightButton) << "the label on the button hands the press to it";
  EXPECT_EQ(s.At({270, 50}), nullptr);
  EXPECT_EQ(s.At({50, 500}), nullptr);
}

TEST(UiLayout, HiddenFadedOrDisabledButtonsTakeNoPress) {
  ButtonScene s;
  // The left button stays disabled from here on; the right one is used for the remaining steps.
  s.leftButton.SetEnabled(false);
  EXPECT_EQ(s.At({50, 50}), nullptr);
  s.right.SetActive(false);
  EXPECT_EQ(s.At({500, 50}), nullptr);
  s.right.SetActive(true);
  // The group is on the panel, the parent of both buttons, so its opacity reaches them from above.
  // At 0 the press is lost, while at 0.5 the button still takes it.
  s.group.SetOpacity(0.0f);
  EXPECT_EQ(s.At({500, 50}), nullptr) << "a panel faded out is not there for the finger";
  s.group.SetOpacity(0.5f);
  EXPECT_EQ(s.At({500, 50}), &s.rightButton);
}

TEST(UiLayout, ANodesScaleGrowsItsBoxAboutTheCentre) {
  ButtonScene s;
  EXPECT_EQ(s.At({150, 50}), nullptr);
  // The doubled box runs from -50 to 150 both ways, so (140, 140) now hits and (160, 50) still
  // misses.
  s.left.SetLocalScale({2.0f, 2.0f, 1.0f});  // a pulse at its height: 100 x 100 about (50, 50)
  EXPECT_EQ(s.At({140, 140}), &s.leftButton);
  EXPECT_EQ(s.At({160, 50}), nullptr);
}

TEST(UiLayout, APanelDrawnOverAButtonTakesThePress) {
  ButtonScene s;
  Node& cover = s.world.CreateNode("Cover", &s.canvas);  // after the panel: drawn over it
  cover.AddComponent<UiRect>();
  cover.GetComponent<UiRect>()->anchorMin = {0, 0};
  cover.GetComponent<UiRect>()->anchorMax = {1, 1};
  cover.GetComponent<UiRect>()->offsetMin = {0, 0};
  cover.GetComponent<UiRect>()->offsetMax = {0, 0};
  // The cover has a picture but no button: the press ends there and is not passed down to the
  // button beneath.
  cover.AddComponent<Image>();
  s.world.Spawn(cover);
  EXPECT_EQ(s.At({50, 50}), nullptr);
}

TEST(UiLayout, RefusesUnsoundData) {
  const ComponentType& rectType = ComponentTypeOf<UiRect>();
  UiRect rect;
  EXPECT_EQ(rectType.check(rect), "");
  rect.anchorMin = {0.8f, 0.0f};
  rect.anchorMax = {0.2f, 1.0f};
  // A check answers with an empty text for sound data, or a message that opens with the field's
  // name. rfind with position 0 tests only the start, so the rest of the wording is free to
  // change.
  EXPECT_EQ(rectType.check(rect).rfind("anchorMin", 0), 0u);
  UiCanvas canvas;
  canvas.referenceSize = {0, 960};
  EXPECT_EQ(ComponentTypeOf<UiCanvas>().check(canvas).rfind("referenceSize", 0), 0u);
}

}  // namespace
}  // namespace airport
