#include "platform/nav/Navigation.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "platform/nav/NavAgent.h"
#include "platform/nav/NavShapes.h"

namespace airport {
namespace {

// When an agent has arrived the crowd stops steering it, and once nobody walks the crowd stops
// stepping. An agent arrives
//   - this close to its destination and this slow (it then drifts a few millimetres at most), or
//   - when, this near to it, kNearSeconds of steps bring it no closer, or it is held up there
//     (below): others stand in the way, and steering on would only have them all jostle for ever.
constexpr float kArrivalDistance = 0.05f;
constexpr float kArrivalSpeed = 0.25f;
constexpr float kNearDistance = 0.25f;
constexpr float kNearSeconds = 0.5f;  // long enough to come back from overshooting
constexpr float kProgress = 0.01f;    // what the steps must gain
// An arrived agent moved farther than this off its destination walks back when told it again.
constexpr float kReturnDistance = 0.3f;
// A steering agent slower than this for kStillSeconds of steps waits, held up far from its
// destination: until somebody else walks nothing would move it, so it does not keep the crowd
// stepping. A turn through a standstill lasts a step at most.
constexpr float kRestSpeed = 0.05f;
constexpr float kStillSeconds = 1.0f / 6.0f;
// Near its destination an agent closes in: it steers straight for it, for avoiding the others
// there only makes it dither round the spot, and it keeps only a little room round itself, so
// that walkers sent to one spot together (a flight to its gate's door, passengers to an exit)
// all come within reach of it instead of holding each other off it for good. The crowd slows an
// agent down over twice its radius before the end of its way; a closing-in agent is slowed over
// the whole range instead, as it was before it shrank, so that it does not overshoot.
constexpr float kClosingInRange = 0.7f;
constexpr float kClosingInRadius = 0.1f;
constexpr float kNotNear = std::numeric_limits<float>::infinity();
// Slower than this an agent keeps its facing rather than turning to a jitter.
constexpr float kTurnSpeed = 0.1f;
// How far round itself an agent looks for others and for walls, in agent radii.
constexpr float kLookRoundRadii = 12.0f;
// How far from where its node stands an agent is put onto the area when it joins the crowd, in
// agent radii across and up or down.
constexpr float kPlacementRadiiAcross = 2.0f;
constexpr float kPlacementRadiiUpDown = 1.5f;

float LookRoundRange(const NavSettings& settings) { return kLookRoundRadii * settings.agentRadius; }

glm::vec3 ToVec(const float* v) { return {v[0], v[1], v[2]}; }

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }

bool IsPlanning(const dtCrowdAgent& ag) {
  return ag.targetState == DT_CROWDAGENT_TARGET_REQUESTING || ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
         ag.targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

std::string PointText(const glm::vec3& p) {
  char text[64];
  std::snprintf(text, sizeof text, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x), static_cast<double>(p.y),
                static_cast<double>(p.z));
  return text;
}

// Turns the node towards `target` by at most `maxRadians`; whether it has still farther to turn.
bool TurnTowards(Node& node, const glm::quat& target, float maxRadians) {
  const glm::quat current = node.Rotation();
  const float cosHalf = std::min(1.0f, std::abs(glm::dot(current, target)));
  const float angle = 2.0f * std::acos(cosHalf);
  if (angle <= maxRadians) {
    node.SetRotation(target);
    return false;
  }
  node.SetRotation(Slerp(current, target, maxRadians / angle));
  return true;
}

// A wait in seconds as a count of steps of `step` seconds, one at least.
int StepsIn(float seconds, float step) { return std::max(1, static_cast<int>(std::lround(seconds / step))); }

}  // namespace

void Navigation::CrowdDeleter::operator()(dtCrowd* crowd) const { dtFreeCrowd(crowd); }

Navigation::Navigation(World& world, NavSettings settings)
    : world_(world),
      settings_(settings),
      step_(settings.crowdStep > 0.0f ? settings.crowdStep : NavSettings{}.crowdStep),
      nearStepLimit_(StepsIn(kNearSeconds, step_)),
      stillStepLimit_(StepsIn(kStillSeconds, step_)) {
  world_.AddSystem(*this, SystemOrder::Navigation);
  world_.SetShared<Navigation>(this);
}

Navigation::~Navigation() {
  for (NavAgent* agent : agents_) {
    agent->navigation_ = nullptr;
    agent->crowdIndex_ = -1;
  }
  if (world_.Shared<Navigation>() == this) world_.SetShared<Navigation>(nullptr);
  world_.RemoveSystem(*this);
}

// --- the walkable area ---

