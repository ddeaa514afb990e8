// The game in its window, on a virtual display of its own (with-display): the airport scene as the
// player sees it, the mouse as the finger, and the command line of the window.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <glm/geometric.hpp>

#include <sqlite3.h>

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "app/SaveNotice.h"
#include "app/WindowApp.h"
#include "game/frame/ResourceDataScriptable.h"
#include "game/gates/Room.h"
#include "game/stacking/Stackable.h"
#include "game/stacking/StackingManager.h"
#include "game/toilets/WCRoomService.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/camera/Camera.h"
#include "platform/camera/MainCamera.h"
#include "platform/core/World.h"
#include "platform/store/DataFolder.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"
#include "tests/store/WriteLock.h"

extern char** environ;

namespace airport {
namespace {

namespace fs = std::filesystem;

// The designed colours that must be seen (scenes/airport.json).
const glm::vec3 kPlayerColour{1.0f, 0.45f, 0.05f};
const glm::vec3 kFloorColour{0.88f, 0.86f, 0.80f};
const glm::vec3 kStarColour{0.98f, 0.76f, 0.15f};
const glm::vec3 kDirtColour{0.42f, 0.27f, 0.12f};
const glm::vec3 kPanelColour{0.36f, 0.23f, 0.10f};  // a dirty spot's panel
const glm::vec3 kDeskBarColour{0.3f, 0.8f, 1.0f};
const glm::vec3 kNoPaperColour{0.86f, 0.18f, 0.16f};  // a dry stall's sign and the tape on its door
const glm::vec3 kDropColour{0.98f, 0.82f, 0.2f};      // the mark where its paper goes
const glm::vec3 kWCLineColour{0.2f, 0.6f, 0.7f};      // the places of a WC room's line

struct Picture {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;

  static Picture Read(const fs::path& file) {
    Picture p;
    int channels = 0;
    if (unsigned char* data = stbi_load(file.c_str(), &p.width, &p.height, &channels, 4)) {
      p.rgba.assign(data, data + static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4);
      stbi_image_free(data);
    }
    return p;
  }
  // At a screen point (origin bottom left, as the cameras give them).
  glm::vec3 At(glm::vec2 screen) const {
    const int x = std::clamp(static_cast<int>(screen.x), 0, width - 1);
    const int y = std::clamp(height - 1 - static_cast<int>(screen.y), 0, height - 1);
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    return glm::vec3(rgba[i], rgba[i + 1], rgba[i + 2]) / 255.0f;
  }
  std::size_t DistinctColours() const {
    std::set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < rgba.size(); i += 4)
      seen.insert(rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
    return seen.size();
  }
};

float Brightness(glm::vec3 c) { return c.r + c.g + c.b; }

// Light and shade scale a colour; the hue stays. Colours compared at the same brightness.
float HueDistance(glm::vec3 seen, glm::vec3 designed) {
  return glm::distance(seen / (seen.r + seen.g + seen.b + 1e-4f), designed / (designed.r + designed.g + designed.b));
}

// The airport scene in a hidden window, with progress of its own.
class WindowTest : public ::testing::Test {
protected:
  WindowTest() {
    RegisterComponentTypes(registry);
    options.saveDir = temp.Path() / "save";
  }
  void Open() {
    session = std::make_unique<GameSession>(options, registry);
    ASSERT_EQ(session->Start(), "");
    // The start-of-run view of a spot to buy would take the camera and the player away from what
    // these tests look at.
    session->GetWorld().FindByPath("Airport/Unlockers/Notifier")->SetActive(false);
    app = std::make_unique<WindowApp>(*session);
    std::string error;
    ASSERT_TRUE(app->Open(false, error)) << error;
  }
  void Run(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60.0 + 0.5); ++i) ASSERT_EQ(session->RunFrame(), "");
  }
  Node& Player() const { return *session->GetWorld().FindByPath("Airport/Player"); }
  glm::vec2 OnScreen(glm::vec3 world) const { return glm::vec2(session->Screen().Get()->WorldToScreenPoint(world)); }
  // Pixels of a metre seen face on at a world point: the size a world canvas shows at there.
  float OnScreenPerMetre(glm::vec3 world) const {
    return glm::distance(OnScreen(world), OnScreen(world + session->Screen().Get()->GetNode().Right()));
  }

