#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/frame/ResourceDataScriptable.h"
#include "game/frame/XPResourceData.h"
#include "game/player/PlayerMover.h"
#include "game/stacking/Stackable.h"
#include "game/unlocking/PlaceUnlocker.h"
#include "game/unlocking/UnlockerAnimationManager.h"
#include "game/unlocking/UnlockerCashProvider.h"
#include "game/unlocking/UnlockerCashProviderManager.h"
#include "game/unlocking/UnlockerUIManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/camera/Camera.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/DebugLog.h"
#include "platform/core/World.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/TextLabel.h"

namespace airport::testing {

// Frames of 1/32 s, one physics step each, so that sums of frame times stay exact.
inline constexpr float kFrame = 1.0f / 32.0f;
inline constexpr glm::vec3 kOnSpot{0, 0, 0};
inline constexpr glm::vec3 kAway{20, 0, 0};

// Writes down what it is told to do, for the spots' action lists: "After", "Already", ...
class ActionRecorder final : public Component {
public:
  static constexpr const char* kTypeName = "ActionRecorder";
  static void Describe(TypeBuilder<ActionRecorder>& t) { t.Operation<&ActionRecorder::Note>("Note"); }
  void Note(std::string what) { lines->push_back(std::move(what)); }
  std::vector<std::string>* lines = nullptr;
};

// One spot's parts, as the airport's spots have them.
struct SpotParts {
  PlaceUnlocker* spot = nullptr;
  UnlockerCashProviderManager* payment = nullptr;
  UnlockerAnimationManager* look = nullptr;
  UnlockerUIManager* label = nullptr;
  TextLabel* text = nullptr;
  ClipPlayer* clips = nullptr;
  Node* picture = nullptr;
  Node* camera = nullptr;
};

// A world with the cash and star counters, a camera and a player who carries the unlock spots'
// cash provider and stands far from every spot until moved. The player's mover takes no input:
// the test says whether the player walks (Walk) or stands. Progress outlives each run (Restart).
class UnlockingTest : public ::testing::Test {
protected:
  UnlockingTest() { Restart(); }

  // Ends the run and starts an empty one on the same progress; Populate builds its scene.
  void Restart() {
    physics.reset();
    world = std::make_unique<World>(Settings());
    world->SetShared<Store>(&store);
    world->SetShared<AnalyticsSink>(&analytics);
    world->Log().Attach(log);
    physics = std::make_unique<PhysicsWorld>(*world);
    lines.clear();
  }

  // The counters, the camera and the player, with `cash` in the store unless some is stored.
  void Populate(float cash) {
    if (!store.HasKey("Cash_Main")) store.SetFloat("Cash_Main", cash);
    Node& counters = world->CreateNode("Counters");
    cashCounter = &world->CreateNode("Cash", &counters).AddComponent<ResourceDataScriptable>();
    cashCounter->_cashKey = "Main";
    stars = &world->CreateNode("Stars", &counters).AddComponent<XPResourceData>();
    stars->_valueKeyStr = "Main";
    Node& cameraNode = world->CreateNode("Camera", &counters);
    cameraNode.SetPosition({0, 12, -8});
    cameraNode.AddComponent<Camera>().isMain = true;
    recorder = &world->CreateNode("Recorder", &counters).AddComponent<ActionRecorder>();
    recorder->lines = &lines;
    world->Spawn(counters);

    Node& note = world->CreateTemplate("Note");
    note.AddComponent<Stackable>().StackableType = "Cash";

    player = &world->CreateNode("Player");
    player->SetPosition(kAway);
    player->AddComponent<Body>().isKinematic = true;
    player->AddComponent<SphereCollider>().radius = 0.4f;
    mover = &player->AddComponent<PlayerMover>();
    mover->m_Camera = cameraNode.GetComponent<Camera>();
    mover->rotateBody = player;
    mover->SetEnabled(false);  // nothing moves it: the test does
    provider = &player->AddComponent<UnlockerCashProvider>();
    provider->m_PlayerMover = mover;
    provider->animationCurve = Curve::Linear();
    provider->animationCurveScale = Curve::Linear();
    provider->CashResourceData = cashCounter;
    provider->cashTemplate = TemplateRef{&note};
    provider->CashSpawnPointTf = &world->CreateNode("Spawn", player);
    provider->CashTargetPointTf = &world->CreateNode("Target", player);
    world->Spawn(*player);
  }

