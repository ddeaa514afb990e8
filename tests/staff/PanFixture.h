#pragma once

// Staff pan managers in a world of 1/64 s frames, each with its camera (off) and its burst (still),
// and what they did, frame by frame: the start and end events, the camera's node, IsPan and the
// burst.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/staff/WorkerActionManager.h"
#include "platform/analytics/AnalyticsSink.h"
#include "platform/camera/VirtualCamera.h"
#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/store/Store.h"

namespace airport::testing {

// A power of two, so that sums of frame times are exact and a wait lands on its frame.
inline constexpr float kFrame = 1.0f / 64.0f;
inline constexpr int kFramesPerSecond = 64;

// The frames a wait of `seconds` takes: it resumes at the first frame boundary at or past it.
inline std::uint64_t FramesOf(float seconds) {
  return static_cast<std::uint64_t>(std::ceil(seconds * kFramesPerSecond));
}

// One manager's pans as the frames saw them. A transition is noted in the frame that made it.
struct PanRecord {
  const World* world = nullptr;
  std::vector<std::uint64_t> starts, ends, cameraOn, cameraOff, bursts;
  std::vector<std::uint64_t> isPanOn, isPanOff;  // IsPan as read at each end of frame
  bool cameraWasOn = false, isPanWas = false, burstWas = false;
};

class PanWorld {
public:
  PanWorld() {
    world.SetShared<Store>(&store);
    world.SetShared<AnalyticsSink>(&analytics);
  }

  template <typename Kind>
  Kind& AddManager(const std::string& name, float panTime = 2.0f) {
    Node& node = world.CreateNode(name);
    Kind& manager = node.AddComponent<Kind>();
    Node& camera = world.CreateNode("PanCamera", &node);
    camera.SetActive(false);
    manager.panCamera = &camera.AddComponent<VirtualCamera>();
    Node& burst = world.CreateNode("Burst", &node);
    ParticleEffect& effect = burst.AddComponent<ParticleEffect>();
    effect.playOnEnable = false;
    effect.looping = false;
    manager.Unlock_Ps = &effect;
    manager.panTime = panTime;
    world.Spawn(node);
    records_.push_back(Watched{&manager, std::make_unique<PanRecord>(), {}, {}});
    Watched& watched = records_.back();
    watched.record->world = &world;
    watched.starts = manager.StartPanEvent.Connect(watched.record.get(), [](void* r) {
      auto& record = *static_cast<PanRecord*>(r);
      record.starts.push_back(record.world->FrameCount());
    });
    watched.ends = manager.EndPanEvent.Connect(watched.record.get(), [](void* r) {
      auto& record = *static_cast<PanRecord*>(r);
      record.ends.push_back(record.world->FrameCount());
    });
    return manager;
  }

  const PanRecord& Record(const WorkerActionManager& manager) const {
    for (const Watched& w : records_)
      if (w.manager == Handle<WorkerActionManager>(const_cast<WorkerActionManager*>(&manager))) return *w.record;
    throw std::runtime_error("not a watched manager");
  }

  // A frame, then what every manager shows at its end. Events raised between frames count as
  // the last frame's.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      world.RunFrame(kFrame);
      for (Watched& w : records_)
        if (WorkerActionManager* manager = w.manager.Get()) Note(*manager, *w.record);
    }
  }
  void RunTo(std::uint64_t frame) {
    while (world.FrameCount() < frame) Frames(1);
  }
  std::uint64_t Now() const { return world.FrameCount(); }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const auto& e : analytics.events) names.push_back(e.name);
    return names;
  }

  Store store;
  RecordingAnalytics analytics;
  World world{WorldSettings{kFrame}};

private:
  struct Watched {
    Handle<WorkerActionManager> manager;  // empty once its node is gone
    std::unique_ptr<PanRecord> record;  // where the event callbacks write, fixed in memory
    Connection starts, ends;
  };
  void Note(const WorkerActionManager& manager, PanRecord& r) {
    const std::uint64_t now = world.FrameCount();
    const bool cameraOn = manager.panCamera->GetNode().ActiveSelf();
    if (cameraOn != r.cameraWasOn) (cameraOn ? r.cameraOn : r.cameraOff).push_back(now);
    r.cameraWasOn = cameraOn;
    if (manager.IsPan() != r.isPanWas) (manager.IsPan() ? r.isPanOn : r.isPanOff).push_back(now);
    r.isPanWas = manager.IsPan();
    const bool burst = manager.Unlock_Ps->IsEmitting();
    if (burst && !r.burstWas) r.bursts.push_back(now);
    r.burstWas = burst;
  }
  std::vector<Watched> records_;
};

}  // namespace airport::testing
