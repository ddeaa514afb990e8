/*
 * Builds one gate from nodes and components in code and steps it frame by frame. A test on
 * PlaneTest may first seed the store, then calls BuildGate, which creates the room, paths, plane
 * and skins, wires their pointers by hand and spawns them last. Board adds passengers, and Frames
 * or RunUntil move the world on. Gate holds plain pointers into the current world, so they go
 * stale at Restart, which replaces world and gate but keeps the store; that is how a test sees
 * what a second run reads back.
 */
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <glm/vec3.hpp>

#include <memory>
#include <string>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/gates/Plane.h"
#include "game/gates/PlaneEffectManager.h"
#include "game/gates/PlaneManager.h"
#include "game/gates/PlaneMover.h"
#include "game/gates/PlanePathManager.h"
#include "game/gates/PlaneSkin.h"
#include "game/gates/PlaneSkinManager.h"
#include "game/gates/PlaneSkinTfManager.h"
#include "game/gates/PlaneStates.h"
#include "game/gates/Room.h"
#include "game/gates/RoomManager.h"
#include "game/upgrades/RoomSkinManager.h"
#include "game/upgrades/RoomUIManager.h"
#include "game/upgrades/RoomUpgradeManager.h"
#include "game/upgrades/RoomXPManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/store/Store.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "tests/planes/TestCustomer.h"

namespace airport::testing {

// The fixed step of each frame run here; durations turn into frame counts, so 0.3 s is 18 frames.
inline constexpr float kFrame = 1.0f / 60.0f;

// The parts of one plane skin.
struct PlaneSkinParts {
  PlaneSkin* skin = nullptr;
  ClipPlayer* lid = nullptr;
  ClipPlayer* blade = nullptr;
  ClipPlayer* bounce = nullptr;
  std::vector<ParticleEffect*> steam;
  std::vector<Node*> sits;
};

// Sizes of the gate to build. Seats and capacity are set apart from each other: by default a full
// plane of 3 leaves one of the 4 seats free.
struct GateOptions {
  int capacity = 3;
  int seats = 4;
  float speed = 6.0f;
  int steamPerSkin = 2;
  // Counts level 0 as well, so 2 means the plain level and one pair A1, B1. It must be at least 1,
  // because BuildGate takes the room's first skin from level 0.
  int levels = 2;
  // The plane parks at the first landing marker's end, facing +x; it takes off towards +z.
  std::vector<glm::vec3> takeOff = {{-10, 0, 6}, {-10, 6, 30}};
  // The last point equals kParking, where BuildGate first puts the plane. Change both together, or
  // the plane comes back to another place than it left.
  std::vector<glm::vec3> land = {{-10, 6, -30}, {-10, 0, -6}, {-10, 0, 0}};
};

inline constexpr glm::vec3 kParking{-10, 0, 0};

// One gate in code: the room with a plain skin at level 0 and a pair A<n>, B<n> at each level n
// above (one spot each), its upgrade, award and panel managers; the plane with its mover, paths,
// seats, effects and three states, and a plane skin pair per level whose SkinKeys match the room
// skins'. The plane's pairs above level 0 show nothing until their choice opens.
struct Gate {
  Room* room = nullptr;
  RoomManager* rooms = nullptr;
  RoomUpgradeManager* upgrade = nullptr;
  std::vector<RoomSkinManager*> roomPairs;  // by level
  // Indexed by level; at level 0 both lists hold the same plain skin.
  std::vector<SkinManager*> roomSkinA, roomSkinB;

  Plane* plane = nullptr;
  PlaneMover* mover = nullptr;
  PlaneManager* manager = nullptr;
  PlaneEffectManager* effects = nullptr;
  PlanePathManager* paths = nullptr;
  PlaneState_WaitForCustomer* wait = nullptr;
  PlaneState_TakeOff* takeOff = nullptr;
  PlaneState_Land* land = nullptr;
  PlaneStateManager* machine = nullptr;
  std::vector<PlaneSkinManager*> planePairs;  // by level
  std::vector<PlaneSkinParts> skinA, skinB;   // by level; at level 0 both are the plain skin
  Node* takeOffDirection = nullptr;
  Node* landDirection = nullptr;
  ParticleEffect* smoke = nullptr;
  // Children of the plane, so they travel with it; their order is the order of the manager's seat
  // lists.
  std::vector<Node*> seats;
};

class PlaneTest : public ::testing::Test {
protected:
  // Makes the first world, so that a test can call BuildGate straight away.
  PlaneTest() { Restart(); }

