#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "app/autopilot/Finger.h"
#include "app/autopilot/Sight.h"
#include "platform/core/Random.h"
#include "platform/core/World.h"
#include "platform/nav/WalkableArea.h"

namespace airport {

class Collider;
class PlayerMover;
class PointerInput;

// --autopilot: plays the game as a person would, through the pointer only. It reads the world
// (where the places are, what waits there) and goes after the first of its wants (Wants.h) that
// has a place for it: it plans a way there over the walkable area, presses the finger down and
// drags it along the way's corners, and lifts it to stand in the place's zone for as long as the
// place draws it. A place it cannot reach, or that keeps it standing past the want's patience, is
// left alone for a while. Where the finger comes down, which of several places it takes and how
// long it pauses between two are drawn from a random source of its own, seeded by the run's seed,
// so that a run repeats exactly and leaves the game's own random numbers alone. A gate's skin choice,
// once its panel has been up for a moment, it takes as a tap on one of the two TAKE buttons would,
// the one drawn at random, so that an upgrade it paid for goes on.
//
// Its one moment of the frame is the start, before the pointer is sampled (it is added with the
// pointer scripts' order); the joystick reads the finger in that frame and the player walks on it
// in the next frame's physics, so it aims from where the player will be by then.
class Autopilot final : public WorldSystem {
public:
  // Looks over the spawned scene; the scene must outlive it.
  Autopilot(World& world, PointerInput& pointer, std::uint32_t seed);

  void OnFrameBegin() override;

private:
  enum class Mode { Looking, Pausing, Walking, Standing };
  struct Goal {
    std::size_t want = 0;  // its row of Wants()
    std::size_t place = 0;
    glm::vec3 point{0.0f};  // where to stand: the walkable point nearest the zone's centre
  };
  // A place left alone, known by its zone: the loose items' places change their order as items
  // come and go.
  struct Shunned {
    Handle<const Collider> zone;
    double until;
  };
  struct Candidate {
    std::size_t place;
    float weight;
  };

  // --- the skin choice ---
  void TakeOpenChoice();

  // --- choosing ---
  void Choose(const glm::vec3& at);
  // The first row, up to `rows`, with a place that draws the player and is not shunned; the row's
  // such places in `candidates_`. Returns `rows` when there is none.
  std::size_t FirstWantedRow(std::size_t rows, const glm::vec3& at);
  bool IsShunned(const Collider& zone) const;
  void Shun(const Goal& goal);
  bool HasWay(const Goal& goal, const glm::vec3& at, glm::vec3& point);
  // The goal's zone while its place still draws the player, else null.
  const Collider* GoalZone() const;
  // An earlier row has a place now: the goal yields to it.
  bool IsOutranked(const glm::vec3& at);

  // --- moving ---
  void Walk(const PlayerMover& mover, const glm::vec3& at);
  void Stand(const glm::vec3& at);
  // Lifts the finger and pauses before looking again.
  void Finish();
  // Where the player will stand when the finger's next drag takes effect.
  glm::vec3 Predicted(const PlayerMover& mover, const WalkableArea& area);
  // The joystick deflection that walks the player along `walk` (a world direction on the ground,
  // at most 1 long) under the mover's camera.
  static glm::vec2 Deflection(const PlayerMover& mover, const glm::vec3& walk);

  World& world_;
  Sight sight_;
  Finger finger_;
  Random random_;

  Mode mode_ = Mode::Looking;
  double until_ = 0.0;  // Looking: the next look; Pausing: its end; Standing: the end of patience
  double nextReconsider_ = 0.0;
  Goal goal_;
  std::vector<glm::vec3> corners_;  // the way to the goal; corners_[corner_] is the next to reach
  std::size_t corner_ = 0;
  glm::vec3 pending_{0.0f};  // the world velocity of the last drag, not yet walked
  WalkableArea::Footing footing_;  // the player's, as of the last prediction
  // Progress towards the next corner, to notice a player that gets nowhere.
  float bestDistance_ = 0.0f;
  double lastProgress_ = 0.0;
  int replans_ = 0;
  std::vector<Candidate> candidates_;
  std::vector<Shunned> shunned_;
  double choiceSeenAt_ = -1.0;  // when the open choice panel was first seen; below 0: none is open
};

}  // namespace airport
