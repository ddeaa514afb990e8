#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/cleaning/Cleanable.h"
#include "game/cleaning/CleanableEffectManager.h"
#include "game/cleaning/CleanableToolService.h"
#include "game/cleaning/Cleanable_Trigger.h"
#include "game/cleaning/Cleanable_UI.h"
#include "game/cleaning/CleanerProvider.h"
#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/physics/Body.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/Store.h"
#include "platform/ui/Image.h"

namespace airport::testing {

// Frames of 1/32 s, one physics step each: sums of frame times stay exact, so a run's end falls
// on a known frame.
inline constexpr float kFrame = 1.0f / 32.0f;

// Writes down each event of a spot with the frame it came in: "Clean 12".
struct SpotEventLog {
  explicit SpotEventLog(Cleanable& spot) : world_(&spot.GetWorld()) {
    before_ = spot.BeforeCleanableEvent.Connect<&SpotEventLog::Before>(this);
    dirt_ = spot.CleanableDirtEvent.Connect<&SpotEventLog::Dirt>(this);
    clean_ = spot.CleanableCleanEvent.Connect<&SpotEventLog::Clean>(this);
    after_ = spot.AfterCleanableCleanEvent.Connect<&SpotEventLog::After>(this);
  }
  std::vector<std::string> Take() { return std::exchange(lines, {}); }

  std::vector<std::string> lines;

private:
  void Write(const char* name) { lines.push_back(std::string(name) + " " + std::to_string(world_->FrameCount())); }
  void Before() { Write("Before"); }
  void Dirt() { Write("Dirt"); }
  void Clean() { Write("Clean"); }
  void After() { Write("After"); }

  World* world_;
  Connection before_, dirt_, clean_, after_;
};

// One spot with everything a designed spot has: a zone of 2 x 2 x 2 at the origin, a panel with
// a bar, a clean clip, two bursts, a clip player for the dirty and clean clips and two tools.
struct SpotParts {
  Cleanable* spot = nullptr;
  BoxCollider* zone = nullptr;
  Cleanable_UI* ui = nullptr;
  FillImage* bar = nullptr;
  ClipPlayer* panelClips = nullptr;
  CleanableEffectManager* effects = nullptr;
  ClipPlayer* cleanClip = nullptr;
  CleanableToolService* tools = nullptr;
  ClipPlayer* spotClips = nullptr;
  std::vector<Node*> toolNodes;
};

class CleaningTest : public ::testing::Test {
protected:
  CleaningTest() { world->SetShared<Store>(&store); }

  static AnimationClip Clip(std::string name, float length, bool loop = false) {
    AnimationClip clip;
    clip.name = std::move(name);
    clip.length = length;
    clip.loop = loop;
    return clip;
  }

  SpotParts Spot(const std::string& name, bool needPump = true, glm::vec3 position = {0, 0, 0}) {
    SpotParts parts;
    Node& node = world->CreateNode(name);
    node.SetPosition(position);
    parts.zone = &node.AddComponent<BoxCollider>();
    parts.zone->isTrigger = true;
    parts.zone->size = {2, 2, 2};
    parts.zone->SetEnabled(false);  // a clean spot's zone is off
    parts.spot = &node.AddComponent<Cleanable>();
    parts.spot->CleanableTf = &world->CreateNode("Stand", &node);

    auto& trigger = node.AddComponent<Cleanable_Trigger>();
    trigger.m_Cleanable = parts.spot;
    trigger.m_Collider = parts.zone;

    Node& panel = world->CreateNode("Panel", &node);
    panel.SetActive(false);
    parts.bar = &panel.AddComponent<FillImage>();
    parts.bar->SetFillAmount(0.0f);
    parts.panelClips = &node.AddComponent<ClipPlayer>();
    parts.panelClips->clips = {Clip("CleanableOpen_anim", 0.5f)};
    parts.ui = &node.AddComponent<Cleanable_UI>();
    parts.ui->m_Cleanable = parts.spot;
    parts.ui->panel = &panel;
    parts.ui->progressBar = parts.bar;
    parts.ui->_animation = parts.panelClips;
    parts.ui->_animationCurve = Curve({{0.0f, 1.0f}, {1.0f, 1.0f}});  // the bar follows at once

    parts.effects = &node.AddComponent<CleanableEffectManager>();
    parts.effects->m_Cleanable = parts.spot;
    parts.effects->BurstCircle_Ps = &Burst(world->CreateNode("Circle", &node));
    parts.effects->BurstStar_Ps = &Burst(world->CreateNode("Star", &node));
    parts.cleanClip = &world->CreateNode("Shine", &node).AddComponent<ClipPlayer>();
    parts.cleanClip->clips = {Clip("Shine_anim", 0.5f)};
    parts.effects->m_CleanableAnim = parts.cleanClip;
    parts.effects->cleanableAnimName = "Shine_anim";

    parts.spotClips = &world->CreateNode("Clips", &node).AddComponent<ClipPlayer>();
    parts.spotClips->clips = {Clip("Dirty", 10.0f), Clip("Pump", 1.0f, true), Clip("Clean", 0.5f)};
    parts.tools = &node.AddComponent<CleanableToolService>();
    parts.tools->m_Cleanable = parts.spot;
    parts.tools->m_CleanableAnimation = parts.spotClips;
    parts.tools->NeedPump = needPump;
    for (const char* toolName : {"Mop", "Bucket"}) {
      Node& tool = world->CreateNode(toolName, &node);
      tool.SetActive(false);
      parts.toolNodes.push_back(&tool);
    }
    parts.tools->PlaneTools = {parts.toolNodes[0], nullptr, parts.toolNodes[1]};
    world->Spawn(node);
    return parts;
  }

  // A body that cleans in `duration` seconds, standing far from every spot until moved.
  Node& Cleaner(const std::string& name, float duration) {
    Node& node = Walker(name, false);
    auto& provider = node.AddComponent<CleanerProvider>();
    provider.CleanerProviderKey = name;
    provider.DefaultValue = duration;
    world->Spawn(node);
    return node;
  }

  // A body that walks into zones, far from every spot until moved.
  Node& Walker(const std::string& name, bool spawn = true) {
    Node& node = world->CreateNode(name);
    node.SetPosition({20, 0, 0});
    node.AddComponent<Body>().isKinematic = true;
    node.AddComponent<SphereCollider>().radius = 0.4f;
    if (spawn) world->Spawn(node);
    return node;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->RunFrame(kFrame);
  }
  std::uint64_t Frame() const { return world->FrameCount(); }
  static std::string At(const char* event, std::uint64_t frame) { return std::string(event) + " " + std::to_string(frame); }

  // Ends the run and starts another on the same progress store.
  void Restart() {
    physics.reset();
    world = std::make_unique<World>(Settings());
    world->SetShared<Store>(&store);
    physics = std::make_unique<PhysicsWorld>(*world);
  }

  static WorldSettings Settings() {
    WorldSettings settings;
    settings.fixedStep = kFrame;
    return settings;
  }

  Store store;
  std::unique_ptr<World> world = std::make_unique<World>(Settings());
  std::unique_ptr<PhysicsWorld> physics = std::make_unique<PhysicsWorld>(*world);

private:
  static ParticleEffect& Burst(Node& node) {
    auto& burst = node.AddComponent<ParticleEffect>();
    burst.playOnEnable = false;
    burst.looping = false;
    return burst;
  }
};

}  // namespace airport::testing
