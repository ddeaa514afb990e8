// Drawing under a real GL ES 3 context (run on a virtual display by with-display).
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"
#include "platform/render/UiLayout.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/TextLabel.h"

namespace airport::render {
namespace {

constexpr int kWidth = 270, kHeight = 480;
const Color kFloor{0.85f, 0.82f, 0.72f, 1.0f};
const Color kRed{0.9f, 0.1f, 0.1f, 1.0f};

// The window, renderer and target are static and shared by the suite, while GoogleTest builds a
// new fixture object, and so a new world and camera, for each test. Nodes added by one test are
// therefore gone in the next.
class RendererTest : public ::testing::Test {
protected:
  // The window comes first because the renderer and the offscreen target need the GL context it
  // opens. A failed ASSERT leaves this function at once, so the later objects are not made without
  // the earlier ones.
  static void SetUpTestSuite() {
    window_ = std::make_unique<GlWindow>();
    std::string error;
    ASSERT_TRUE(window_->Open({kWidth, kHeight}, "test", false, error)) << error;
    renderer_ = std::make_unique<Renderer>();
    ASSERT_TRUE(renderer_->Init(AIRPORT_FONT, error)) << error;
    target_ = std::make_unique<OffscreenTarget>(kWidth, kHeight);
    ASSERT_TRUE(target_->IsComplete());
  }
  // Releases in the reverse order of creation, so that GL objects go while their context still
  // exists.
  static void TearDownTestSuite() {
    target_.reset();
    renderer_.reset();
    window_.reset();
  }

  // A pale floor, a red box on it and a camera above and behind, looking down at the box.
  RendererTest() {
    // Centred on the origin and 12 wide each way, the floor spans -6 to 6 in x and z at height 0.
    Shape& floor = Add("Floor", ShapeKind::Quad, {0, 0, 0}, {12, 0, 12}, kFloor);
    floor.castsShadow = false;
    // A centre at 0.5 and a height of 1 put the box's underside on the floor and its top at y = 1,
    // which the tests sample.
    Add("Box", ShapeKind::Box, {0, 0.5f, 0}, {1, 1, 1}, kRed);
    camNode.SetPosition({0, 8, -6});
    // The direction is taken from the node's position, so the position has to be set before this
    // line; a test that moves the camera must turn it again.
    camNode.SetRotation(LookRotation(glm::vec3(0, 0.5f, 0) - camNode.Position()));
    camera.isMain = true;
  }
  Shape& Add(const char* name, ShapeKind kind, glm::vec3 at, glm::vec3 size, Color colour) {
    Node& n = world.CreateNode(name, &root);
    n.SetPosition(at);
    Shape& s = n.AddComponent<Shape>();
    s.kind = kind;
    s.size = size;
    s.colour = colour;
    return s;
  }
  // Draws and returns the pixel at a screen point (origin bottom left).
  void Draw() {
    // Only the first call in a test spawns the scene. A second call draws the live scene after one
    // more frame, so changes made in between show up.
    if (!root.IsLive()) world.Spawn(root);
    world.RunFrame(1.0f / 60.0f);
    renderer_->Draw(world, MakeRenderView(camera, kWidth, kHeight), target_->Framebuffer());
    Renderer::ReadPixels(target_->Framebuffer(), kWidth, kHeight, pixels_);
    // RENDER_TEST_PICTURES=<folder> keeps what each test drew, to look at.
    if (const char* folder = std::getenv("RENDER_TEST_PICTURES")) {
      // The picture is named after the running test, so a test that draws twice keeps its second
      // picture under that name.
      const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string error;
      WritePng(std::string(folder) + "/" + test->name() + ".png", kWidth, kHeight, pixels_, error);
    }
  }
  glm::vec4 At(glm::vec2 screen) const {
    // Screen points count upwards from the bottom while rows in pixels_ run down from the top, so
    // y is mirrored: screen y 470 is row 479 - 470 = 9.
    const int x = static_cast<int>(screen.x), y = kHeight - 1 - static_cast<int>(screen.y);
    // Four bytes a pixel, row after row: the point (10, 470) starts at byte (9 * 270 + 10) * 4 =
    // 9760.
    const std::size_t i = (static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)) * 4;
    return glm::vec4(pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]) / 255.0f;
  }
  // The projected depth is dropped, so this gives whatever is drawn in front along that line of
  // sight, not necessarily the surface at p.
  glm::vec4 AtWorld(glm::vec3 p) const { return At(glm::vec2(camera.WorldToScreenPoint(p))); }
  static float Brightness(glm::vec4 c) { return c.r + c.g + c.b; }