  testing::TempDir temp;
  ComponentRegistry registry;
  Options options;
  std::unique_ptr<GameSession> session;
  std::unique_ptr<WindowApp> app;
};

TEST_F(WindowTest, TheScreenshotShowsTheAirportAsDesigned) {
  Open();
  const fs::path file = temp.Path() / "airport.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 0.5, options.dt, error)) << error;
  const Picture picture = Picture::Read(file);
  ASSERT_EQ(picture.width, 540);
  ASSERT_EQ(picture.height, 960);
  EXPECT_GT(picture.DistinctColours(), 200u) << "a scene, not a blank";

  const glm::vec3 player = Player().Position();
  const glm::vec3 torso = picture.At(OnScreen(player + glm::vec3(0, 1.1f, 0)));
  EXPECT_LT(HueDistance(torso, kPlayerColour), 0.06f) << "the player's own colour on the player";
  const glm::vec3 floor = picture.At(OnScreen(player + glm::vec3(2.5f, 0, -1.5f)));
  EXPECT_LT(HueDistance(floor, kFloorColour), 0.03f) << "the floor beside the player";
  EXPECT_GT(floor.r, 0.6f) << "a pale floor";
  EXPECT_LT(Brightness(picture.At({30, 960 - 30})), 0.4f * Brightness(floor)) << "the dark cash panel at the top left";
}

// Between the cash and the speed button: the star level on its gold star and the bar filled to
// the stars won over the next threshold (8 of 12 at level 2).
TEST_F(WindowTest, TheTopBarShowsTheStarLevelAndItsBar) {
  {
    DebugLog quiet;
    Store saved = Store::OpenFile(DataFolder(options.saveDir).ProgressFile(), quiet);
    saved.SetInt("XPResource_Main", 8);
    saved.SetInt("CurrentMaxXP_MaxXP", 1);
    saved.SetInt("XPLevel_LevelXP", 1);
    ASSERT_TRUE(saved.Flush());
  }
  Open();
  const fs::path file = temp.Path() / "stars.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 1.0, options.dt, error)) << error;
  const Picture picture = Picture::Read(file);
  const World& world = session->GetWorld();
  EXPECT_EQ(world.FindByPath("Airport/Game/Hud/StarPanel/Icon/Level")->GetComponent<TextLabel>()->Text(), "2");
  EXPECT_EQ(world.FindByPath("Airport/Game/Hud/StarPanel/Threshold")->GetComponent<TextLabel>()->Text(), "/12");
  EXPECT_LT(HueDistance(picture.At({246, 908}), kStarColour), 0.03f) << "the star";
  EXPECT_LT(HueDistance(picture.At({300, 894}), kStarColour), 0.03f) << "the filled part of the bar";
  EXPECT_LT(HueDistance(picture.At({350, 894}), kStarColour), 0.03f) << "two thirds along";
  EXPECT_LT(Brightness(picture.At({378, 894})), 1.0f) << "the rest of the bar is empty";
}

// A skin taken on gate 1's panel: once the view is back on the player, its stars fly drawn over the
// hall into the star counter's icon in the top bar, where each one counts.
TEST_F(WindowTest, TheStarsOfASkinTakenFlyIntoTheStarCounter) {
  Open();
  World& world = session->GetWorld();
  auto press = [&](const char* button) { world.FindByPath(button)->GetComponent<Button>()->Click(); };
  Run(0.1);
  // The last payment step on gate 1's upgrade spot starts the upgrade.
  world.FindByPath("Airport/Unlockers/Gate1Upgrade")->GetComponent<PlaceUnlocker>()->PayForUnlocking(500.0f);
  Run(0.6);  // the panel is up
  press("Airport/Game/Hud/Gate1Upgrade/Panel/ChoiceB/Take");
  const fs::path file = temp.Path() / "stars.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 1.0, options.dt, error)) << error;  // the view has blended back
  const Picture picture = Picture::Read(file);
  const glm::vec2 icon{264, 908};  // the star counter's icon
  EXPECT_LT(glm::distance(OnScreen(world.FindByPath("Airport/Cameras/PlayerCamera/StarCollect")->Position()), icon), 3.0f)
      << "the stars' target is the icon";
  const glm::vec3 spawn = world.FindByPath("Airport/Cameras/PlayerCamera/StarSpawn")->Position();
  int flying = 0;
  for (const Node* root : world.Roots()) {
    // A star just popped up at the end of the frame was not drawn yet; one under the top bar is hidden.
    if (root->Name() != "Star" || glm::distance(root->Position(), spawn) < 0.9f) continue;
    const glm::vec2 at = OnScreen(root->Position());
    if (at.y > 860.0f) continue;
    ++flying;
    EXPECT_LT(HueDistance(picture.At(at), kStarColour), 0.03f) << "a star at " << at.x << ", " << at.y;
  }
  EXPECT_GE(flying, 1);
  EXPECT_GT(HueDistance(picture.At({30, 300}), kStarColour), 0.1f) << "the hall away from the stars";
  Run(2.0);
  EXPECT_EQ(world.FindByPath("Airport/Game/Hud/StarPanel/Total")->GetComponent<TextLabel>()->Text(), "5");
}