  // A new run on the same store: the world and the gate start afresh.
  void Restart() {
    // Empties the lists too: BuildGate appends to them, and entries of the last run would
    // otherwise stay in front.
    gate = Gate{};
    // Destroys the old world before the new one is constructed; the assignment below alone would
    // have both alive for a moment.
    world_.reset();
    world_ = std::make_unique<World>();
    // The world gets the address of the fixture's store, so values written by an earlier run, or a
    // fresh Store assigned to the member, are what the next gate reads.
    world_->SetShared<Store>(&store);
    // One sink serves all runs of a test, so lines of the run before are dropped before it is
    // attached to the new world's log.
    logLines.lines.clear();
    world_->Log().Attach(logLines);
  }
  World& world() { return *world_; }

  static AnimationClip Clip(std::string name, float length, bool loop = false) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    return clip;
  }

  SkinManager& RoomSkin(Room& room, Node& parent, const std::string& key, bool active) {
    Node& node = world().CreateNode("Skin " + key, &parent);
    node.SetActive(active);
    auto& skin = node.AddComponent<SkinManager>();
    skin.m_Room = &room;
    skin.SkinKey = key;
    skin.openAnim = &node.AddComponent<ClipPlayer>();
    skin.CleanableList.push_back(&world().CreateNode("Spot", &node).AddComponent<Cleanable>());
    return skin;
  }

  RoomSkinManager& RoomPair(Room& room, Node& parent, const std::string& levelKey, SkinManager& a, SkinManager& b) {
    auto& pair = world().CreateNode("Room level " + levelKey, &parent).AddComponent<RoomSkinManager>();
    pair.m_Room = &room;
    pair.LevelKey = levelKey;
    pair.skinChoice_A = &a;
    pair.skinChoice_B = &b;
    // Level 0 passes the same skin as A and B; the equal keys then put it into the list once
    // instead of twice.
    pair.SkinManagerList = a.SkinKey == b.SkinKey ? std::vector<SkinManager*>{&a} : std::vector<SkinManager*>{&a, &b};
    // A is the starting value whatever the store holds; a stored B has to replace it during
    // start-up.
    pair.currentSkin = &a;
    return pair;
  }

  // The choice panel, whole, so that the upgrade's awards have somewhere to go.
  RoomXPManager& Awards(Room& room, Node& parent, std::vector<RoomSkinManager*> pairs) {
    Node& node = world().CreateNode("Panel", &parent);
    auto& ui = node.AddComponent<RoomUIManager>();
    ui.m_Room = &room;
    ui.UIPanel = &world().CreateNode("Body", &node);
    ui.UIPanel->SetActive(false);
    ui.ChoiceA_Button = &node.AddComponent<Button>();
    ui.ChoiceB_Button = &node.AddComponent<Button>();
    ui.ChoiceAGet_Button = &node.AddComponent<Button>();
    ui.ChoiceBGet_Button = &node.AddComponent<Button>();
    for (TextLabel** label : {&ui.StarAwardChoiceA_Text, &ui.CashAwardChoiceA_Text, &ui.StarAwardChoiceB_Text,
                              &ui.CashAwardChoiceB_Text, &ui.levelRoom_Text})
      *label = &node.AddComponent<TextLabel>();
    ui.LeftImage = &node.AddComponent<Image>();
    ui.RightImage = &node.AddComponent<Image>();
    ui.RoomSkinManagerList = std::move(pairs);
    auto& awards = node.AddComponent<RoomXPManager>();
    awards.m_RoomUIManager = &ui;
    return awards;
  }