  // Members are initialised in the order they are declared: the world must stand before the camera
  // and nodes made from it, and root before camNode, which is its child. The constructor's body
  // runs after all of them.
  World world;
  MainCamera mainCamera{world, {kWidth, kHeight}};
  Node& root = world.CreateNode("Scene");
  Node& camNode = world.CreateNode("Camera", &root);
  Camera& camera = camNode.AddComponent<Camera>();
  std::vector<std::uint8_t> pixels_;

  static std::unique_ptr<GlWindow> window_;
  static std::unique_ptr<Renderer> renderer_;
  static std::unique_ptr<OffscreenTarget> target_;
};

std::unique_ptr<GlWindow> RendererTest::window_;
std::unique_ptr<Renderer> RendererTest::renderer_;
std::unique_ptr<OffscreenTarget> RendererTest::target_;

// Light and shade scale a colour; its hue stays. Compares colours scaled to the same brightness.
float HueDistance(glm::vec4 seen, Color designed) {
  // The small addend keeps a black pixel from dividing by zero. Half-lit red (0.45, 0.05, 0.05)
  // and full red (0.9, 0.1, 0.1) both come to about (0.82, 0.09, 0.09), so their distance is close
  // to 0.
  const glm::vec3 a = glm::vec3(seen) / (seen.r + seen.g + seen.b + 1e-4f);
  const glm::vec3 b = glm::vec3(designed) / (designed.r + designed.g + designed.b);
  return glm::distance(a, b);
}

void ExpectHue(glm::vec4 seen, Color designed, float tolerance, const char* what) {
  EXPECT_LT(HueDistance(seen, designed), tolerance) << what << ": seen (" << seen.r << ", " << seen.g << ", " << seen.b << ")";
}

TEST_F(RendererTest, ShapesAppearWhereTheCameraSaysInTheirColours) {
  Draw();
  const glm::vec4 boxTop = AtWorld({0, 1, 0});
  ExpectHue(boxTop, kRed, 0.05f, "box top");
  EXPECT_GT(boxTop.r, 0.75f) << "a top face in the sun shows close to its designed colour";
  const glm::vec4 floor = AtWorld({-3, 0, -2});
  ExpectHue(floor, kFloor, 0.03f, "floor");
  EXPECT_NEAR(floor.r, kFloor.r, 0.1f);
  EXPECT_NEAR(floor.g, kFloor.g, 0.1f);
  // The sun stands behind and to the left: the box's shadow falls ahead and to the right of it.
  const glm::vec4 shadow = AtWorld({0.7f, 0, 0.2f});
  ExpectHue(shadow, kFloor, 0.05f, "floor in shade");
  EXPECT_LT(Brightness(shadow), Brightness(floor) * 0.85f) << "shade reads darker";
  // Two below the full height is row 1 of the picture, just under its top edge.
  const glm::vec4 beyond = At({kWidth / 2.0f, kHeight - 2.0f});  // past the far end of the floor
  EXPECT_LT(Brightness(beyond), Brightness(floor) * 0.5f) << "the ground around the building is darker";
}