TEST_F(WindowTest, ThePictureHasTheWindowsSize) {
  options.screenSize = {270, 480};
  Open();
  const fs::path file = temp.Path() / "small.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 0.0, options.dt, error)) << error;
  const Picture picture = Picture::Read(file);
  EXPECT_EQ(picture.width, 270);
  EXPECT_EQ(picture.height, 480);
  EXPECT_LT(Brightness(picture.At({15, 480 - 15})), 1.0f) << "the interface scales with the window";
  EXPECT_GT(Brightness(picture.At({15, 480 - 50})), 1.5f) << "and no more";
  EXPECT_FALSE(app->Screenshot((temp.Path() / "missing" / "x.png").string(), 0.0, options.dt, error));
  EXPECT_NE(error.find("cannot write"), std::string::npos) << error;
}

TEST_F(WindowTest, APressAndDragOfTheMouseWalksThePlayer) {
  Open();
  Run(0.2);
  const glm::vec3 start = Player().Position();
  const glm::vec2 centre{270, 480};
  app->PointerPressed(centre);
  Run(0.1);
  for (int step = 1; step <= 10; ++step) {  // drag upwards: away from the camera
    app->PointerMoved(centre + glm::vec2(0, 12.0f * static_cast<float>(step)));
    Run(1.0 / 60.0);
  }
  Run(1.0);
  const glm::vec3 walked = Player().Position() - start;
  EXPECT_GT(walked.z, 2.0f) << "up the screen is up the hall";
  EXPECT_LT(std::abs(walked.x), 0.5f);
  app->PointerReleased(centre + glm::vec2(0, 120));
  Run(0.1);
  const glm::vec3 stopped = Player().Position();
  Run(0.5);
  EXPECT_LT(glm::distance(Player().Position(), stopped), 0.01f) << "letting go stops the player";
}

TEST_F(WindowTest, WalkingOverTheCashPileCollectsItsCash) {
  Open();
  World& world = session->GetWorld();
  // Six notes of 5 on the desk's pile, as passengers pay them.
  StackingManager& pile = *world.FindByPath("Airport/Desk/CashPile")->GetComponent<StackingManager>();
  for (int i = 0; i < 6; ++i)
    pile.AddStackable(*world.Instantiate(*world.FindTemplate("Cash"), pile.GetNode().Position(), glm::quat(1, 0, 0, 0))
                           .GetComponent<Stackable>());
  auto& cash = *world.FindByPath("Assets/Cash")->GetComponent<ResourceDataScriptable>();
  auto& shown = *world.FindByPath("Airport/Game/Hud/CashPanel/Amount")->GetComponent<TextLabel>();
  const float before = cash.Value();
  EXPECT_EQ(shown.Text(), "50") << "a new game starts with 50";
  const glm::vec2 centre{270, 480};
  app->PointerPressed(centre);
  Run(1.0 / 60.0);
  app->PointerMoved(centre + glm::vec2(22, 29));  // up and to the right, towards the pile by the desk
  Run(2.5);
  app->PointerReleased(centre + glm::vec2(22, 29));
  Run(1.0);
  EXPECT_GE(cash.Value(), before + 6 * 5) << "all 6 notes of 5 in the pile";
  EXPECT_NE(shown.Text(), "50") << "the counter shows it";
}

