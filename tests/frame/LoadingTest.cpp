// The loaders of the loading scene on a real scene manager: a small game scene file is read and
// checked on the manager's worker while frames of 1/60 s go on.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "game/frame/AsyncManager.h"
#include "game/frame/CameraFollowers.h"
#include "game/frame/LoadingScene.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Image.h"
#include "tests/store/TempDir.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

class LoadingTest : public ::testing::Test {
protected:
  LoadingTest() {
    registry_.Register<FillImage>();
    std::ofstream(temp_.Path() / "game.json") << R"({"nodes": [{"name": "Game", "components": [{"type": "FillImage"}]}]})";
    scenes_ = std::make_unique<SceneManager>(
        world_, registry_, std::vector<SceneManager::SceneFile>{{"GameScene", temp_.Path() / "game.json"}});
    world_.AddSystem(*scenes_, SystemOrder::Scenes);
    world_.SetShared<SceneManager>(scenes_.get());
  }
  ~LoadingTest() override { world_.RemoveSystem(*scenes_); }

  // The loading scene: one node with a bar, registered under the name its loaders unload.
  Node& LoadingNode() {
    Node& node = world_.CreateNode("Loading");
    bar_ = &node.AddComponent<FillImage>();
    bar_->SetFillAmount(0.0f);
    return node;
  }
  void Born(Node& loading) {
    scenes_->AddLoaded("LoadScene", {&loading});
    world_.Spawn(loading);
  }
  // A frame, with a moment for the worker while the game scene is still being read.
  void Frame() {
    world_.RunFrame(kFrame);
    if (!world_.FindByPath("Game")) std::this_thread::sleep_for(std::chrono::microseconds(200));
  }

  testing::TempDir temp_;
  ComponentRegistry registry_;
  World world_;
  std::unique_ptr<SceneManager> scenes_;
  FillImage* bar_ = nullptr;
};

TEST_F(LoadingTest, WithoutCheckpointsTheBarWaitsForTheRealLoadThenFillsAndActivatesPastNinetyFivePercent) {
  Node& loading = LoadingNode();
  auto& loader = loading.AddComponent<LoadingScene>();
  loader.sceneName = "GameScene";
  loader.fillBar = bar_;
  loader.loadingDataList.clear();
  Born(loading);

  // Until the game scene is checked the bar shows the fill level 0 plus its 0.1 ahead.
  Frame();
  int waited = 0;
  while (loader.fillPerc_current == 0.0f && waited++ < 50000) {
    EXPECT_FLOAT_EQ(bar_->FillAmount(), 0.1f);
    Frame();
  }
  ASSERT_GT(loader.fillPerc_current, 0.0f) << "the game scene was never checked";
  EXPECT_NEAR(loader.fillPerc_current, kFrame * 0.3f, 1e-6f) << "it grows at fillSpeed from then on";

  // It takes 0.95 / (0.3 per second) of game time, then the scene comes at the next frame start.
  int frames = 1;
  while (!loader.isFakeDone && frames < 1000) {
    ASSERT_EQ(world_.FindByPath("Game"), nullptr) << "activation is held back until the bar is done";
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames, 191, 1);
  EXPECT_FLOAT_EQ(bar_->FillAmount(), 1.0f);
  Frame();
  EXPECT_NE(world_.FindByPath("Game"), nullptr);
  EXPECT_EQ(world_.FindByPath("Loading"), nullptr) << "the game scene took the loading scene's place";
  EXPECT_TRUE(scenes_->IsLoaded("GameScene"));
  EXPECT_FALSE(scenes_->IsLoaded("LoadScene"));
}

TEST_F(LoadingTest, ACheckpointHoldsTheFillAtItsPercentageUntilItsTime) {
  Node& loading = LoadingNode();
  auto& loader = loading.AddComponent<LoadingScene>();
  loader.sceneName = "GameScene";
  loader.fillBar = bar_;
  loader.fillSpeed = 1.0f;
  loader.loadingDataList = {{0.4f, 0.8f}, {0.6f, 2.0f}};
  Born(loading);
  while (world_.Time() < 0.79) Frame();
  EXPECT_NEAR(loader.fillPerc_current, 0.4f, kFrame) << "stopped at the first checkpoint's percentage";
  while (world_.Time() < 1.5) Frame();
  EXPECT_NEAR(loader.fillPerc_current, 0.6f, kFrame) << "the next checkpoint took over at 0.8 s";
}