// Sides of the box seen from ahead and to the right: the one towards the camera takes the sun,
// the right one is turned from it and shows the sky light alone, half the designed colour.
TEST_F(RendererTest, ASideTurnedFromTheSunShowsTheSkyLightAlone) {
  camNode.SetPosition({5, 4, -5});
  camNode.SetRotation(LookRotation(glm::vec3(0, 0.5f, 0) - camNode.Position()));
  Draw();
  // The box reaches from -0.5 to 0.5 in x and z, so this point lies on its near face (z = -0.5)
  // and the next on its right face (x = 0.5). Both are moved towards the edge the two faces share.
  const glm::vec4 sunlit = AtWorld({0.1f, 0.5f, -0.5f});
  const glm::vec4 turnedAway = AtWorld({0.5f, 0.5f, -0.1f});
  ExpectHue(turnedAway, kRed, 0.05f, "side turned from the sun");
  // Half of the designed 0.9 is 0.45, so red between 0.42 and 0.48 passes.
  EXPECT_NEAR(turnedAway.r, 0.5f * kRed.r, 0.03f) << "sky light only";
  EXPECT_GT(sunlit.r, turnedAway.r + 0.1f) << "the side towards the sun is lighter";
}

TEST_F(RendererTest, EveryKindOfShapeShowsBigAndSmall) {
  // Small ones are drawn with coarser meshes than big ones: each of those must be there too.
  const Color blue{0.1f, 0.3f, 0.9f, 1};
  struct Case {
    ShapeKind kind;
    float size;
  } cases[] = {{ShapeKind::Box, 1.0f},     {ShapeKind::Cylinder, 1.0f}, {ShapeKind::Sphere, 1.0f},
               {ShapeKind::Capsule, 1.0f}, {ShapeKind::Box, 0.3f},      {ShapeKind::Cylinder, 0.3f},
               {ShapeKind::Sphere, 0.3f},  {ShapeKind::Capsule, 0.3f}};
  // The fixture's red box stands at the origin, between the two rows, and is taken out so that
  // only the blue shapes are tested.
  world.FindByPath("Scene/Box")->SetActive(false);
  std::vector<glm::vec3> centres;
  for (const Case& c : cases) {
    // Big ones in a row in front, small ones in a row behind.
    const int column = static_cast<int>(centres.size() % 4);
    const bool big = c.size >= 1.0f;
    const glm::vec3 size = c.kind == ShapeKind::Capsule ? glm::vec3(c.size * 0.5f, c.size * 1.6f, c.size * 0.5f) : glm::vec3(c.size);
    // Columns 0 to 3 give x from -1.5 to 1.5 for big shapes and -1.05 to 1.05 for small ones. Half
    // the height as y rests each shape on the floor; a big capsule is 1.6 high, so its centre is
    // at 0.8.
    const glm::vec3 centre{(big ? 1.0f : 0.7f) * (static_cast<float>(column) - 1.5f), size.y * 0.5f, big ? -1.0f : 2.0f};
    Add("Shape", c.kind, centre, size, blue);
    centres.push_back(centre);
  }
  Draw();
  // A centre lies inside its shape, but its pixel shows the surface in front of it. centres was
  // filled in the order of cases, so one index serves both.
  for (std::size_t i = 0; i < centres.size(); ++i)
    ExpectHue(AtWorld(centres[i]), blue, 0.08f, (std::string(EnumNames<ShapeKind>::names[static_cast<int>(cases[i].kind)]) +
                                                 (cases[i].size < 1.0f ? ", small" : ", big")).c_str());
}

TEST_F(RendererTest, HiddenShapesAndSeeThroughOnes) {
  Shape& ball = Add("Ball", ShapeKind::Sphere, {-2, 0.5f, 1}, {1, 1, 1}, {0.1f, 0.3f, 0.9f, 1});
  Shape& spot = Add("Spot", ShapeKind::Quad, {2, 0.02f, 0}, {1.5f, 0, 1.5f}, {0.1f, 0.8f, 0.2f, 0.5f});
  Draw();
  ExpectHue(AtWorld({-2, 1.0f, 1}), ball.colour, 0.05f, "ball");
  const glm::vec4 mixed = AtWorld({2, 0.02f, 0});
  // Before any light, half of each colour gives about 0.48 red and 0.81 green. The bare floor has
  // more red than green, and the spot alone only 0.1 red, so this check and the next both pass
  // only if the two are mixed.
  EXPECT_GT(mixed.g, mixed.r) << "half the spot's green over the floor";
  EXPECT_GT(mixed.r, 0.25f) << "and half the floor through it";
  // Two ways to hide are covered: switching off the whole node, and switching off only the shape
  // component.
  ball.GetNode().SetActive(false);
  spot.SetEnabled(false);
  Draw();
  ExpectHue(AtWorld({-2, 0.0f, 1}), kFloor, 0.03f, "the floor where the ball was");
  ExpectHue(AtWorld({2, 0.02f, 0}), kFloor, 0.03f, "the floor where the spot was");
}