// What waits for the player shows from afar: a landed gate's dirt, the bar of each dirty spot and
// the sign over the gate; and the desk's progress bar over the counter, empty and filling.
TEST_F(WindowTest, ADirtyGateAndTheDesksProgressBarReadAtAGlance) {
  Open();
  World& world = session->GetWorld();
  Run(0.1);
  world.FindByPath("Airport/Gate1")->GetComponent<Room>()->DirtyRoomEvent.Invoke();  // as its plane lands
  Player().SetPosition({-14, 0, 13.5f});
  const fs::path file = temp.Path() / "gate.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 1.5, options.dt, error)) << error;  // the camera has caught up
  Picture picture = Picture::Read(file);
  auto seen = [&](std::string_view path) { return picture.At(OnScreen(world.FindByPath(path)->Position())); };
  const std::string skin = "Airport/Gate1/Upgrade/Level0/Base/";  // the gate's skin before any upgrade
  EXPECT_LT(HueDistance(seen(skin + "Floor/Dirt/Stain0"), kDirtColour), 0.06f) << "the dirt on the floor";
  EXPECT_LT(HueDistance(seen(skin + "Seats/Dirt/Stain0"), kDirtColour), 0.06f) << "the dirt by the seats";
  for (const char* spot : {"Seats", "Floor", "PlaneDoor"}) {
    const Node& panel = *world.FindByPath(skin + spot + "/Panel");
    // A panel of 2 m by 0.76 m: its word in the upper half, its bar in the lower.
    const glm::vec2 centre = OnScreen(panel.Position());
    const float metre = OnScreenPerMetre(panel.Position());
    EXPECT_LT(HueDistance(picture.At(centre + glm::vec2(0.7f, 0.2f) * metre), kPanelColour), 0.06f) << spot << "'s panel";
    EXPECT_LT(Brightness(picture.At(centre - glm::vec2(0, 0.2f) * metre)), 0.6f) << spot << "'s empty bar";
  }
  const glm::vec3 sign = seen("Airport/Gate1/CleanSign");
  EXPECT_GT(sign.r, 0.8f) << "the yellow sign asking for cleaning";
  EXPECT_LT(sign.b, 0.3f);

  Player().SetPosition({2, 0, 3.5f});
  ASSERT_TRUE(app->Screenshot(file.string(), 1.5, options.dt, error)) << error;
  picture = Picture::Read(file);
  auto& bar = *world.FindByPath("Airport/Desk/ProgressBar/Bar")->GetComponent<FillImage>();
  const glm::vec3 barAt = world.FindByPath("Airport/Desk/ProgressBar")->Position();
  const glm::vec2 barCentre = OnScreen(barAt);
  const float barWidth = 2.8f * OnScreenPerMetre(barAt);
  EXPECT_LT(Brightness(picture.At(barCentre)), 0.6f) << "the empty bar's dark track";
  bar.SetFillAmount(0.5f);  // half-way through a check-in
  ASSERT_TRUE(app->Screenshot(file.string(), 0.0, options.dt, error)) << error;
  picture = Picture::Read(file);
  const glm::vec3 filled = picture.At(barCentre - glm::vec2(barWidth * 0.25f, 0));
  EXPECT_LT(HueDistance(filled, kDeskBarColour), 0.06f) << "the filled half";
  EXPECT_LT(Brightness(picture.At(barCentre + glm::vec2(barWidth * 0.25f, 0))), 0.6f) << "the half to come";
}

