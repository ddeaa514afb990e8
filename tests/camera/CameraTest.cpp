// The main camera and the conversions between world, screen and viewport points.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"

namespace airport {
namespace {

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

class CameraTest : public ::testing::Test {
protected:
  CameraTest() { world.Log().Attach(log); }
  Camera& AddCamera(const std::string& name, glm::vec3 position, glm::vec3 euler, bool isMain = true) {
    Node& node = world.CreateNode(name);
    node.SetPosition(position);
    node.SetEulerAngles(euler);
    Camera& camera = node.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    camera.isMain = isMain;
    world.Spawn(node);
    return camera;
  }
  RecordingLogSink log;
  World world;
  MainCamera main{world, {540.0f, 960.0f}};
};

// A camera at the origin looking along +z sees a point 10 ahead in the middle of the screen, and
// the edges of its view at the edges of the screen.
TEST_F(CameraTest, ProjectsWorldPointsOntoTheScreen) {
  const Camera& camera = AddCamera("Camera", {0, 0, 0}, {0, 0, 0});
  const float up = 10.0f * std::tan(glm::radians(30.0f));
  const float right = up * 540.0f / 960.0f;
  struct Case {
    const char* name;
    glm::vec3 world, screen;
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, {270, 480, 10}},
      {"top edge", {0, up, 10}, {270, 960, 10}},
      {"bottom left corner", {-right, -up, 10}, {0, 0, 10}},
      {"half way to the right edge", {right / 2, 0, 10}, {405, 480, 10}},
      {"twice as far", {right, 0, 20}, {405, 480, 20}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera.WorldToScreenPoint(c.world), c.screen, 1e-3f, c.name);
    ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world, 1e-4f, c.name);
  }
}

TEST_F(CameraTest, ScreenAndViewportPointsAreFractionsOfTheScreenSize) {
  const Camera& camera = AddCamera("Camera", {0, 0, 0}, {0, 0, 0});
  ExpectNear(camera.ScreenToViewportPoint({54, 96, 3}), {0.1f, 0.1f, 3}, 1e-6f, "to viewport");
  ExpectNear(camera.ViewportToScreenPoint({0.5f, 0.25f, 7}), {270, 240, 7}, 1e-4f, "to screen");
  // The same drag in pixels is longer in viewport units along the shorter side.
  const glm::vec3 across = camera.ScreenToViewportPoint({100, 0, 0}), along = camera.ScreenToViewportPoint({0, 100, 0});
  EXPECT_GT(across.x, along.y);
  main.SetScreenSize({1080, 1920});
  ExpectNear(camera.ScreenToViewportPoint({54, 96, 0}), {0.05f, 0.05f, 0}, 1e-6f, "after a resize");
  EXPECT_FLOAT_EQ(camera.Aspect(), 1080.0f / 1920.0f);
  main.SetScreenSize({0, 0});  // no screen to speak of: no division by zero either
  EXPECT_TRUE(std::isfinite(camera.ScreenToViewportPoint({10, 10, 0}).x));
}

// A camera above and behind, looking down: points go to the screen and back unchanged, and the
// ray through a point's screen position passes through the point.
TEST_F(CameraTest, ConvertsBackAndForthFromATurnedCamera) {
  const Camera& camera = AddCamera("Camera", {3, 12, -8}, {55, 20, 0});
  for (const glm::vec3 point : {glm::vec3(0, 0, 0), glm::vec3(4, 0, 2), glm::vec3(-2, 1, 6)}) {
    const glm::vec3 screen = camera.WorldToScreenPoint(point);
    EXPECT_GT(screen.z, 0.0f);
    ExpectNear(camera.ScreenToWorldPoint(screen), point, 1e-3f, "round trip");
    const glm::vec3 viewport = camera.WorldToViewportPoint(point);
    ExpectNear(camera.ViewportToWorldPoint(viewport), point, 1e-3f, "viewport round trip");

    const Ray ray = camera.ScreenPointToRay(glm::vec2(screen));
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(ray.origin - camera.Position(), camera.Forward()), camera.nearClipPlane, 1e-4f);
    const glm::vec3 closest = ray.GetPoint(glm::dot(point - ray.origin, ray.direction));
    EXPECT_LT(glm::distance(closest, point), 1e-3f);
  }
  ExpectNear(camera.ScreenPointToRay({270, 480}).direction, camera.Forward(), 1e-5f, "centre ray");
}

TEST_F(CameraTest, TheMainCameraIsTheEnabledOneMarkedMain) {
  EXPECT_EQ(main.Get(), nullptr);
  Camera& ui = AddCamera("UICamera", {0, 0, 0}, {0, 0, 0}, false);
  EXPECT_EQ(main.Get(), nullptr);
  Camera& game = AddCamera("GameCamera", {0, 10, 0}, {90, 0, 0});
  EXPECT_EQ(main.Get(), &game);
  EXPECT_EQ(world.Shared<MainCamera>(), &main);
  game.SetEnabled(false);
  EXPECT_EQ(main.Get(), nullptr);
  game.SetEnabled(true);
  EXPECT_EQ(main.Get(), &game);
  ui.SetEnabled(false);
  EXPECT_EQ(main.Get(), &game);
  EXPECT_TRUE(log.lines.empty());

  Camera& second = AddCamera("SecondCamera", {0, 0, 0}, {0, 0, 0});
  EXPECT_EQ(main.Get(), &second);
  EXPECT_EQ(log.lines, std::vector<std::string>{"Camera on 'SecondCamera': 'GameCamera' is the main camera already; "
                                                "this one takes its place"});
}

}  // namespace
}  // namespace airport
