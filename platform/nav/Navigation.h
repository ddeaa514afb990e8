#pragma once

#include <glm/vec3.hpp>

#include <memory>
#include <vector>

#include "platform/core/World.h"
#include "platform/nav/NavSettings.h"
#include "platform/nav/WalkableArea.h"

class dtCrowd;
struct dtCrowdAgentParams;

namespace airport {

class NavAgent;
class NavShape;

// The world's navigation: builds the walkable area from the scene's NavFloor and NavObstacle
// boxes and walks the NavAgents on it as one crowd. Constructing it adds it to the world as a
// system and as the shared Navigation; it must not outlive the world.
//
// The area is built at the start of the first frame after floors or obstacles appeared or went
// away (normally the first frame of the scene); agents that walk are re-planned on the new area.
// The crowd walks after the components' frame calls, in steps of NavSettings::crowdStep game
// seconds, as many as the frames' time holds. Its steps run one step ahead of the frames: each
// frame places the walkers' nodes on the line between their last two steps, so that they walk
// smoothly at any frame rate. A destination takes effect at the next step; the first one given
// to a resting crowd steps it in the frame's own update. Frames in which nobody walks skip the
// crowd entirely. An agent that has arrived leaves the crowd while it stands (its node at the
// crowd's last step), so that standing agents (a queue, a waiting room) cost the walkers' frames
// nothing; its next destination brings it back.
class Navigation final : public WorldSystem {
public:
  explicit Navigation(World& world, NavSettings settings = {});
  Navigation(const Navigation&) = delete;
  Navigation& operator=(const Navigation&) = delete;
  ~Navigation() override;

  const NavSettings& Settings() const { return settings_; }
  // Null until the first build, or when the scene's boxes make no walkable area.
  const WalkableArea* Area() const { return area_.get(); }
  // Where a body moving from `from` to `to` ends up on the walkable area (see WalkableArea);
  // without an area the move is free.
  glm::vec3 ClampMove(const glm::vec3& from, const glm::vec3& to, WalkableArea::Footing& footing) const {
    return area_ ? area_->ClampMove(from, to, footing) : to;
  }
  // Some agent is on its way (or pushed off its destination); otherwise the crowd rests.
  bool IsAnyoneWalking() const { return walking_; }
  // The agents the crowd steps: those on their way, not those that stand at their destinations.
  int CrowdCount() const;

  void OnFrameBegin() override;
  void OnFrameUpdate() override;

private:
  friend class NavAgent;
  friend class NavShape;
  struct CrowdDeleter {
    void operator()(dtCrowd* crowd) const;
  };

  void AddShape(NavShape& shape, bool floor);
  void RemoveShape(NavShape& shape, bool floor);
  void AddAgent(NavAgent& agent);
  void RemoveAgent(NavAgent& agent);
  void Rest(NavAgent& agent);
  void Rebuild();
  void JoinCrowd(NavAgent& agent);
  void RequestDestination(NavAgent& agent);
  void ApplyParameters(const NavAgent& agent);
  dtCrowdAgentParams Parameters(const NavAgent& agent) const;
  glm::vec3 Velocity(const NavAgent& agent) const;
  float RemainingDistance(const NavAgent& agent) const;
  bool HasArrivedAwayFrom(const NavAgent& agent) const;
  bool HasArrived(NavAgent& agent, float distance, float speed) const;
  void StepCrowd();
  // Places the crowd's nodes `along` (0 to 1) the way from their last step but one to their last.
  void ShowBetweenSteps(float along, float dt);
  // How it steers from the next step on: closing in on its destination `distance` away, round
  // others when it has company.
  void UpdateSteering(NavAgent& agent, float distance, bool company);

  World& world_;
  NavSettings settings_;
  std::vector<NavShape*> floors_, obstacles_;
  std::vector<NavAgent*> agents_;
  std::unique_ptr<WalkableArea> area_;
  std::unique_ptr<dtCrowd, CrowdDeleter> crowd_;
  bool needsBuild_ = false;
  bool built_ = false;  // a build was tried
  bool walking_ = false;
  // The crowd's clock: its step, the game time since its last step, and whether the next frame
  // steps it at once (it was resting).
  float step_;
  float sinceStep_ = 0.0f;
  bool stepDue_ = false;
  // Waits measured in seconds, in crowd steps.
  int nearStepLimit_;
  int stillStepLimit_;
};

}  // namespace airport