void Navigation::AddShape(NavShape& shape, bool floor) {
  (floor ? floors_ : obstacles_).push_back(&shape);
  needsBuild_ = true;
}

void Navigation::RemoveShape(NavShape& shape, bool floor) {
  std::erase(floor ? floors_ : obstacles_, &shape);
  needsBuild_ = true;
}

void Navigation::OnFrameBegin() {
  if (needsBuild_) Rebuild();
}

void Navigation::Rebuild() {
  needsBuild_ = false;
  built_ = true;
  for (NavAgent* agent : agents_) {
    agent->crowdIndex_ = -1;
    agent->resting_ = false;  // every agent joins the new crowd, and rests again once there
  }
  crowd_.reset();
  area_.reset();

  std::vector<NavBox> floors, obstacles;
  floors.reserve(floors_.size());
  obstacles.reserve(obstacles_.size());
  for (const NavShape* s : floors_) floors.push_back(s->WorldBox());
  for (const NavShape* s : obstacles_) obstacles.push_back(s->WorldBox());
  std::string error;
  area_ = WalkableArea::Build(floors, obstacles, settings_, error);
  if (!area_) {
    world_.Log().Write("Navigation: " + error + "; agents stand still");
    return;
  }

  // The crowd sorts its agents into square cells three times the radius it is given, and each
  // agent's look round reads every cell that it covers: cells as wide as the look round make that
  // 3 x 3 cells rather than 9 x 9. (The crowd's own reach for placing agents grows with the
  // radius too; JoinCrowd places them itself.)
  crowd_.reset(dtAllocCrowd());
  if (!crowd_ || !crowd_->init(std::max(1, settings_.maxAgents), LookRoundRange(settings_) / 3.0f, &area_->Mesh())) {
    world_.Log().Write("Navigation: the crowd could not be made for " + std::to_string(settings_.maxAgents) +
                       " agents; agents stand still");
    crowd_.reset();
    return;
  }
  dtObstacleAvoidanceParams avoidance;
  std::memcpy(&avoidance, crowd_->getObstacleAvoidanceParams(0), sizeof(avoidance));
  // Adaptive sampling one level deep: smooth enough for a queue, cheap enough for hundreds.
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 1;
  crowd_->setObstacleAvoidanceParams(0, &avoidance);

  walking_ = false;
  for (NavAgent* agent : agents_) JoinCrowd(*agent);
}

// --- agents ---

void Navigation::AddAgent(NavAgent& agent) {
  agents_.push_back(&agent);
  agent.crowdIndex_ = -1;
  if (crowd_)
    JoinCrowd(agent);
  else if (!built_)
    needsBuild_ = true;  // so that a scene without floors hears why its agents stand
}

void Navigation::RemoveAgent(NavAgent& agent) {
  if (crowd_ && agent.crowdIndex_ >= 0) crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.resting_ = false;
  std::erase(agents_, &agent);
}

int Navigation::CrowdCount() const {
  const auto inCrowd = [](const NavAgent* agent) { return agent->crowdIndex_ >= 0; };
  return static_cast<int>(std::count_if(agents_.begin(), agents_.end(), inCrowd));
}

// The crowd steps every agent it holds, standing or not, whenever anybody walks: an agent that
// has arrived leaves it, and comes back with its next destination. Walkers then pass the ones
// that stand rather than steer round them.
void Navigation::Rest(NavAgent& agent) {
  if (agent.shown_ != agent.stepTo_) {
    agent.shown_ = agent.stepTo_;  // it steps a few millimetres at most at its end
    agent.GetNode().SetPosition(agent.shown_);
  }
  crowd_->removeAgent(agent.crowdIndex_);
  agent.crowdIndex_ = -1;
  agent.resting_ = true;
}

dtCrowdAgentParams Navigation::Parameters(const NavAgent& agent) const {
  dtCrowdAgentParams p{};
  p.radius = agent.closingIn_ ? kClosingInRadius : settings_.agentRadius;
  p.height = settings_.agentHeight;
  p.maxAcceleration = agent.acceleration;
  p.maxSpeed = agent.closingIn_ ? agent.speed * agent.closingInShare_ : agent.speed;
  p.collisionQueryRange = LookRoundRange(settings_);
  // No separation: it pushes agents off destinations that lie close together, as a line's places do.
  // No shortcut by sight at every step (a ray cast per agent, and the only use of a path
  // optimisation range): the corners of the way are pulled tight through its polygons anyway, and
  // the way is mended every half second.
  p.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_TOPO |
                  (agent.obstacleAvoidance && agent.company_ && !agent.closingIn_ ? DT_CROWD_OBSTACLE_AVOIDANCE : 0);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = const_cast<NavAgent*>(&agent);
  return p;
}

