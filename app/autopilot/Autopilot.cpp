#include "app/autopilot/Autopilot.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <limits>

#include "app/autopilot/Wants.h"
#include "game/player/PlayerMover.h"
#include "game/player/TouchInputManager.h"
#include "game/upgrades/RoomUIManager.h"
#include "platform/camera/Camera.h"
#include "platform/nav/Navigation.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Button.h"

namespace airport {

namespace {

// How often it looks around while nothing draws it, and whether an earlier want calls while busy.
constexpr double kLookSeconds = 0.25;
// A person's pause between two goals.
constexpr float kShortestPause = 0.1f, kLongestPause = 0.4f;
// Where a thumb comes down, in viewport units of both sides.
constexpr float kThumbLow = 0.3f, kThumbHigh = 0.7f;
// Close enough to the point it stands at; a stride of a frame is about 0.1 m.
constexpr float kArriveDistance = 0.1f;
// Less than this much nearer the next corner in kStuckSeconds is getting nowhere; the way is then
// planned again, and after kMostReplans plans more the goal is shunned for kShunSeconds.
constexpr float kProgressDistance = 0.05f;
constexpr double kStuckSeconds = 1.0;
constexpr int kMostReplans = 2;
constexpr double kShunSeconds = 10.0;

constexpr float kFar = std::numeric_limits<float>::max();

// A person reads a choice panel for a moment before taking one of its skins.
constexpr double kChoiceSeconds = 1.0;

float FlatDistance(const glm::vec3& a, const glm::vec3& b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

glm::vec3 ZoneCentre(const Collider& zone) { return zone.GetNode().TransformPoint(zone.center); }

}  // namespace

Autopilot::Autopilot(World& world, PointerInput& pointer, std::uint32_t seed)
    : world_(world), sight_(LookAt(world)), finger_(pointer), random_(seed) {
  if (!sight_.mover) world_.Log().Write("autopilot: the scene has no player (PlayerMover) to steer");
}

void Autopilot::OnFrameBegin() {
  const PlayerMover* mover = sight_.mover.Get();
  const Navigation* navigation = world_.Shared<Navigation>();
  const WalkableArea* area = navigation ? navigation->Area() : nullptr;
  if (!mover || !sight_.joystick || !area) {  // nobody to steer, or no floor planned yet
    finger_.Lift();
    return;
  }
  TakeOpenChoice();
  const glm::vec3 at = Predicted(*mover, *area);
  const double now = world_.Time();
  switch (mode_) {
    case Mode::Looking:
    case Mode::Pausing:
      if (now >= until_) Choose(at);
      break;
    case Mode::Walking: Walk(*mover, at); break;
    case Mode::Standing: Stand(at); break;
  }
}

// The skin choice

void Autopilot::TakeOpenChoice() {
  const double now = world_.Time();
  for (const Handle<RoomUIManager>& choice : sight_.choicePanels) {
    const RoomUIManager* panel = choice.Get();
    if (!panel || !panel->UIPanel->ActiveInHierarchy()) continue;
    if (choiceSeenAt_ < 0.0) choiceSeenAt_ = now;
    if (now - choiceSeenAt_ < kChoiceSeconds) return;
    const bool takeA = random_.Range(0.0f, 1.0f) < 0.5f;
    (takeA ? panel->ChoiceAGet_Button : panel->ChoiceBGet_Button)->Click();
    choiceSeenAt_ = -1.0;
    return;
  }
  choiceSeenAt_ = -1.0;
}

// Choosing

void Autopilot::Choose(const glm::vec3& at) {
  const double now = world_.Time();
  SeeLooseItems(world_, sight_);
  const std::size_t rows = Wants().size();
  for (std::size_t row; (row = FirstWantedRow(rows, at)) < rows;) {
    float total = 0.0f;
    for (const Candidate& candidate : candidates_) total += candidate.weight;
    float pick = random_.Range(0.0f, total);
    Goal goal{row, candidates_.back().place};
    for (const Candidate& candidate : candidates_) {
      if (pick < candidate.weight) {
        goal.place = candidate.place;
        break;
      }
      pick -= candidate.weight;
    }
    if (!HasWay(goal, at, goal.point)) {
      Shun(goal);
      continue;
    }
    goal_ = goal;
    corner_ = std::min<std::size_t>(1, corners_.size() - 1);  // the first corner is where it stands
    bestDistance_ = kFar;
    lastProgress_ = now;
    replans_ = 0;
    nextReconsider_ = now + kLookSeconds;
    const TouchInputManager& joystick = *sight_.joystick.Get();
    const float low = std::max(kThumbLow, joystick.radius), high = std::min(kThumbHigh, 1.0f - joystick.radius);
    const glm::vec2 thumb = low < high ? glm::vec2(random_.Range(low, high), random_.Range(low, high)) : glm::vec2(0.5f);
    finger_.Press(*joystick.m_Camera, thumb);  // it drags from the next frame on, once the joystick has its centre
    mode_ = Mode::Walking;
    return;
  }
  mode_ = Mode::Looking;
  until_ = now + kLookSeconds;
}

std::size_t Autopilot::FirstWantedRow(std::size_t rows, const glm::vec3& at) {
  const std::span<const Want> wants = Wants();
  for (std::size_t row = 0; row < rows; ++row) {
    candidates_.clear();
    const std::size_t places = wants[row].Count(sight_);
    for (std::size_t place = 0; place < places; ++place) {
      const Collider* zone = wants[row].Wanted(sight_, place);
      if (zone && !IsShunned(*zone)) {
        const float distance = FlatDistance(at, ZoneCentre(*zone));
        candidates_.push_back({place, 1.0f / ((1.0f + distance) * (1.0f + distance))});  // the near ones mostly
      }
    }
    if (wants[row].nearestOnly && candidates_.size() > 1) {
      const auto nearest = std::max_element(candidates_.begin(), candidates_.end(),
                                            [](const Candidate& a, const Candidate& b) { return a.weight < b.weight; });
      candidates_ = {*nearest};
    }
    if (!candidates_.empty()) return row;
  }
  return rows;
}

bool Autopilot::IsShunned(const Collider& zone) const {
  const double now = world_.Time();
  const Handle<const Collider> known(&zone);
  for (const Shunned& shunned : shunned_)
    if (shunned.zone == known && now < shunned.until) return true;
  return false;
}

// Only a goal whose place still draws the player is shunned: its zone is there.
void Autopilot::Shun(const Goal& goal) {
  const double now = world_.Time();
  std::erase_if(shunned_, [now](const Shunned& shunned) { return now >= shunned.until; });
  shunned_.push_back({Wants()[goal.want].Wanted(sight_, goal.place), now + kShunSeconds});
}

bool Autopilot::HasWay(const Goal& goal, const glm::vec3& at, glm::vec3& point) {
  const WalkableArea& area = *world_.Shared<Navigation>()->Area();
  const Collider& zone = *Wants()[goal.want].Wanted(sight_, goal.place);
  if (!area.NearestPoint(ZoneCentre(zone), point) || !area.FindPath(at, point, corners_)) return false;
  point = corners_.back();
  return true;
}

const Collider* Autopilot::GoalZone() const { return Wants()[goal_.want].Wanted(sight_, goal_.place); }

bool Autopilot::IsOutranked(const glm::vec3& at) {
  const double now = world_.Time();
  if (now < nextReconsider_) return false;
  nextReconsider_ = now + kLookSeconds;
  return FirstWantedRow(goal_.want, at) < goal_.want;
}

// Moving

void Autopilot::Walk(const PlayerMover& mover, const glm::vec3& at) {
  if (!GoalZone() || IsOutranked(at)) {
    Finish();
    return;
  }
  const double now = world_.Time();
  if (mover.IsFreeze) {  // a camera pan holds the player: wait with it
    lastProgress_ = now;
    pending_ = glm::vec3(0.0f);
    return;
  }
  const float stride = mover.moveSpeed * std::max(world_.DeltaTime(), world_.FixedStep());
  const std::size_t last = corners_.size() - 1;
  while (corner_ < last && FlatDistance(at, corners_[corner_]) <= std::max(stride, kArriveDistance)) {
    ++corner_;
    bestDistance_ = kFar;
  }
  glm::vec3 toCorner = corners_[corner_] - at;
  toCorner.y = 0.0f;
  const float distance = glm::length(toCorner);
  if (corner_ == last && distance <= kArriveDistance) {
    finger_.Lift();
    pending_ = glm::vec3(0.0f);
    mode_ = Mode::Standing;
    const float patience = Wants()[goal_.want].patienceSeconds;
    until_ = patience > 0.0f ? now + patience : std::numeric_limits<double>::infinity();
    return;
  }
  if (distance < bestDistance_ - kProgressDistance) {
    bestDistance_ = distance;
    lastProgress_ = now;
  } else if (now - lastProgress_ > kStuckSeconds) {
    const WalkableArea& area = *world_.Shared<Navigation>()->Area();
    if (++replans_ > kMostReplans || !area.FindPath(at, goal_.point, corners_)) {
      Shun(goal_);
      Finish();
      return;
    }
    corner_ = std::min<std::size_t>(1, corners_.size() - 1);
    bestDistance_ = kFar;
    lastProgress_ = now;
    return;
  }
  // Full speed between corners; the last stride slows so that it ends on the point.
  const float share = corner_ == last ? std::min(1.0f, distance / stride) : 1.0f;
  const glm::vec3 walk = toCorner / distance * share;
  const TouchInputManager& joystick = *sight_.joystick.Get();
  finger_.Drag(*joystick.m_Camera, joystick.radius, Deflection(mover, walk));
  pending_ = walk * mover.moveSpeed;
}

void Autopilot::Stand(const glm::vec3& at) {
  if (!GoalZone() || IsOutranked(at)) {
    Finish();
    return;
  }
  if (world_.Time() >= until_) {
    Shun(goal_);
    Finish();
  }
}

void Autopilot::Finish() {
  finger_.Lift();
  pending_ = glm::vec3(0.0f);
  mode_ = Mode::Pausing;
  until_ = world_.Time() + random_.Range(kShortestPause, kLongestPause);
}

glm::vec3 Autopilot::Predicted(const PlayerMover& mover, const WalkableArea& area) {
  const glm::vec3 position = mover.GetNode().Position();
  if (pending_ == glm::vec3(0.0f)) return position;
  return area.ClampMove(position, position + pending_ * world_.DeltaTime(), footing_);
}

// The mover turns the deflection by the camera's heading, the turn that takes the world's forward
// axis to the camera's flattened one; the deflection is the walk turned back by as much.
glm::vec2 Autopilot::Deflection(const PlayerMover& mover, const glm::vec3& walk) {
  const glm::vec3 forward = mover.m_Camera->GetNode().Forward();
  const float length = glm::length(glm::vec2(forward.x, forward.z));
  if (length < 1e-15f) return {walk.x, walk.z};  // looking straight down: no heading
  const float sine = forward.x / length, cosine = forward.z / length;
  return {walk.x * cosine - walk.z * sine, walk.x * sine + walk.z * cosine};
}

}  // namespace airport