  // A spot of 2 x 2 x 2 at `position` that takes steps of `cashValue` rising to `maxCashValue`,
  // pausing `spawnRate` after each; its action lists note "Before", "After" and "Already".
  SpotParts Spot(const std::string& id, float price, int cashValue = 10, int maxCashValue = 10, float spawnRate = 0.25f,
                 glm::vec3 position = kOnSpot) {
    SpotParts parts;
    Node& node = world->CreateNode("Spot" + id);
    node.SetPosition(position);
    auto& zone = node.AddComponent<BoxCollider>();
    zone.isTrigger = true;
    zone.size = {2, 2, 2};
    parts.spot = &node.AddComponent<PlaceUnlocker>();
    parts.spot->m_UnlockerID = id;
    parts.spot->m_MaxUnlockingPrice = price;
    Note(parts.spot->BeforeUnlockingActions, "Before " + id);
    Note(parts.spot->AfterUnlockingActions, "After " + id);
    Note(parts.spot->AlreadyUnlockingActions, "Already " + id);
    parts.camera = &world->CreateNode("View", &node);
    parts.camera->SetActive(false);
    parts.spot->m_Camera = &parts.camera->AddComponent<VirtualCamera>();

    parts.payment = &node.AddComponent<UnlockerCashProviderManager>();
    parts.payment->animationCurve = Curve::Linear();
    parts.payment->m_PlaceUnlocker = parts.spot;
    parts.payment->cashPoint_1 = &world->CreateNode("CashPoint", &node);
    parts.payment->cashValue = cashValue;
    parts.payment->MaxCashValue = maxCashValue;
    parts.payment->spawnRate = spawnRate;

    parts.picture = &world->CreateNode("Picture", &node);
    parts.clips = &node.AddComponent<ClipPlayer>();
    parts.clips->clips = {Clip("UnlockerBorder_anim", 1.0f, true), Clip("OpenUnlocker_anim", 0.5f),
                          Clip("CloseUnlocker_anim", 0.5f)};
    parts.look = &node.AddComponent<UnlockerAnimationManager>();
    parts.look->m_UnlockerCashProviderManager = parts.payment;
    parts.look->UnlockerUI = parts.picture;
    parts.look->_animation = parts.clips;

    parts.text = &world->CreateNode("Price", &node).AddComponent<TextLabel>();
    parts.label = &node.AddComponent<UnlockerUIManager>();
    parts.label->m_PlaceUnlocker = parts.spot;
    parts.label->cashValue_Text = parts.text;
    world->Spawn(node);
    return parts;
  }

  // An action that notes `what`.
  void Note(ActionList& list, std::string what) {
    list.Entries().push_back(
        Action{recorder, ComponentTypeOf<ActionRecorder>().FindOperation("Note"), OperationArgument{std::move(what)}});
  }

  static AnimationClip Clip(std::string name, float length, bool loop = false) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    return clip;
  }

  // The player walks (the mover has a direction) or stands.
  void Walk(bool walking) { mover->newDirection = walking ? glm::vec3(1, 0, 0) : glm::vec3(0.0f); }
  void MoveTo(const glm::vec3& position) { player->SetPosition(position); }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  void Seconds(float seconds) { Frames(static_cast<int>(seconds / kFrame + 0.5f)); }
  float Cash() const { return cashCounter->Value(); }
  std::vector<std::string> TakeLines() { return std::exchange(lines, {}); }

  static WorldSettings Settings() {
    WorldSettings settings;
    settings.fixedStep = kFrame;
    return settings;
  }

  Store store;
  RecordingAnalytics analytics;
  RecordingLogSink log;
  std::vector<std::string> lines;
  std::unique_ptr<World> world;
  std::unique_ptr<PhysicsWorld> physics;
  ResourceDataScriptable* cashCounter = nullptr;
  XPResourceData* stars = nullptr;
  ActionRecorder* recorder = nullptr;
  Node* player = nullptr;
  PlayerMover* mover = nullptr;
  UnlockerCashProvider* provider = nullptr;
};

}  // namespace airport::testing
