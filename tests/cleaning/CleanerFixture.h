#pragma once

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/agents/HumanAnimator.h"
#include "game/agents/HumanMover.h"
#include "game/cleaning/Cleanable.h"
#include "game/cleaning/Cleaner.h"
#include "game/cleaning/CleanerCleanableProvider.h"
#include "game/cleaning/CleanerProvider.h"
#include "game/cleaning/CleanerStates.h"
#include "game/cleaning/CleanerUpgradeManager.h"
#include "game/gates/Room.h"
#include "game/staff/WorkerActionManager.h"
#include "game/upgrades/SkinManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/anim/Animator.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/Navigation.h"
#include "platform/store/Store.h"
#include "tests/nav/NavScene.h"

namespace airport::testing {

inline constexpr float kCleanerFrame = 1.0f / 32.0f;
inline constexpr int kCleanerFramesPerSecond = 32;

// One hired cleaner as the scene makes it: walker, animator, cleaning time, its rooms, its state
// and its upgrades.
struct HiredCleaner {
  Node* node = nullptr;
  HumanMover* mover = nullptr;
  Animator* animator = nullptr;
  CleanerProvider* provider = nullptr;
  Cleaner* cleaner = nullptr;
  CleanerUpgradeManager* upgrades = nullptr;
  ParticleEffect* upgradeBurst = nullptr;
  CleanerActionManager* pan = nullptr;  // its upgrade pans start the upgrades

  bool Mopping() const { return animator->GetBool("Mop"); }
  bool AtRest() const {
    return mover->IsReached && glm::length(node->Position() - cleaner->RestPointTf->Position()) < 0.3f;
  }
};

// A floor of 40 x 40 m with two gate rooms of three spots each: room A's spots along x = -6 at
// z = 6, 0, -6, room B's along x = 6. Cleaners rest at (0, 0, -10), walk at 4 m/s and clean a
// spot in 1 s; they serve room A first. Nothing is dirty; the first frame has not run.
class CleanerTest : public ::testing::Test {
protected:
  CleanerTest() { Build(); }

  // Ends the run and starts another on the same progress store, with the same scene.
  void Restart() {
    navigation.reset();
    world.reset();
    spots.clear();
    Build();
  }

  HiredCleaner& Hire(const std::string& name = "Cleaner") {
    HiredCleaner hired;
    Node& node = world->CreateNode(name);
    node.SetPosition(rest->Position());
    hired.node = &node;
    auto& agent = node.AddComponent<NavAgent>();
    agent.SetSpeed(4.0f);
    hired.mover = &node.AddComponent<HumanMover>();
    hired.mover->_agentKey = name;
    hired.mover->agent = &agent;
    hired.animator = &node.AddComponent<Animator>();
    auto& look = node.AddComponent<HumanAnimator>();
    look.m_HumanMover = hired.mover;
    look.animator = hired.animator;
    hired.provider = &node.AddComponent<CleanerProvider>();
    hired.provider->CleanerProviderKey = name;
    hired.provider->DefaultValue = 1.0f;
    hired.cleaner = &node.AddComponent<Cleaner>();
    hired.cleaner->RestPointTf = rest;
    hired.cleaner->HumanAnimator = &look;
    hired.cleaner->m_CleanerProvider = hired.provider;
    for (Room* room : {roomA, roomB}) {
      auto& provider = node.AddComponent<CleanerCleanableProvider>();
      provider.m_Room = room;
      hired.cleaner->CleanableProviderList.push_back(&provider);
    }
    auto& state = node.AddComponent<CleanerState_WaitForTask>();
    state.m_Cleaner = hired.cleaner;
    state.m_humanMover = hired.mover;
    node.AddComponent<CleanerStateManager>().Initial = &state;

    Node& upgradeNode = world->CreateNode(name + "Upgrade", &node);
    hired.upgradeBurst = &upgradeNode.AddComponent<ParticleEffect>();
    hired.upgradeBurst->playOnEnable = false;
    hired.upgradeBurst->looping = false;
    hired.pan = &upgradeNode.AddComponent<CleanerActionManager>();
    hired.upgrades = &upgradeNode.AddComponent<CleanerUpgradeManager>();
    hired.upgrades->m_ActionManager = hired.pan;
    hired.upgrades->m_HumanMover = hired.mover;
    hired.upgrades->m_CleanerProvider = hired.provider;
    hired.upgrades->Upgrade_Ps = hired.upgradeBurst;
    hired.upgrades->increaseValue = 0.5f;
    world->Spawn(node);
    cleaners.push_back(std::make_unique<HiredCleaner>(hired));
    return *cleaners.back();
  }