TEST_F(WindowTest, ADryStallAndAWCRoomsLineReadAtAGlance) {
  Open();
  World& world = session->GetWorld();
  Run(0.1);
  Player().SetPosition({-12, 0, 40.5f});
  const fs::path file = temp.Path() / "wc.png";
  std::string error;
  // The camera has caught up, and the signs of the new, dry stalls are all up (1.2 s apart).
  ASSERT_TRUE(app->Screenshot(file.string(), 2.0, options.dt, error)) << error;
  Picture picture = Picture::Read(file);
  const std::string stall = "Airport/WCLeft/Stalls/Stall1/";
  const glm::vec3 signAt = world.FindByPath(stall + "NoPaper")->Position();
  // Above the board's word, and beside the white square in the middle of the door's tape.
  const glm::vec2 onSign = OnScreen(signAt) + glm::vec2(0, 0.24f) * OnScreenPerMetre(signAt);
  const glm::vec3 tapeAt = world.FindByPath(stall + "Banned")->Position();
  const glm::vec2 onTape = OnScreen(tapeAt) + glm::vec2(0.5f, 0) * OnScreenPerMetre(tapeAt);
  const glm::vec2 onDrop = OnScreen(world.FindByPath(stall + "Zone/Drop")->Position());
  EXPECT_LT(HueDistance(picture.At(onSign), kNoPaperColour), 0.06f) << "the sign over the dry stall";
  EXPECT_LT(HueDistance(picture.At(onTape), kNoPaperColour), 0.06f) << "the tape across its door";
  EXPECT_LT(HueDistance(picture.At(onDrop), kDropColour), 0.06f) << "the mark where its paper goes";
  for (const char* place : {"Place1", "Place3"})
    EXPECT_LT(HueDistance(picture.At(OnScreen(world.FindByPath(std::string("Airport/WCLeft/Queue/") + place)->Position())),
                          kWCLineColour),
              0.06f)
        << "the line's " << place;

  // One roll brought: its signs go at once.
  world.FindByPath("Airport/WCLeft/Stalls/Stall1")->GetComponent<WCRoomService>()->OnChargeWc(3);
  ASSERT_TRUE(app->Screenshot(file.string(), 0.1, options.dt, error)) << error;
  picture = Picture::Read(file);
  EXPECT_GT(HueDistance(picture.At(onSign), kNoPaperColour), 0.1f) << "no sign over a stall in service";
  EXPECT_GT(HueDistance(picture.At(onTape), kNoPaperColour), 0.1f);
  EXPECT_GT(HueDistance(picture.At(onDrop), kDropColour), 0.1f);
}

// --- what became of saving ---


class SaveNoticeTest : public WindowTest {
protected:
  Node& At(std::string_view path) const { return *session->GetWorld().FindByPath(path); }
  const std::string& Shown(std::string_view path) const { return At(path).GetComponent<TextLabel>()->Text(); }
  Picture Screenshot() {
    const fs::path file = temp.Path() / "notice.png";
    std::string error;
    EXPECT_TRUE(app->Screenshot(file.string(), 0.0, options.dt, error)) << error;
    return Picture::Read(file);
  }
  // The middle of the notice's left margin and of the mark's, on the 540 x 960 screen.
  static constexpr glm::vec2 kInNotice{30, 960 - 190};
  static constexpr glm::vec2 kInMark{26, 960 - 110};
};

TEST_F(SaveNoticeTest, ADamagedSaveSetAsideIsToldOverTheGameForAFewSeconds) {
  fs::create_directories(options.saveDir);
  testing::WriteFileBytes(options.saveDir / "progress.sqlite", std::string(4096, 'x'));
  Open();
  Run(0.1);
  ASSERT_TRUE(At("Save Notice/Notice").ActiveSelf());
  EXPECT_EQ(Shown("Save Notice/Notice/Text"), SaveNotice::kMovedAsideText);
  EXPECT_FALSE(At("Save Notice/Mark").ActiveSelf()) << "the fresh save works";
  const Picture picture = Screenshot();
  EXPECT_LT(Brightness(picture.At(kInNotice)), 0.6f) << "the dark notice over the pale hall";

  Run(SaveNotice::kNoticeSeconds);
  EXPECT_FALSE(At("Save Notice/Notice").ActiveSelf());
  EXPECT_GT(Brightness(Screenshot().At(kInNotice)), 1.2f) << "the hall again";
}