  // Builds one skin with its sit points, lid, blade, bounce and steam, and returns the parts a
  // test looks at. The sitOffset keeps the sit points of two skins apart: sit 2 is at (-1, 1, 2)
  // on an A skin and at (1, 1, 2) on a B skin, so a test can tell which skin the seats have moved
  // to.
  PlaneSkinParts PlaneSkinOf(PlaneManager& manager, Node& parent, const std::string& key, bool active,
                             const GateOptions& options, float sitOffset) {
    PlaneSkinParts parts;
    Node& node = world().CreateNode("Plane skin " + key, &parent);
    node.SetActive(active);
    parts.skin = &node.AddComponent<PlaneSkin>();
    parts.skin->m_PlaneManager = &manager;
    parts.skin->SkinKey = key;
    auto& sits = node.AddComponent<PlaneSkinTfManager>();
    for (int i = 0; i < options.seats; ++i) {
      Node& sit = world().CreateNode("Sit " + std::to_string(i), &node);
      sit.SetLocalPosition({sitOffset, 1.0f, static_cast<float>(i)});
      sits.PlaneSitTransformList.push_back(&sit);
      parts.sits.push_back(&sit);
    }
    parts.skin->m_PlanTfManager = &sits;
    parts.lid = &world().CreateNode("Lid", &node).AddComponent<ClipPlayer>();
    // Long lid clips, so that the one played last still plays when a test looks.
    parts.lid->clips = {Clip(PlaneSkin::kOpenLidClip, 60.0f), Clip(PlaneSkin::kCloseLidClip, 60.0f)};
    parts.blade = &world().CreateNode("Blade", &node).AddComponent<ClipPlayer>();
    // Both blade clips loop, so whichever was started last is still playing at a later look,
    // however many frames have passed.
    parts.blade->clips = {Clip(PlaneSkin::kBladeSlowClip, 1.0f, true), Clip(PlaneSkin::kBladeFastClip, 0.2f, true)};
    parts.bounce = &node.AddComponent<ClipPlayer>();
    parts.bounce->clips = {Clip(PlaneSkin::kBounceClip, 0.4f)};
    parts.skin->planeLidAnimation = parts.lid;
    parts.skin->planeBladeAnimation = parts.blade;
    parts.skin->planeBounceAnimation = parts.bounce;
    for (int i = 0; i < options.steamPerSkin; ++i) {
      auto& steam = world().CreateNode("Steam " + std::to_string(i), &node).AddComponent<ParticleEffect>();
      // Activating the skin must not start its steam; emission then shows that the plane's code
      // asked for it.
      steam.playOnEnable = false;
      parts.steam.push_back(&steam);
    }
    parts.skin->SteamParticleList = parts.steam;
    return parts;
  }