TEST_F(LoadingTest, AsyncManagerFillsItsBarInFiveSecondsAndUnloadsTheLoadingSceneAtEightPointThree) {
  Node& loading = LoadingNode();
  auto& manager = loading.AddComponent<AsyncManager>();
  manager.slider = bar_;
  manager._animationCurveProgress = Curve({{0.0f, 1.0f}, {1.0f, 1.0f}});
  Born(loading);

  double barFull = -1.0, unloaded = -1.0;
  while (world_.Time() < 10.0 && unloaded < 0.0) {
    world_.RunFrame(kFrame);
    if (barFull < 0.0 && bar_->FillAmount() >= 1.0f) barFull = world_.Time();
    if (!world_.FindByPath("Loading")) unloaded = world_.Time();
  }
  EXPECT_NEAR(barFull, 0.3 + 5.0, 1.5 * kFrame);
  EXPECT_NEAR(unloaded, 8.3, 1.5 * kFrame);

  // However long the game scene took, it joins once read.
  for (int i = 0; i < 50000 && !world_.FindByPath("Game"); ++i) Frame();
  EXPECT_NE(world_.FindByPath("Game"), nullptr);
}

// The shared assets, loaded before any scene, stay while the game scene takes the place of every
// other, and the game scene's references, checked on the worker and built on the frame thread, name
// them. With the frames waiting for the worker, the load is checked by the frame after the request.
TEST_F(LoadingTest, TheAssetsStayThroughTheHandOverAndTheGameSceneNamesThem) {
  registry_.Register<CameraFollowTarget>();
  std::ofstream(temp_.Path() / "assets.json") << R"({"nodes": [{"name": "Assets", "children": [{"name": "Mark"}]}]})";
  std::ofstream(temp_.Path() / "game.json")
      << R"({"nodes": [{"name": "Game", "components": [{"type": "CameraFollowTarget", "fields": {"target": "Assets/Mark"}}]}]})";
  ASSERT_EQ(scenes_->LoadAssets(temp_.Path() / "assets.json"), "");
  SpawnScene(world_, scenes_->Assets().scene);
  const Node* assets = world_.FindByPath("Assets");
  Born(LoadingNode());
  scenes_->SetWaitForWorkers(true);

  SceneLoadOperation& load = scenes_->LoadSceneAsync("GameScene", LoadSceneMode::Single);
  load.SetAllowSceneActivation(false);
  world_.RunFrame(kFrame);
  EXPECT_FLOAT_EQ(load.Progress(), 0.9f);
  load.SetAllowSceneActivation(true);
  world_.RunFrame(kFrame);  // built at its start; the loading scene goes at its end
  ASSERT_TRUE(load.IsDone());
  EXPECT_EQ(load.Error(), "");
  EXPECT_EQ(world_.FindByPath("Loading"), nullptr);
  EXPECT_EQ(world_.FindByPath("Assets"), assets) << "kept, not loaded again";
  EXPECT_EQ(world_.FindByPath("Game")->GetComponent<CameraFollowTarget>()->target, world_.FindByPath("Assets/Mark"));
}

TEST(CameraFollowTarget, StandsAtTheTargetMinusTheOffsetAfterTheUpdates) {
  World world;
  Node& target = world.CreateNode("Target");
  target.SetPosition({3.0f, 0.0f, 4.0f});
  Node& follower = world.CreateNode("Follower");
  auto& follow = follower.AddComponent<CameraFollowTarget>();
  follow.target = &target;
  follow.offset = {0.0f, -10.0f, 5.0f};
  world.Spawn(target);
  world.Spawn(follower);
  world.RunFrame(kFrame);
  const glm::vec3 at = follower.Position();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.y, 10.0f) << "10 above";
  EXPECT_FLOAT_EQ(at.z, -1.0f) << "5 behind along z";
}

TEST(CameraFacingBillboard, TurnsLikeTheMainCamera) {
  World world;
  MainCamera screen(world, {540.0f, 960.0f});
  Node& cameraNode = world.CreateNode("Camera");
  cameraNode.SetEulerAngles({60.0f, 30.0f, 0.0f});
  cameraNode.AddComponent<Camera>().isMain = true;
  Node& sign = world.CreateNode("Sign");
  sign.SetPosition({5.0f, 1.0f, 2.0f});
  sign.AddComponent<CameraFacingBillboard>();
  world.Spawn(cameraNode);
  world.Spawn(sign);
  world.RunFrame(kFrame);
  const glm::vec3 forward = sign.Forward(), up = sign.Up();
  EXPECT_NEAR(glm::dot(forward, cameraNode.Forward()), 1.0f, 1e-4f);
  EXPECT_NEAR(glm::dot(up, cameraNode.Up()), 1.0f, 1e-4f);
}

}  // namespace
}  // namespace airport