TEST_F(SaveNoticeTest, WhileSavingFailsAMarkShowsThatGoesOnceAWriteSucceeds) {
  fs::create_directories(options.saveDir);
  const fs::path file = options.saveDir / "progress.sqlite";
  {
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, "CREATE TABLE progress (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  testing::WriteLock lock(file);
  Open();
  Run(2.0 / 60.0);  // the first frame's save fails; the next frame tells
  ASSERT_TRUE(At("Save Notice/Mark").ActiveSelf());
  EXPECT_TRUE(At("Save Notice/Notice").ActiveSelf());
  EXPECT_EQ(Shown("Save Notice/Notice/Text"), SaveNotice::NoticeText(Saving::Retrying));
  const glm::vec3 mark = Screenshot().At(kInMark);
  EXPECT_GT(mark.r, 0.6f) << "the red mark under the cash counter";
  EXPECT_LT(mark.g, 0.4f);

  Run(SaveNotice::kNoticeSeconds);
  EXPECT_FALSE(At("Save Notice/Notice").ActiveSelf());
  EXPECT_TRUE(At("Save Notice/Mark").ActiveSelf()) << "lasting while saving fails";

  // The tries to save come after growing waits of real time, at most 8 s apart.
  lock.Release();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (At("Save Notice/Mark").ActiveSelf() && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Run(1.0 / 60.0);
  }
  EXPECT_FALSE(At("Save Notice/Mark").ActiveSelf());
  EXPECT_EQ(session->Progress().SavingState(), Saving::Works);
}

TEST_F(WindowTest, TheJoystickShowsWhileTheFingerIsDownAndGoesWhenItLifts) {
  Open();
  Run(0.2);
  const glm::vec2 down{200, 300};
  const auto picture = [&](const char* name) {
    const fs::path file = temp.Path() / name;
    std::string error;
    EXPECT_TRUE(app->Screenshot(file.string(), 0.0, options.dt, error)) << error;
    return Picture::Read(file);
  };
  app->PointerPressed(down);
  Run(1.0 / 60.0);
  app->PointerMoved(down + glm::vec2(30, 0));  // to the right, inside the radius
  const Picture held = picture("held.png");
  app->PointerReleased(down + glm::vec2(30, 0));
  Run(0.1);
  const Picture lifted = picture("lifted.png");
  // The ring's rim below the point where the finger went down; the knob to the right of it, as far
  // as the drag goes into the joystick's radius (30 of 43 pixels), towards the rim 64 pixels out.
  const glm::vec2 rim = down + glm::vec2(0, -55), knob = down + glm::vec2(64.0f * 30.0f / (0.08f * 540.0f), 0);
  EXPECT_GT(Brightness(held.At(rim)), Brightness(lifted.At(rim)) + 0.2f) << "a white rim over the floor";
  EXPECT_GT(Brightness(held.At(rim)), 2.7f);
  EXPECT_LT(HueDistance(held.At(knob), kPlayerColour), 0.06f) << "the knob's dot";
  EXPECT_LT(HueDistance(lifted.At(knob), kFloorColour), 0.03f) << "gone when the finger lifts";
  EXPECT_LT(HueDistance(lifted.At(rim), kFloorColour), 0.03f);
}

TEST_F(WindowTest, WalkingUpToTheFrontWallLeavesThePlayerInSight) {
  Open();
  Run(0.2);
  const glm::vec2 centre{270, 480};
  const auto walk = [&](glm::vec2 drag, double seconds) {
    app->PointerPressed(centre);
    Run(1.0 / 60.0);
    app->PointerMoved(centre + drag);
    Run(seconds);
    app->PointerReleased(centre + drag);
    Run(0.1);
  };
  walk({0, -100}, 3.0);  // down the screen, beside the queue, into the wall
  walk({-60, 0}, 1.0);   // left along it, past the entrance
  const glm::vec3 player = Player().Position();
  ASSERT_LT(player.z, -8.5f) << "at the front wall (z = -10)";
  ASSERT_LT(player.x, -2.5f) << "behind it, not in the entrance";
  const fs::path file = temp.Path() / "wall.png";
  std::string error;
  ASSERT_TRUE(app->Screenshot(file.string(), 0.0, options.dt, error)) << error;
  const Picture picture = Picture::Read(file);
  for (const float height : {0.7f, 1.1f}) {  // the torso, low and high (seen from above it hides the legs)
    const glm::vec3 seen = picture.At(OnScreen(player + glm::vec3(0, height, 0)));
    EXPECT_LT(HueDistance(seen, kPlayerColour), 0.06f)
        << "the player, not the wall, at " << height << " m: seen " << seen.r << ", " << seen.g << ", " << seen.b;
  }
}

// --- the program ---

struct Outcome {
  int exitCode = -1;
  std::string out, err;
};

Outcome RunProgram(std::vector<std::string> args, bool withDisplay, const fs::path& folder) {
  std::vector<std::string> environment;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    if (!withDisplay && (entry.starts_with("DISPLAY=") || entry.starts_with("WAYLAND_DISPLAY="))) continue;
    environment.push_back(entry);
  }
  std::vector<char*> envp;
  for (std::string& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);
  args.insert(args.begin(), AIRPORT_BIN);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const fs::path out = folder / "stdout", err = folder / "stderr";
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  Outcome run;
  pid_t pid = 0;
  if (posix_spawn(&pid, AIRPORT_BIN, &files, nullptr, argv.data(), envp.data()) == 0) {
    int status = 0;
    waitpid(pid, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  run.out = testing::ReadFileBytes(out);
  run.err = testing::ReadFileBytes(err);
  return run;
}

// A number from the summary line's JSON, by its key; -1 when it is not there.
double SummaryNumber(const std::string& line, const std::string& key) {
  const std::size_t at = line.find("\"" + key + "\":");
  return at == std::string::npos ? -1.0 : std::stod(line.substr(at + key.size() + 3));
}

TEST(WindowProgram, WritesTheScreenshotAskedFor) {
  testing::TempDir temp;
  const fs::path file = temp.Path() / "shot.png";
  const Outcome run = RunProgram({"--save-dir", (temp.Path() / "save").string(), "--window", "300x400", "--screenshot",
                                  file.string(), "--at", "0.25"},
                                 true, temp.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const Picture picture = Picture::Read(file);
  EXPECT_EQ(picture.width, 300);
  EXPECT_EQ(picture.height, 400);
}

// The virtual display shows frames as fast as they come and does not say its rate; its GL draws
// in software.
TEST(WindowProgram, KeepsToSixtyFramesASecondAndDrawsWithoutMultisamplingInSoftware) {
  testing::TempDir temp;
  const Outcome run =
      RunProgram({"--save-dir", (temp.Path() / "save").string(), "--window", "270x480", "--seconds", "2"}, true, temp.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(SummaryNumber(run.out, "frame_rate_cap"), 60) << run.out;
  EXPECT_GE(SummaryNumber(run.out, "game_seconds"), 2.0) << run.out;
  const double rate = SummaryNumber(run.out, "frames_per_wall_second");
  EXPECT_LE(rate, 60.0 * 1.02) << "the timer holds them";
  EXPECT_GT(rate, 0.0) << run.out;
  EXPECT_GT(SummaryNumber(run.out, "cpu_seconds"), 0.0) << run.out;
  EXPECT_NE(run.out.find("\"renderer\":\"llvmpipe"), std::string::npos) << run.out;
  EXPECT_EQ(SummaryNumber(run.out, "samples"), 0) << "a software renderer draws without multisampling";
}

TEST(WindowProgram, WithoutADisplaySaysSoInOneLineWithTheHeadlessWayAndTouchesNoSave) {
  testing::TempDir temp;
  const Outcome run = RunProgram({"--save-dir", (temp.Path() / "save").string()}, false, temp.Path());
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_FALSE(fs::exists(temp.Path() / "save"));
  EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
  EXPECT_NE(run.err.find("no display"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
}

TEST(WindowProgram, ClosesAfterTheSecondsAskedForWithASummary) {
  testing::TempDir temp;
  const Outcome run = RunProgram({"--save-dir", (temp.Path() / "save").string(), "--seconds", "0.5"}, true, temp.Path());
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const nlohmann::json summary = nlohmann::json::parse(run.out);
  EXPECT_GE(summary["game_seconds"].get<double>(), 0.5);
  EXPECT_LT(summary["game_seconds"].get<double>(), 0.5 + WindowApp::kLongestFrame);
  EXPECT_GT(summary["frames"].get<int>(), 0);
  EXPECT_EQ(summary["interrupted"], false);
  EXPECT_FALSE(summary.contains("dt")) << "the window's frames follow the clock";
}

TEST(WindowProgram, RefusesAScreenshotWithoutTheWindowAndABadSize) {
  testing::TempDir temp;
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"--headless", "--screenshot", "x.png"}, "--screenshot draws in the window"},
      {{"--window", "540"}, "--window 540: expected WIDTHxHEIGHT"},
      {{"--window", "10x10"}, "--window 10x10: expected WIDTHxHEIGHT"},
      {{"--window", "540.5x960"}, "--window 540.5x960: expected WIDTHxHEIGHT"},
  };
  for (const Case& c : cases) {
    const Outcome run = RunProgram(c.args, true, temp.Path());
    EXPECT_EQ(run.exitCode, 2) << c.message;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

}  // namespace
}  // namespace airport