  // Builds and spawns the gate. The store may be seeded before.
  Gate& BuildGate(const GateOptions& options = {}) {
    Gate& g = gate;
    Node& gateNode = world().CreateNode("Gate");
    g.room = &gateNode.AddComponent<Room>();
    Room& room = *g.room;
    room.RoomNumber = 1;
    // Becomes part of the store keys the tests seed and read, such as RoomLevel_Gate1 and
    // Skin_Gate1A2.
    room.RoomKey = "Gate1";
    room.roomCapacity = options.capacity;
    room.cashAreaTf = &world().CreateNode("Cash", &gateNode);
    room.ReachTransform = &world().CreateNode("Reach", &gateNode);
    room.ReachTransform->SetPosition({-5, 0, 0});

    Node& skins = world().CreateNode("Room skins", &gateNode);
    for (int level = 0; level < options.levels; ++level) {
      const std::string n = std::to_string(level);
      SkinManager& a = level == 0 ? RoomSkin(room, skins, "Plain", true) : RoomSkin(room, skins, "A" + n, false);
      // At level 0 this is a second reference to the plain skin, with no second node behind it.
      SkinManager& b = level == 0 ? a : RoomSkin(room, skins, "B" + n, false);
      g.roomSkinA.push_back(&a);
      g.roomSkinB.push_back(&b);
      g.roomPairs.push_back(&RoomPair(room, skins, "L" + n, a, b));
    }
    room.SetCurrentSkin(*g.roomSkinA[0]);
    g.upgrade = &gateNode.AddComponent<RoomUpgradeManager>();
    g.upgrade->m_Room = &room;
    // The highest level, not their number: 3 levels are 0, 1 and 2, so this is 2.
    g.upgrade->_maxLevel = options.levels - 1;
    g.upgrade->RoomSkinManagerList = g.roomPairs;
    room.m_RoomUpgradeManager = g.upgrade;
    room.m_RoomXPManager = &Awards(room, gateNode, g.roomPairs);

    Node& pathNode = world().CreateNode("Paths", &gateNode);
    g.paths = &pathNode.AddComponent<PlanePathManager>();
    // Makes one marker node per point and appends it in the order given, which is the order of the
    // path. The points are world positions.
    auto markers = [&](const std::vector<glm::vec3>& points, const char* name, std::vector<Node*>& list) {
      for (std::size_t i = 0; i < points.size(); ++i) {
        Node& marker = world().CreateNode(name + std::to_string(i), &pathNode);
        marker.SetPosition(points[i]);
        list.push_back(&marker);
      }
    };
    markers(options.takeOff, "Up", g.paths->TakeOffPathList);
    markers(options.land, "Down", g.paths->LandPathList);
    room.planePathManager = g.paths;
    g.takeOffDirection = &world().CreateNode("Take-off heading", &gateNode);
    g.landDirection = &world().CreateNode("Parking heading", &gateNode);
    // A yaw of 90 turns +z into +x. The take-off heading keeps its zero yaw and so points along
    // +z.
    g.landDirection->SetEulerAngles({0, 90, 0});
    g.smoke = &world().CreateNode("Smoke", &gateNode).AddComponent<ParticleEffect>();
    g.smoke->playOnEnable = false;
    g.smoke->looping = false;

    Node& planeNode = world().CreateNode("Plane", &gateNode);
    // Place and heading are those a landing ends with, so the first flight starts under the same
    // conditions as later ones.
    planeNode.SetPosition(kParking);
    planeNode.SetEulerAngles({0, 90, 0});
    g.plane = &planeNode.AddComponent<Plane>();
    g.mover = &planeNode.AddComponent<PlaneMover>();
    g.mover->moveSpeed = options.speed;
    g.manager = &planeNode.AddComponent<PlaneManager>();
    g.effects = &planeNode.AddComponent<PlaneEffectManager>();
    g.wait = &planeNode.AddComponent<PlaneState_WaitForCustomer>();
    g.takeOff = &planeNode.AddComponent<PlaneState_TakeOff>();
    g.land = &planeNode.AddComponent<PlaneState_Land>();
    g.machine = &planeNode.AddComponent<PlaneStateManager>();
    room.m_Plane = g.plane;

    Plane& plane = *g.plane;
    plane.m_Room = &room;
    plane.m_PlaneManager = g.manager;
    plane.m_PlaneTakeOffDirection = g.takeOffDirection;
    plane.m_PlaneLandDirection = g.landDirection;
    plane.planeMover = g.mover;
    // The element type is spelled out because the three pointers have different types, from which
    // no common list type could be deduced.
    for (PlaneState* state : std::initializer_list<PlaneState*>{g.wait, g.takeOff, g.land}) {
      state->m_Plane = &plane;
      state->m_PlaneMover = g.mover;
    }
    // The three states form a ring: wait, take off, land, and wait again.
    g.wait->NextState_TakeOff = g.takeOff;
    g.takeOff->NextState_Land = g.land;
    g.land->NextState_Wait = g.wait;
    g.machine->InitialState = g.wait;
    g.effects->m_PlaneManager = g.manager;
    g.effects->Vanish_Ps = g.smoke;

    PlaneManager& manager = *g.manager;
    manager.m_Room = &room;
    manager.m_Plane = &plane;
    manager.planeEffectManager = g.effects;
    // Joined to the room's key in the store: the plane's level is kept under
    // PlaneLevel_Gate1Plane.
    manager.PlaneKey = "Plane";
    for (int i = 0; i < options.seats; ++i) {
      // No position is set, so all seats start at the plane's origin; the sit points of a skin are
      // one unit higher, which makes a move onto them visible.
      Node& seat = world().CreateNode("Seat " + std::to_string(i), &planeNode);
      g.seats.push_back(&seat);
    }
    manager.StayTransformList = g.seats;
    manager.FreeStayTransform = g.seats;

    for (int level = 0; level < options.levels; ++level) {
      // Pair nodes are left active at each level; which of them stays shown is decided at
      // start-up, from the plane's level.
      Node& pairNode = world().CreateNode("Plane level " + std::to_string(level), &planeNode);
      auto& pair = pairNode.AddComponent<PlaneSkinManager>();
      pair.m_PlaneManager = &manager;
      // Plane and room pairs are matched by index, so both loops must run over the same levels in
      // the same order.
      pair.m_RoomSkinManager = g.roomPairs[static_cast<std::size_t>(level)];
      g.planePairs.push_back(&pair);
      const std::string n = std::to_string(level);
      g.skinA.push_back(level == 0 ? PlaneSkinOf(manager, pairNode, "Plain", true, options, 0.0f)
                                   : PlaneSkinOf(manager, pairNode, "A" + n, false, options, -1.0f));
      // Copies the parts at level 0, so A and B point to the same components. It relies on the
      // push into skinA just before, which makes back() this level's skin.
      g.skinB.push_back(level == 0 ? g.skinA.back() : PlaneSkinOf(manager, pairNode, "B" + n, false, options, 1.0f));
      pair.PlaneSkinChoice_A = pair.PlaneCurrentSkin = g.skinA.back().skin;
      pair.PlaneSkinChoice_B = g.skinB.back().skin;
      pair.PlaneSkinList = level == 0 ? std::vector<PlaneSkin*>{g.skinA.back().skin}
                                      : std::vector<PlaneSkin*>{g.skinA.back().skin, g.skinB.back().skin};
    }
    manager.PlaneSkinManagerList = g.planePairs;

    Node& roomsNode = world().CreateNode("Rooms");
    g.rooms = &roomsNode.AddComponent<RoomManager>();
    // Spawning comes after the wiring because start-up already uses these pointers: tests read the
    // plane's level right after BuildGate, with no frame run.
    world().Spawn(gateNode);
    world().Spawn(roomsNode);
    return g;
  }