TEST_F(RendererTest, ParticlesShow) {
  Node& n = world.CreateNode("Puff", &root);
  n.SetPosition({-1.2f, 0.8f, 0});
  auto& e = n.AddComponent<ParticleEffect>();
  // With no steady emission, the single burst at time 0 is the only source. Zero speed keeps its
  // particle at the node, where the test samples, and equal start and end colours make its age
  // irrelevant.
  e.emissionRate = {0, 0};
  e.startSpeed = {0, 0};
  e.startSize = {0.8f, 0.8f};
  e.startColour = e.endColour = {0.1f, 0.9f, 0.9f, 1.0f};
  e.bursts = {{0.0f, 1}};
  Draw();
  ExpectHue(AtWorld({-1.2f, 0.8f, 0}), e.startColour, 0.08f, "particle");
}

TEST_F(RendererTest, InterfaceSitsOnTheScreenAndWorldLabelsOverTheirNode) {
  Node& hud = world.CreateNode("Hud", &root);
  // The 270 x 480 target is half the reference size, so one canvas unit is half a pixel.
  hud.AddComponent<UiCanvas>().referenceSize = {540, 960};  // drawn at half size here
  Node& bar = world.CreateNode("Bar", &hud);
  auto& rect = bar.AddComponent<UiRect>();
  // Anchored to the top edge over the full width and reaching 100 units down, the bar covers
  // screen y from 430 to 480. The samples at 433 and 427 below lie on either side of its lower
  // edge.
  rect.anchorMin = {0, 1};
  rect.anchorMax = {1, 1};
  rect.offsetMin = {0, -100};
  rect.offsetMax = {0, 0};
  bar.AddComponent<Image>().SetColour({0.1f, 0.2f, 0.8f, 1});
  Node& label = world.CreateNode("Cash", &bar);
  auto& text = label.AddComponent<TextLabel>();
  text.SetText("MMMM");
  text.SetColour({1, 1, 0, 1});
  *static_cast<float*>(ComponentTypeOf<TextLabel>().FindField("fontSize")->access(static_cast<Component*>(&text))) = 80;
  // It sits on the bar's node, so the opacity set to zero near the end of the test takes the bar's
  // picture away without disabling anything.
  auto& fade = bar.AddComponent<PanelGroup>();

  Node& price = world.CreateNode("Price", &root);
  price.SetPosition({0, 2.5f, 0});
  price.AddComponent<UiCanvas>().worldSpace = true;
  price.GetComponent<UiCanvas>()->referenceSize = {120, 120};
  auto& tag = world.CreateNode("Tag", &price).AddComponent<Image>();
  tag.SetSprite("circle");
  tag.SetColour({0.0f, 1.0f, 0.0f, 1.0f});
  Draw();

  const Color barColour{0.1f, 0.2f, 0.8f, 1};
  ExpectHue(At({10, kHeight - 10}), barColour, 0.02f, "bar at the top");
  ExpectHue(At({10, kHeight - 47}), barColour, 0.02f, "the bar is 100 units (50 pixels) high");
  EXPECT_GT(HueDistance(At({10, kHeight - 53}), barColour), 0.2f) << "and no higher";
  // Counts along the bar's middle line, at screen y 455. The bar has 0.8 blue and the letters
  // none, so a blue value under 0.3 means a letter's pixel.
  int yellow = 0;
  for (int x = 60; x < 210; ++x)
    if (At({static_cast<float>(x), kHeight - 25.0f}).b < 0.3f) ++yellow;
  EXPECT_GT(yellow, 30) << "the label's letters across the middle of the bar";
  ExpectHue(AtWorld({0, 2.5f, 0}), {0, 1, 0, 1}, 0.02f, "the world label, facing the camera over its node");

  fade.SetOpacity(0.0f);
  Draw();
  EXPECT_GT(HueDistance(At({10, kHeight - 10}), barColour), 0.2f) << "a faded panel shows nothing";
}

