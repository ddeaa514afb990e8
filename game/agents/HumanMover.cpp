/*
 * Steers a navigation agent towards a marker or a point and keeps IsReached up to date. The
 * setters only record what is wanted; a routine started on the first frame reads it at each pass,
 * passes it to the agent and measures the distance left. Speed changes go through SetSpeed, which
 * also saves them, except for the random speed, which touches the agent alone.
 */
#include "game/agents/HumanMover.h"

#include <glm/geometric.hpp>

#include "game/frame/PlayerPrefsManager.h"
#include "platform/core/World.h"
#include "platform/nav/NavAgent.h"

namespace airport {
namespace {
constexpr float kMarkerReach = 0.3f;
constexpr float kPointReach = 0.1f;
}  // namespace

void HumanMover::Describe(TypeBuilder<HumanMover>& t) {
  t.Field<&HumanMover::_agentKey>("_agentKey");
  t.Field<&HumanMover::agent>("agent");
  t.Value<&HumanMover::CurrentDestination>("CurrentDestination");
  t.Value<&HumanMover::CurrentVecDestination>("CurrentVecDestination");
  t.Value<&HumanMover::IsReached>("IsReached");
  t.Value<&HumanMover::IsPlaneMode>("IsPlaneMode");
  t.Value<&HumanMover::RandIdle>("RandIdle");
  t.Value<&HumanMover::IsRunning>("IsRunning");
  t.Value<&HumanMover::Speed>("Speed");
  t.Operation<&HumanMover::UpdateAgentSpeed>("UpdateAgentSpeed");
  t.Operation<&HumanMover::SetDestination>("SetDestination");
  t.Operation<&HumanMover::FreezeMovement>("FreezeMovement");
  t.Operation<&HumanMover::UnFreezeMovement>("UnFreezeMovement");
  t.Check(&HumanMover::CheckData);
}

std::string HumanMover::CheckData(const HumanMover& mover) {
  if (!mover.agent) return "agent: the walker needs its navigation agent";
  return "";
}

void HumanMover::OnCreate() {
  prefs_ = &PlayerPrefsManager::Instance(GetWorld());
  // Whatever speed comes back is applied and saved again at once. prefs_ has to be set first,
  // because SetSpeed uses it.
  SetSpeed(prefs_->LoadHumanMoverSpeed(_agentKey, agent->Speed()));
}

void HumanMover::OnFirstFrame() { StartRoutine(DestinationRoutine()); }

float HumanMover::Speed() const { return agent->Speed(); }

void HumanMover::SetSpeed(float value) {
  agent->SetSpeed(value);
  prefs_->SaveHumanMoverSpeed(_agentKey, value);
}

void HumanMover::UpdateAgentSpeed(float speedValue) { SetSpeed(agent->Speed() + speedValue); }

void HumanMover::SetRandomSpeed(float minRandSpeed, float maxRandSpeed) {
  agent->SetSpeed(GetWorld().GetRandom().Range(minRandSpeed, maxRandSpeed));
}

void HumanMover::SetDestination(Node* destination) {
  // Marker and point exclude each other. A point left here would be handled after the marker in
  // the routine and would overrule both the agent's target and IsReached.
  CurrentVecDestination = glm::vec3(0.0f);
  IsReached = false;
  CurrentDestination = NodeHandle(destination);
}

void HumanMover::SetVectorDestination(const glm::vec3& destination) {
  CurrentDestination.Reset();
  CurrentVecDestination = destination;
}

void HumanMover::FreezeMovement() {
  IsPlaneMode = true;
  // With the agent off, the routine skips both distance checks, so the IsReached set below stays
  // true while the walker is seated.
  agent->SetEnabled(false);
  CurrentDestination.Reset();
  IsReached = true;
}

void HumanMover::UnFreezeMovement() {
  agent->SetEnabled(true);
  IsReached = false;
  IsPlaneMode = false;
}

float HumanMover::CheckDistance(const Node& currentPosition, const Node& targetPosition) {
  return glm::distance(currentPosition.Position(), targetPosition.Position());
}

Routine HumanMover::DestinationRoutine() {
  Node& walker = GetNode();
  while (true) {
    // A destroyed marker reads empty: the walker stops heading for it and keeps IsReached.
    Node* const destination = CurrentDestination.Get();
    const bool walking = agent->IsActiveAndEnabled();
    if (destination && walking) {
      const glm::vec3 marker = destination->Position();
      agent->SetDestination(marker);
      // Measured afresh each pass, so a marker that moves away makes this false again. At a
      // distance of 0.2 a marker counts as reached, but a point does not.
      IsReached = glm::distance(walker.Position(), marker) < kMarkerReach;
    }
    // Zero stands for no point, so the exact origin cannot be used as a destination.
    if (CurrentVecDestination != glm::vec3(0.0f) && walking) {
      agent->SetDestination(CurrentVecDestination);
      IsReached = glm::distance(walker.Position(), CurrentVecDestination) < kPointReach;
    }
    // Only a marker has a facing to copy; a walker that arrives at a point keeps its own. The turn
    // is repeated each pass while the walker stands there, so it follows a marker that rotates.
    if (IsReached && destination) walker.SetRotation(LookRotation(destination->Forward()));
    co_await EndOfFrame{};
  }
}

}  // namespace airport