  // As a landing does for the spots it names.
  static void Dirty(std::initializer_list<Cleanable*> dirty) {
    for (Cleanable* spot : dirty) spot->CleanableDirtEvent.Invoke();
  }
  // The spots with a hired cleaner at work on them now.
  int SpotsWorkedOn() const {
    int count = 0;
    for (const Cleanable* spot : spots) count += spot->HasCleanerAI;
    return count;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kCleanerFrame);
  }
  // Runs frames until `done` holds, `seconds` at most; whether it held. `each` after every frame.
  template <typename Done, typename Each>
  bool RunUntil(Done done, double seconds, Each each) {
    for (int frame = 0; frame < seconds * kCleanerFramesPerSecond; ++frame) {
      if (done()) return true;
      Frames(1);
      each();
    }
    return done();
  }
  template <typename Done>
  bool RunUntil(Done done, double seconds) {
    return RunUntil(done, seconds, [] {});
  }
  std::uint64_t Now() const { return world->FrameCount(); }

  Store store;
  RecordingAnalytics analytics;
  std::unique_ptr<World> world;
  std::unique_ptr<Navigation> navigation;
  Room* roomA = nullptr;
  Room* roomB = nullptr;
  std::vector<Cleanable*> spots;  // room A's three, then room B's
  Node* rest = nullptr;
  std::vector<std::unique_ptr<HiredCleaner>> cleaners;

private:
  void Build() {
    cleaners.clear();
    WorldSettings settings;
    settings.fixedStep = kCleanerFrame;
    world = std::make_unique<World>(settings);
    world->SetShared<Store>(&store);
    world->SetShared<AnalyticsSink>(&analytics);
    navigation = std::make_unique<Navigation>(*world);
    AddFloor(*world, {0, 0, 0}, 40, 40);
    rest = &world->CreateNode("Rest");
    rest->SetPosition({0, 0, -10});
    world->Spawn(*rest);
    roomA = &AddRoom("A", -6.0f);
    roomB = &AddRoom("B", 6.0f);
  }

  Room& AddRoom(const std::string& name, float x) {
    Node& node = world->CreateNode("Room" + name);
    auto& room = node.AddComponent<Room>();
    room.RoomKey = name;
    room.cashAreaTf = &world->CreateNode("CashArea", &node);
    room.ReachTransform = &world->CreateNode("Reach", &node);
    Node& skinNode = world->CreateNode("Skin", &node);
    auto& skin = skinNode.AddComponent<SkinManager>();
    skin.m_Room = &room;
    for (int i = 0; i < 3; ++i) {
      Node& spotNode = world->CreateNode(name + std::to_string(i), &skinNode);
      spotNode.SetPosition({x, 0.0f, 6.0f - 6.0f * static_cast<float>(i)});
      Cleanable& spot = spotNode.AddComponent<Cleanable>();
      spot.CleanableTf = &world->CreateNode("Stand", &spotNode);
      skin.CleanableList.push_back(&spot);
      spots.push_back(&spot);
    }
    room.SetCurrentSkin(skin);
    world->Spawn(node);
    return room;
  }
};

}  // namespace airport::testing