void Navigation::JoinCrowd(NavAgent& agent) {
  agent.closingIn_ = false;
  agent.company_ = true;  // until the crowd has looked round it
  const glm::vec3 position = agent.GetNode().Position();
  const float reach[3] = {kPlacementRadiiAcross * settings_.agentRadius, kPlacementRadiiUpDown * settings_.agentRadius,
                          kPlacementRadiiAcross * settings_.agentRadius};
  dtPolyRef ref = 0;
  glm::vec3 placed;
  crowd_->getNavMeshQuery()->findNearestPoly(glm::value_ptr(position), reach, crowd_->getFilter(0), &ref,
                                             glm::value_ptr(placed));
  if (ref == 0) {
    if (!agent.reportedOffArea_)
      world_.Log().Write("NavAgent on '" + agent.GetNode().Path() + "': it stands off the walkable area at " +
                         PointText(position) + ", so it stands still");
    agent.reportedOffArea_ = true;
    return;
  }
  const dtCrowdAgentParams params = Parameters(agent);
  const int index = crowd_->addAgent(glm::value_ptr(placed), &params);
  if (index < 0) {
    world_.Log().Write("NavAgent on '" + agent.GetNode().Path() + "': the crowd is full (" +
                       std::to_string(settings_.maxAgents) + " agents), so it stands still");
    return;
  }
  const dtCrowdAgent* ag = crowd_->getAgent(index);
  agent.crowdIndex_ = index;
  agent.stepTo_ = agent.stepFrom_ = agent.shown_ = ToVec(ag->npos);
  agent.turning_ = false;
  agent.GetNode().SetPosition(agent.shown_);  // onto the floor
  if (agent.hasDestination_) RequestDestination(agent);
}

void Navigation::RequestDestination(NavAgent& agent) {
  if (agent.resting_) {
    agent.resting_ = false;
    JoinCrowd(agent);  // which asks again
    return;
  }
  if (!crowd_ || agent.crowdIndex_ < 0) return;  // asked for again once it is on the area
  const float extents[3] = {2.0f, settings_.agentHeight, 2.0f};
  dtPolyRef ref = 0;
  glm::vec3 nearest;
  crowd_->getNavMeshQuery()->findNearestPoly(glm::value_ptr(agent.destination_), extents, crowd_->getFilter(0), &ref,
                                             glm::value_ptr(nearest));
  if (ref == 0) {
    if (!agent.reportedOffArea_)
      world_.Log().Write("NavAgent on '" + agent.GetNode().Path() + "': its destination " +
                         PointText(agent.destination_) + " is off the walkable area");
    agent.reportedOffArea_ = true;
    crowd_->resetMoveTarget(agent.crowdIndex_);
    return;
  }
  UpdateSteering(agent, kNotNear, agent.company_);
  crowd_->requestMoveTarget(agent.crowdIndex_, ref, glm::value_ptr(nearest));
  agent.target_ = nearest;
  agent.nearSteps_ = 0;
  agent.stillSteps_ = 0;
  stepDue_ = stepDue_ || !walking_;
  walking_ = true;
}

void Navigation::ApplyParameters(const NavAgent& agent) {
  if (!crowd_ || agent.crowdIndex_ < 0) return;
  const dtCrowdAgentParams params = Parameters(agent);
  crowd_->updateAgentParameters(agent.crowdIndex_, &params);
}

glm::vec3 Navigation::Velocity(const NavAgent& agent) const {
  if (!walking_ || agent.crowdIndex_ < 0) return glm::vec3(0.0f);  // a resting crowd stands still
  return ToVec(crowd_->getAgent(agent.crowdIndex_)->vel);
}

bool Navigation::HasArrivedAwayFrom(const NavAgent& agent) const {
  if (!agent.resting_) return false;
  // Asked at every frame for everybody that stands: no root taken.
  const glm::vec3 offset = agent.GetNode().Position() - agent.target_;
  return offset.x * offset.x + offset.z * offset.z > kReturnDistance * kReturnDistance;
}

float Navigation::RemainingDistance(const NavAgent& agent) const {
  if (agent.crowdIndex_ < 0) return FlatDistance(agent.GetNode().Position(), agent.destination_);
  const dtCrowdAgent& ag = *crowd_->getAgent(agent.crowdIndex_);
  if (ag.targetState != DT_CROWDAGENT_TARGET_VALID) return FlatDistance(agent.stepTo_, agent.target_);
  // The crowd keeps the next few corners of the path; past the last of them count the straight line.
  glm::vec3 at = ToVec(ag.npos);
  float distance = 0.0f;
  for (int i = 0; i < ag.ncorners; ++i) {
    const glm::vec3 corner = ToVec(&ag.cornerVerts[i * 3]);
    distance += FlatDistance(at, corner);
    at = corner;
    if (ag.cornerFlags[i] & DT_STRAIGHTPATH_END) return distance;
  }
  return distance + FlatDistance(at, ToVec(ag.corridor.getTarget()));
}

