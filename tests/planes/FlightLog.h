#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/planes/PlaneFixture.h"

namespace airport::testing {

// Writes down what happens in a flight with the frame it happened in: the plane's and room's
// events as they are raised ("TakeOffEvent 59"), and at the end of each frame what changed: the
// state whose loop runs ("Land 505"), an arrival of the mover ("Reached 240"), and the look of
// the shown skin ("Lid CloseLid", "Blade fast", "Steam strong"), and "Overlap" for a frame that
// ends with two state loops running. It keeps the plane's pose of every frame too.
class FlightLog final : public WorldSystem {
public:
  explicit FlightLog(Gate& gate) : gate_(gate), world_(gate.plane->GetWorld()) {
    takeOff_ = gate.plane->PlaneTakeOffEvent.Connect<&FlightLog::TakeOff>(this);
    land_ = gate.plane->PlaneLandEvent.Connect<&FlightLog::Land>(this);
    count_ = gate.plane->AddCustomerEvent.Connect<&FlightLog::Count>(this);
    dirty_ = gate.room->DirtyRoomEvent.Connect<&FlightLog::Dirty>(this);
    clean_ = gate.room->CleanRoomEvent.Connect<&FlightLog::Clean>(this);
    world_.AddSystem(*this, SystemOrder::Test);
    Pose();
  }
  ~FlightLog() override { world_.RemoveSystem(*this); }

  // The frame of the first entry `what` after frame `after`; 0 when there is none.
  std::uint64_t At(const std::string& what, std::uint64_t after = 0) const {
    for (const Entry& e : entries_)
      if (e.frame > after && e.what == what) return e.frame;
    return 0;
  }
  std::vector<std::uint64_t> All(const std::string& what) const {
    std::vector<std::uint64_t> frames;
    for (const Entry& e : entries_)
      if (e.what == what) frames.push_back(e.frame);
    return frames;
  }
  // The plane's world position and rotation at the end of a frame (0: when the log began).
  const glm::vec3& Position(std::uint64_t frame) const { return positions_.at(frame - first_); }
  const glm::quat& Rotation(std::uint64_t frame) const { return rotations_.at(frame - first_); }

  void OnFrameEnd() override {
    const char* state = gate_.wait->HasRoutines()      ? "Wait"
                        : gate_.takeOff->HasRoutines() ? "TakeOff"
                        : gate_.land->HasRoutines()    ? "Land"
                                                       : "None";
    Note(state_, state);
    if (gate_.wait->HasRoutines() + gate_.takeOff->HasRoutines() + gate_.land->HasRoutines() > 1) Write("Overlap");
    const bool reached = gate_.mover->IsReached();
    if (reached && !reached_) Write("Reached");
    reached_ = reached;
    if (const PlaneSkin* skin = gate_.manager->CurrentPlaneSkin) {
      Note(lid_, skin->planeLidAnimation->IsPlaying(PlaneSkin::kOpenLidClip)    ? "Lid OpenLid"
                 : skin->planeLidAnimation->IsPlaying(PlaneSkin::kCloseLidClip) ? "Lid CloseLid"
                                                                                : "Lid none");
      Note(blade_, skin->planeBladeAnimation->IsPlaying(PlaneSkin::kBladeFastClip)   ? "Blade fast"
                   : skin->planeBladeAnimation->IsPlaying(PlaneSkin::kBladeSlowClip) ? "Blade slow"
                                                                                     : "Blade none");
      const ParticleEffect& steam = *skin->SteamParticleList.front();
      Note(steam_, !steam.IsEmitting()               ? "Steam off"
                   : steam.emissionRate.min >= 15.0f ? "Steam strong"
                   : steam.emissionRate.min == 1.0f  ? "Steam weak"
                                                     : "Steam designed");
    }
    Pose();
  }

  std::string Dump() const {
    std::string text;
    for (const Entry& e : entries_) text += e.what + " " + std::to_string(e.frame) + "\n";
    return text;
  }

private:
  struct Entry {
    std::string what;
    std::uint64_t frame;
  };
  void Write(std::string what) { entries_.push_back({std::move(what), world_.FrameCount()}); }
  void Note(const char*& last, const char* now) {
    if (now != last) Write(last = now);
  }
  void Pose() {
    if (positions_.empty()) first_ = world_.FrameCount();
    positions_.push_back(gate_.plane->GetNode().Position());
    rotations_.push_back(gate_.plane->GetNode().Rotation());
  }
  void TakeOff() { Write("TakeOffEvent"); }
  void Land() { Write("LandEvent"); }
  void Count() { Write("Count " + std::to_string(gate_.plane->CapacityCounter())); }
  void Dirty() { Write("Dirty"); }
  void Clean() { Write("Clean"); }

  Gate& gate_;
  World& world_;
  std::vector<Entry> entries_;
  const char* state_ = "";
  const char* lid_ = "";
  const char* blade_ = "";
  const char* steam_ = "";
  bool reached_ = false;
  std::uint64_t first_ = 0;
  std::vector<glm::vec3> positions_;
  std::vector<glm::quat> rotations_;
  Connection takeOff_, land_, count_, dirty_, clean_;
};

}  // namespace airport::testing