  // Passengers that start asking for seats now, one a frame apart when `apart`.
  std::vector<TestCustomer*> Board(int count, bool apart = false) {
    std::vector<TestCustomer*> customers;
    for (int i = 0; i < count; ++i) {
      Node& node = world().CreateNode("Passenger " + std::to_string(passengers_++));
      auto& customer = node.AddComponent<TestCustomer>();
      customer.room = gate.room;
      customer.rooms = gate.rooms;
      world().Spawn(node);
      customer.StartRoutine(customer.OnPlane());
      customers.push_back(&customer);
      // Runs after the last passenger too, so boarding 3 apart moves the world on by 3 frames.
      if (apart) Frames(1);
    }
    return customers;
  }

  // Fires the clean event of each spot on the room's present skin, in place of a player's
  // cleaning. The room and the plane react when frames run afterwards.
  static void MakeClean(Room& room) {
    for (Cleanable* spot : room.CurrentSkin()->CleanableList) spot->CleanableCleanEvent.Invoke();
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world().RunFrame(kFrame);
  }
  // Runs frames until the condition holds; false if it does not within `limit` frames.
  template <typename Condition>
  bool RunUntil(Condition condition, int limit = 3000) {
    // The test comes before the frame, so a condition that already holds costs no frame. The
    // default limit of 3000 frames is 50 s of game time.
    for (int i = 0; i < limit; ++i) {
      if (condition()) return true;
      world().RunFrame(kFrame);
    }
    // Looks once more, for a condition that came true in the very last frame.
    return condition();
  }
  std::uint64_t Frame() { return world().FrameCount(); }

  Store store;
  Gate gate;
  RecordingLogSink logLines;  // the debug log of the run

private:
  // Declared after the store and the log sink, so it is destroyed before them and the world never
  // outlives what it points to.
  std::unique_ptr<World> world_;
  // Restart leaves it alone, so passenger names stay distinct over all runs of a test.
  int passengers_ = 0;
};

}  // namespace airport::testing
