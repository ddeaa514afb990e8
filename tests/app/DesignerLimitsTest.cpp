// Designer numbers past which the game would freeze, stall for good or run into infinities are
// refused by the components' data checks, with the loader's usual line.
#include <gtest/gtest.h>

#include <string>

#include "app/ComponentTypes.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace airport {
namespace {

// Feeds scenes with out-of-range designer values to the scene loader and compares its error text
// word for word. A table row gives the component JSON for one node, partly built by the small
// string helpers, and SceneWith wraps it in a scene with the nodes that JSON may refer to. The
// test first loads a scene with an ordinary value, then loads the rows one by one, each into its
// own World but with one shared registry. A row passes when the expected line comes back and the
// world has no root nodes.
struct LimitCase {
  const char* what;
  // Must be a whole JSON array, brackets included, because SceneWith pastes it in unescaped.
  std::string components;  // of the node "N", beside a camera "Cam" and a stack "Pile" to refer to
  // Compared for equality, so it carries the file name, the bounds and the number as the loader
  // prints it: 1e6 in the JSON is expected back as 1000000, and 1e-9 as 1e-09.
  std::string message;
};

std::string SceneWith(const std::string& components) {
  return R"({"nodes": [
    {"name": "Cam", "components": [{"type": "Camera"}]},
    {"name": "Pile", "components": [{"type": "StackingManager"}]},
    {"name": "N", "components": )" + components + "}]}";
}

// A bare object without brackets, so that Player can put it first in its own array.
const std::string kJoystick = R"({"type": "TouchInputManager", "fields": {"m_Camera": "Cam#Camera"}})";
// The speed is pasted as an unquoted JSON number, so "-5" becomes the number -5. The mover's
// references point back at N itself, which is why the joystick and the Body are in the same array.
std::string Player(const std::string& moveSpeed) {
  return "[" + kJoystick + R"(, {"type": "Body"}, {"type": "PlayerMover", "fields": {"touchInputManager": "N#TouchInputManager",
      "rotateBody": "N", "rb": "N#Body", "m_Camera": "Cam#Camera", "moveSpeed": )" + moveSpeed + "}}]";
}
// Takes one or more "name": value pairs without braces. The fixed part ends in a comma, so an
// empty string would leave invalid JSON.
std::string Grid(const std::string& fields) {
  return R"([{"type": "StackingLayout_3DGrid", "fields": {"m_StackingManager": "Pile#StackingManager", "stackTf": "Pile", )" +
         fields + "}}]";
}
std::string CashLayout(const std::string& durations) {
  return R"([{"type": "StackingLayout_Cash", "fields": {"m_StackingManager": "Pile#StackingManager", "stackTf": "Pile",
      "RandomFloatList": )" + durations + "}}]";
}