bool Navigation::HasArrived(NavAgent& agent, float distance, float speed) const {
  if (distance <= kArrivalDistance && speed <= kArrivalSpeed) return true;
  if (distance > kNearDistance) {
    agent.nearSteps_ = 0;
    return false;
  }
  if (agent.stillSteps_ >= stillStepLimit_) return true;
  if (agent.nearSteps_ == 0) agent.nearFrom_ = distance;
  if (++agent.nearSteps_ < nearStepLimit_) return false;
  if (distance > agent.nearFrom_ - kProgress) return true;
  agent.nearSteps_ = 0;  // closing in: watch the next steps
  return false;
}

void Navigation::UpdateSteering(NavAgent& agent, float distance, bool company) {
  const bool closingIn = distance <= kClosingInRange;
  if (!closingIn && !agent.closingIn_ && company == agent.company_) return;
  agent.closingIn_ = closingIn;
  agent.closingInShare_ = closingIn ? distance / kClosingInRange : 1.0f;
  agent.company_ = company;
  ApplyParameters(agent);
}

void Navigation::OnFrameUpdate() {
  const float dt = world_.DeltaTime();
  if (!crowd_ || !walking_ || dt <= 0.0f) return;
  // A little slack, so that three frames of 1/60 s make a step of 1/20 s despite rounding.
  constexpr float kSlack = 1e-6f;
  sinceStep_ = stepDue_ ? step_ : sinceStep_ + dt;
  stepDue_ = false;
  while (walking_ && sinceStep_ >= step_ - kSlack) {
    sinceStep_ = std::max(0.0f, sinceStep_ - step_);
    StepCrowd();
  }
  // A crowd that came to rest stands where its last step left it.
  ShowBetweenSteps(walking_ ? std::min(sinceStep_ / step_, 1.0f) : 1.0f, dt);
}

void Navigation::StepCrowd() {
  crowd_->update(step_, nullptr);
  walking_ = false;
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    const dtCrowdAgent& ag = *crowd_->getAgent(agent->crowdIndex_);
    const glm::vec3 position = ToVec(ag.npos);
    // How fast it really went: pressed against others its velocity can be high while it stands.
    const float speed = FlatDistance(position, agent->stepTo_) / step_;
    agent->stepFrom_ = agent->stepTo_;
    agent->stepTo_ = position;
    const glm::vec3 velocity = ToVec(ag.vel);
    agent->turning_ = velocity.x * velocity.x + velocity.z * velocity.z > kTurnSpeed * kTurnSpeed;
    if (agent->turning_) agent->facing_ = LookRotation(glm::vec3(velocity.x, 0.0f, velocity.z));
    const bool moving = speed > std::min(kRestSpeed, 0.5f * ag.params.maxSpeed);
    agent->stillSteps_ = moving ? 0 : std::min(agent->stillSteps_ + 1, stillStepLimit_);
    if (ag.targetState == DT_CROWDAGENT_TARGET_VALID) {
      const float distance = FlatDistance(position, agent->target_);
      // With nobody within its collision query range (of those the crowd steps) it follows its
      // way round walls and furniture without steering round anyone, which spares the crowd most
      // of its cost for it; it avoids again from the step after somebody comes near.
      UpdateSteering(*agent, distance, ag.nneis > 0);
      if (HasArrived(*agent, distance, speed)) {
        Rest(*agent);
        continue;
      }
    }
    const bool steering = ag.targetState == DT_CROWDAGENT_TARGET_VALID && agent->stillSteps_ < stillStepLimit_;
    walking_ = walking_ || moving || steering || IsPlanning(ag);
  }
}

void Navigation::ShowBetweenSteps(float along, float dt) {
  for (NavAgent* agent : agents_) {
    if (agent->crowdIndex_ < 0) continue;
    Node& node = agent->GetNode();
    const glm::vec3 shown = agent->stepFrom_ + (agent->stepTo_ - agent->stepFrom_) * along;
    // A node that the crowd leaves where it stands may be placed by others meanwhile.
    if (shown != agent->shown_) {
      agent->shown_ = shown;
      node.SetPosition(shown);
    }
    if (agent->turning_) agent->turning_ = TurnTowards(node, agent->facing_, glm::radians(agent->angularSpeed) * dt);
  }
}

}  // namespace airport
