// Where the interface painter puts world canvases (signs over the hall) on the screen.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/render/Font.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderView.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Image.h"

namespace airport::render {
namespace {

constexpr float kWidth = 540, kHeight = 960;

// A phone screen seen straight down over the floor, 10 pixels to the metre: the floor point
// (x, 0, z) shows at (270 + 10 x, 480 + 10 z). A top bar holds a button at the top right, like the
// game-speed button.
struct SignScene {
  World world;
  Node& hud = world.CreateNode("Hud");
  RenderView view;

  SignScene() {
    hud.AddComponent<UiCanvas>().referenceSize = {kWidth, kHeight};
    Node& button = world.CreateNode("SpeedButton", &hud);
    auto& rect = button.AddComponent<UiRect>();
    // Both anchors are the top right corner, so the offsets count back from it: the button covers
    // x 404 to 524 and y 876 to 940. Its lower edge is the bar's bottom in the tests.
    rect.anchorMin = rect.anchorMax = {1, 1};
    rect.offsetMin = {-136, -84};
    rect.offsetMax = {-16, -20};
    // Blue without any green, so that Find can tell the button from a sign.
    button.AddComponent<Image>().SetColour({0, 0, 1, 1});
    world.Spawn(hud);
    // Looking down with +z as up makes +z run up the screen. The view is 54 by 96 metres over 540
    // by 960 pixels, which gives the 10 pixels to the metre.
    const glm::quat down = glm::quatLookAtLH(glm::vec3(0, -1, 0), glm::vec3(0, 0, 1));
    view = MakeRenderView({0, 50, 0}, down, glm::ortho(-27.0f, 27.0f, -48.0f, 48.0f, 1.0f, 100.0f), 540, 960);
  }
  // A sign 260 x 80 pixels (26 x 8 metres at 0.1 m a unit) centred where the screen point shows.
  void AddSign(glm::vec2 screen, float red, glm::vec2 size = {260, 80}) {
    Node& sign = world.CreateNode("Sign");
    // Undoes the mapping from floor to screen: the screen point (60, 500) becomes the floor point
    // (-21, 0, 2).
    sign.SetPosition({(screen.x - 270.0f) / 10.0f, 0, (screen.y - 480.0f) / 10.0f});
    auto& canvas = sign.AddComponent<UiCanvas>();
    canvas.worldSpace = true;
    canvas.referenceSize = size;
    // At 10 pixels to the metre one canvas unit is exactly one pixel, so sizes in the tests can be
    // read as pixels.
    canvas.worldUnitSize = 0.1f;
    Node& back = world.CreateNode("Back", &sign);
    back.AddComponent<Image>().SetColour({red, 1, 0, 1});
    world.Spawn(sign);
  }
  struct Drawn {
    bool shown = false;
    // Starts inside out, so the first matching vertex sets both corners.
    UiBox box{glm::vec2(1e9f), glm::vec2(-1e9f)};
    float opacity = 0.0f;
  };
  // Where the image of the colour with this red was drawn.
  Drawn Find(const Overlay& overlay, float red) const {
    Drawn d;
    for (const OverlayVertex& v : overlay.Vertices()) {
      // Signs are painted with full green and the button with none, so the red value only has to
      // tell signs apart.
      if (std::abs(v.colour.r - red) > 1e-4f || v.colour.g < 0.5f) continue;
      d.shown = true;
      d.box.min = glm::min(d.box.min, v.position);
      d.box.max = glm::max(d.box.max, v.position);
      d.opacity = v.colour.a;
    }
    return d;
  }
};

TEST(InterfacePainter, SignsStayWholeOnTheScreenAndClearOfTheTopBar) {
  // The margin is 6.48 pixels and the bar's bottom is at 876, so a sign's top may reach 869.52.
  const float margin = 0.012f * kWidth;
  const float barBottom = kHeight - 84.0f;
  struct Case {
    const char* what;
    glm::vec2 at;
    glm::vec2 size;
    bool moved;
    float opacity;
  } cases[] = {
      {"in the middle it stays where it is", {270, 480}, {260, 80}, false, 1.0f},
      {"cut off at the left edge it comes in", {60, 500}, {260, 80}, true, 1.0f},
      {"under the speed button it comes down below the bar", {460, 900}, {260, 80}, true, 1.0f},
      {"up past the top edge it comes down too, fading", {300, 950}, {260, 80}, true, 0.49f},
      {"its own width off the left edge it fades", {-200, 500}, {260, 80}, true, 0.71f},
      {"far off the screen it is gone", {-500, 500}, {260, 80}, true, 0.0f},
      {"wider than the screen it shrinks to fit", {270, 300}, {800, 80}, true, 1.0f},
      {"a small one far up under the bar still shows", {300, 900}, {60, 20}, true, 1.0f},
      {"and fades farther up", {300, 940}, {60, 20}, true, 0.51f},
  };
  // The expected opacities depend on how far a sign is moved. The one at (300, 950) has its top at
  // 990 and comes down 120.48 pixels, about 1.5 times its height, and is half faded. The one at
  // (460, 900) comes down 70.48, less than its height, and stays solid. The small sign at (300,
  // 900) moves twice its height and is still solid, so its own height alone is not the measure.
  for (const Case& c : cases) {
    SignScene scene;
    scene.AddSign(c.at, 0.5f, c.size);
    InterfacePainter painter;
    Overlay overlay;
    const Font font;  // no labels here
    painter.Paint(scene.world, scene.view, font, overlay);
    const SignScene::Drawn d = scene.Find(overlay, 0.5f);
    // A sign that has faded out completely adds no vertices, so there is no box left to check.
    if (c.opacity == 0.0f) {
      EXPECT_FALSE(d.shown) << c.what;
      continue;
    }
    ASSERT_TRUE(d.shown) << c.what;
    EXPECT_NEAR(d.opacity, c.opacity, 0.01f) << c.what;
    EXPECT_GE(d.box.min.x, margin - 1e-3f) << c.what;
    EXPECT_LE(d.box.max.x, kWidth - margin + 1e-3f) << c.what;
    EXPECT_GE(d.box.min.y, margin - 1e-3f) << c.what;
    EXPECT_LE(d.box.max.y, barBottom - margin + 1e-3f) << c.what;
    const glm::vec2 centre = (d.box.min + d.box.max) * 0.5f;
    if (!c.moved) {
      EXPECT_LT(glm::distance(centre, c.at), 0.01f) << c.what;
    }
    const glm::vec2 size = d.box.max - d.box.min;
    // The 800 pixel sign has to fit into 527.04, so its height must shrink from 80 to about 52.7
    // with it.
    EXPECT_NEAR(size.y / size.x, c.size.y / c.size.x, 1e-3f) << c.what << ": keeps its shape";
  }
}

TEST(InterfacePainter, WithoutATopBarSignsUseTheWholeScreen) {
  SignScene scene;
  // The button stays in the world but is hidden with its canvas, and a hidden bar must not hold
  // signs down. The sign's top at 990 then comes down only to 953.52, not to 869.52.
  scene.hud.SetActive(false);
  scene.AddSign({460, 950}, 0.5f);
  InterfacePainter painter;
  Overlay overlay;
  const Font font;
  painter.Paint(scene.world, scene.view, font, overlay);
  const SignScene::Drawn d = scene.Find(overlay, 0.5f);
  ASSERT_TRUE(d.shown);
  EXPECT_NEAR(d.box.max.y, kHeight - 0.012f * kWidth, 1e-3f);
}

}  // namespace
}  // namespace airport::render