// A skin's picture on the choice panel: the sprite's shape, in the colour written after its name.
TEST_F(RendererTest, ASpriteNamesItsShapeAndMayCarryATint) {
  Node& hud = world.CreateNode("Hud", &root);
  hud.AddComponent<UiCanvas>().referenceSize = {540, 960};
  // The expected channels are the pairs of hex digits divided by 255: 2F is 47, and 47 / 255 is
  // about 0.184.
  const std::pair<const char*, Color> pictures[] = {
      {"rounded#2F9E44", {0.184f, 0.62f, 0.267f, 1}},  // tinted
      {"rounded#2f9e4", {1, 1, 1, 1}},                 // not six digits: untinted
      {"circle#1F4FB8", {0.122f, 0.31f, 0.722f, 1}},
  };
  for (int i = 0; i < 3; ++i) {
    Node& node = world.CreateNode("Picture" + std::to_string(i), &hud);
    auto& rect = node.AddComponent<UiRect>();
    rect.anchorMin = rect.anchorMax = {0, 1};
    // Boxes are 150 units wide and start 170 apart: picture 2 spans 360 to 510 units, which is 180
    // to 255 pixels, with its centre at 217.5.
    rect.offsetMin = {20.0f + 170.0f * static_cast<float>(i), -180};
    rect.offsetMax = {170.0f + 170.0f * static_cast<float>(i), -30};
    node.AddComponent<Image>().SetSprite(pictures[i].first);
  }
  Draw();
  for (int i = 0; i < 3; ++i) {  // each box's centre, at half size on this screen
    const glm::vec4 seen = At({47.5f + 85.0f * static_cast<float>(i), kHeight - 52.5f});
    SCOPED_TRACE(pictures[i].first);
    EXPECT_NEAR(seen.r, pictures[i].second.r, 0.02f);
    EXPECT_NEAR(seen.g, pictures[i].second.g, 0.02f);
    EXPECT_NEAR(seen.b, pictures[i].second.b, 0.02f);
  }
  // The circle's box spans x 180 to 255 and 15 to 90 from the top, in pixels.
  EXPECT_GT(HueDistance(At({182.0f, kHeight - 17.0f}), pictures[2].second), 0.05f)
      << "a circle leaves its box's corner empty";
}

TEST_F(RendererTest, ScreenshotsAreWrittenAsPng) {
  Draw();
  // The process id in the name keeps test processes running side by side from writing to the same
  // file.
  const auto file = std::filesystem::temp_directory_path() / ("render-test-" + std::to_string(::getpid()) + ".png");
  std::string error;
  ASSERT_TRUE(WritePng(file.string(), kWidth, kHeight, pixels_, error)) << error;
  int w = 0, h = 0, n = 0;
  // Asking for 4 channels makes the decoder return RGBA whatever the file stores, so its bytes can
  // be compared with pixels_ directly.
  unsigned char* read = stbi_load(file.c_str(), &w, &h, &n, 4);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(w, kWidth);
  EXPECT_EQ(h, kHeight);
  EXPECT_TRUE(std::equal(pixels_.begin(), pixels_.end(), read)) << "the file holds the drawn pixels, top row first";
  stbi_image_free(read);
  std::filesystem::remove(file);
  EXPECT_FALSE(WritePng((std::filesystem::temp_directory_path() / "no-such-dir" / "x.png").string(), kWidth, kHeight,
                        pixels_, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos);
}

}  // namespace
}  // namespace airport::render