TEST(DesignerLimits, ValuesThatWouldStopTheGameAreRefusedWithTheLoadersLine) {
  // 1e38 still fits in a float, whose largest value is about 3.4e38, but its square does not. In
  // the 65536 by 65536 grid both fields break the limit, yet only _colCount is expected in the
  // message; the product is 2^32, past a 32-bit int.
  const LimitCase cases[] = {
      {"a walker at 1e38 m/s", R"([{"type": "NavAgent", "fields": {"speed": 1e38}}])",
       "t.json: N: NavAgent.speed: must lie in 0..1000, found 1e+38"},
      {"the player at 1e38 m/s", Player("1e38"), "t.json: N: PlayerMover.moveSpeed: must lie in 0..1000, found 1e+38"},
      {"the player walking backwards", Player("-5"), "t.json: N: PlayerMover.moveSpeed: must lie in 0..1000, found -5"},
      {"a negative capacity", R"([{"type": "StackingManager", "fields": {"_capacity": -1}}])",
       "t.json: N: StackingManager._capacity: must lie in 0..1000000, found -1"},
      {"a joystick radius of almost nothing",
       R"([{"type": "TouchInputManager", "fields": {"m_Camera": "Cam#Camera", "radius": 1e-30}}])",
       "t.json: N: TouchInputManager.radius: must lie in 0.001..1, found 1e-30"},
      {"a joystick that never deflects fully",
       R"([{"type": "TouchInputManager", "fields": {"m_Camera": "Cam#Camera", "radius": 1e6}}])",
       "t.json: N: TouchInputManager.radius: must lie in 0.001..1, found 1000000"},
      {"a game speed of 1e38", R"([{"type": "UIManager", "fields": {"TimeScaleMultipliers": [2, 1e38]}}])",
       "t.json: N: UIManager.TimeScaleMultipliers: must lie in 0.001..100, found 1e+38"},
      {"a game speed that stands still", R"([{"type": "UIManager", "fields": {"TimeScaleMultipliers": [1e-9]}}])",
       "t.json: N: UIManager.TimeScaleMultipliers: must lie in 0.001..100, found 1e-09"},
      {"a grid layer of more cells than an int counts", Grid(R"("_colCount": 65536, "_rowCount": 65536)"),
       "t.json: N: StackingLayout_3DGrid._colCount: must lie in 1..1000, found 65536"},
      {"grid cells of 1e38 m", Grid(R"("_cellSize": [1, 1e38, 1])"),
       "t.json: N: StackingLayout_3DGrid._cellSize: must lie in -1000..1000, found 1e+38"},
      {"a cash flight of a billion seconds", CashLayout("[0.5, 1e9]"),
       "t.json: N: StackingLayout_Cash.RandomFloatList: must lie in 0..3600, found 1e+09"},
      {"an item 1e38 m tall", R"([{"type": "Stackable", "fields": {"Height": 1e38}}])",
       "t.json: N: Stackable.Height: must lie in 0..1000, found 1e+38"},
      {"an item worth 1e38", R"([{"type": "Stackable", "fields": {"Value": 1e38}}])",
       "t.json: N: Stackable.Value: must lie in 0..1000000, found 1e+38"},
      {"an item that costs cash to pick up", R"([{"type": "Stackable", "fields": {"Value": -5}}])",
       "t.json: N: Stackable.Value: must lie in 0..1000000, found -5"},
      {"an effect letting out 1e38 particles a second",
       R"([{"type": "ParticleEffect", "fields": {"emissionRate": {"min": 1, "max": 1e38}}}])",
       "t.json: N: ParticleEffect.emissionRate.max: must lie in 0..10000, found 1e+38"},
      {"an effect run 1e38 times too fast", R"([{"type": "ParticleEffect", "fields": {"simulationSpeed": 1e38}}])",
       "t.json: N: ParticleEffect.simulationSpeed: must lie in 0..10, found 1e+38"},
      {"a burst of two billion", R"([{"type": "ParticleEffect", "fields": {"bursts": [{"time": 0, "count": 2000000000}]}}])",
       "t.json: N: ParticleEffect.bursts.count: must lie in 0..100, found 2000000000"},
      {"an effect cycle of a billion seconds", R"([{"type": "ParticleEffect", "fields": {"duration": 1e9}}])",
       "t.json: N: ParticleEffect.duration: must be above 0 and at most 3600, found 1e+09"},
      {"a clip of a billion seconds", R"([{"type": "ClipPlayer", "fields": {"clips": [{"name": "A", "length": 1e9}]}}])",
       "t.json: N: ClipPlayer.clips[0].length: must be above 0 and at most 3600, found 1e+09"},
      {"a camera blend of a billion seconds", R"([{"type": "CameraBrain", "fields": {"blendTime": 1e9}}])",
       "t.json: N: CameraBrain.blendTime: must lie in 0..3600, found 1e+09"},
      {"a camera 1e38 m off its target", R"([{"type": "VirtualCamera", "fields": {"followOffset": [0, 1e38, 0]}}])",
       "t.json: N: VirtualCamera.followOffset: must lie in -1000..1000, found 1e+38"},
  };
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  {
    World world;
    // Shows that the shared nodes and Player's JSON load without error, so the refused speeds
    // below differ from it only in the number. A failure here ends the test before the table runs.
    ASSERT_EQ(LoadScene(world, registry, SceneWith(Player("5")), "t.json").error, "") << "the scenes are sound otherwise";
  }
  for (const LimitCase& c : cases) {
    // A new world for each row, so the root check sees only what this load left behind.
    World world;
    EXPECT_EQ(LoadScene(world, registry, SceneWith(c.components), "t.json").error, c.message) << c.what;
    // Cam and Pile must be gone too: one bad field refuses the whole scene, not just its node.
    EXPECT_TRUE(world.Roots().empty()) << c.what;
  }
}

}  // namespace
}  // namespace airport
