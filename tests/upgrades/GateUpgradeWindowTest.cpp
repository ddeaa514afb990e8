// The choice panel in the window, on a virtual display of its own: the mouse starts the upgrade,
// the panel shows each skin's picture in its colour, and the mouse previews and takes a skin.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <glm/geometric.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/WindowApp.h"
#include "game/gates/Room.h"
#include "game/upgrades/SkinManager.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"
#include "platform/render/UiLayout.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/upgrades/SceneFragment.h"

namespace airport::testing {
namespace {

// Drives the game through its window for one gate upgrade. The fixture writes a joined scene into
// a temporary directory, Open starts a session on it and then the window on the session, and Run
// steps whole frames. BoxOf lays the interface out afresh, and the pixels it returns serve both
// for aiming the mouse and for sampling the screenshot. Open has to come first, since the helpers
// reach the world and the window through pointers that are empty until then.
const std::string kHud = "Airport/Game/Hud";
const std::string kPanel = kHud + "/Gate1Upgrade/Panel";

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  static Picture Read(const std::string& file) {
    Picture p;
    int channels = 0;
    // The last argument asks stb_image for four channels whatever the file holds, so a pixel is
    // four bytes and the copy is width * height * 4 long.
    if (unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4)) {
      p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
      stbi_image_free(data);
    }
    return p;
  }
  // At a screen point, origin bottom left.
  glm::vec3 At(glm::vec2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    // Picture rows run from the top while screen points count from the bottom. In a picture 100
    // high, y 0 reads row 99 and y 99 reads row 0; y 100 would give row -1 and is clamped to row
    // 0.
    const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
};

class GateUpgradeWindow : public ::testing::Test {
protected:
  GateUpgradeWindow() {
    RegisterComponentTypes(registry);
    options.scene = temp.Path() / "gate-upgrade.json";
    options.saveDir = temp.Path() / "save";
    WriteFileBytes(options.scene, JoinedScene(AIRPORT_UPGRADE_FIXTURES "/gate-upgrade-base.json",
                                              AIRPORT_FRAGMENTS "/gate-upgrade.json"));
  }
  void Open() {
    session = std::make_unique<GameSession>(options, registry);
    ASSERT_EQ(session->Start(), "");
    // The window is built on a session that has already started.
    app = std::make_unique<WindowApp>(*session);
    std::string error;
    ASSERT_TRUE(app->Open(false, error)) << error;
  }
  void Run(double seconds) {
    // The half rounds to the nearest whole frame at 60 to the second: 0.2 s gives 12.5, cut to 12,
    // and 1/60 s gives one frame.
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) ASSERT_EQ(session->RunFrame(), "");
  }
  World& GetWorld() const { return session->GetWorld(); }
  Node& At(const std::string& path) const { return *GetWorld().FindByPath(path); }

  // Where an interface node is drawn now, in pixels from the bottom left; none while it is hidden.
  std::optional<UiBox> BoxOf(const std::string& path) const {
    const Node& canvasNode = At(kHud);
    const UiCanvas& canvas = *canvasNode.GetComponent<UiCanvas>();
    const glm::vec2 screen = session->Screen().ScreenSize();
    const Node* target = &At(path);
    std::optional<UiBox> found;
    ui_layout::Walk(canvasNode, UiBox{{0, 0}, screen}, ui_layout::ScreenScale(canvas, screen), 1.0f,
                    [&](const Node& node, const UiBox& box, float, float) {
                      // Nodes are matched by address, so an equal name elsewhere in the tree
                      // cannot be taken for the target. If the walk never reaches it, the result
                      // stays empty.
                      if (&node == target) found = box;
                    });
    return found;
  }
  // A press and release of the mouse on the node's middle.
  void Click(const std::string& path) {
    const std::optional<UiBox> box = BoxOf(path);
    ASSERT_TRUE(box) << path << " is not on the screen";
    const glm::vec2 middle = (box->min + box->max) * 0.5f;
    app->PointerPressed(middle);
    // A frame runs after the press and another after the release, so the two fall in different
    // frames.
    Run(1.0 / 60.0);
    app->PointerReleased(middle);
    Run(1.0 / 60.0);
  }

  // Members are destroyed last to first: the window goes before the session it was built on, and
  // the directory goes after everything else.
  TempDir temp;
  ComponentRegistry registry;
  Options options;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<WindowApp> app;
};

// A colour of the form "#RRGGBB".
glm::vec3 Hex(const std::string& sprite) {
  // Text before the '#' is skipped. "#FF8000" reads as 255, 128, 0 and returns about (1, 0.5, 0).
  const std::string hex = sprite.substr(sprite.find('#') + 1);
  return glm::vec3(std::stoi(hex.substr(0, 2), nullptr, 16), std::stoi(hex.substr(2, 2), nullptr, 16),
                   std::stoi(hex.substr(4, 2), nullptr, 16)) /
         255.0f;
}

TEST_F(GateUpgradeWindow, TheMouseOpensTheChoiceSeesBothPicturesAndTakesSkinB) {
  Open();
  Run(0.2);
  EXPECT_FALSE(BoxOf(kPanel)) << "no panel before the upgrade";
  Click(kHud + "/UpgradeGate1Button");
  Run(0.6);

  const std::string file = (temp.Path() / "choice.png").string();
  std::string error;
  ASSERT_TRUE(app->Screenshot(file, 0.1, options.dt, error)) << error;
  const Picture picture = Picture::Read(file);
  const auto& lounge = *At("Airport/Gate1/Upgrade/Level1/Lounge").GetComponent<SkinManager>();
  const auto& garden = *At("Airport/Gate1/Upgrade/Level1/Garden").GetComponent<SkinManager>();
  for (const auto& [path, skin] : {std::pair{kPanel + "/ChoiceA/Picture", &lounge}, std::pair{kPanel + "/ChoiceB/Picture", &garden}}) {
    const std::optional<UiBox> box = BoxOf(path);
    ASSERT_TRUE(box) << path;
    const glm::vec3 seen = picture.At((box->min + box->max) * 0.5f);
    // The distance is taken on channels from 0 to 1, so 0.03 lets a single channel be off by about
    // 7 of 255.
    EXPECT_LT(glm::distance(seen, Hex(skin->m_SkinSourceData.SkinSprite)), 0.03f)
        << path << ": seen (" << seen.r << ", " << seen.g << ", " << seen.b << ")";
  }

  Click(kPanel + "/ChoiceB/Preview");
  // A preview already swaps which skin's node is active, before anything is taken.
  EXPECT_TRUE(At("Airport/Gate1/Upgrade/Level1/Garden").ActiveInHierarchy());
  EXPECT_FALSE(At("Airport/Gate1/Upgrade/Level1/Lounge").ActiveInHierarchy());
  Click(kPanel + "/ChoiceB/Take");
  Run(0.2);
  EXPECT_FALSE(BoxOf(kPanel)) << "the panel has closed";
  EXPECT_EQ(At("Airport/Gate1").GetComponent<Room>()->CurrentSkin(), &garden);
  // The default of -1 tells a key that was never written from a stored value.
  EXPECT_EQ(GetWorld().Shared<Store>()->GetInt("Skin_Gate1Garden", -1), 1);
}

}  // namespace
}  // namespace airport::testing
