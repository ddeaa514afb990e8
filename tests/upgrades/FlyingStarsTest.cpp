// A star award shown as stars that fly one by one into the star counter, each credited on arrival.
#include <glm/geometric.hpp>

#include <algorithm>

#include "game/stacking/Flight.h"
#include "game/upgrades/UIXPAnimation.h"
#include "platform/core/Random.h"
#include "tests/upgrades/StarsFixture.h"

namespace airport::testing {
namespace {

constexpr glm::vec3 kSpawn{1.0f, 2.0f, 3.0f};
constexpr glm::vec3 kCounter{-4.0f, 8.0f, 2.0f};

// Hears the counter's additions.
struct Additions {
  std::vector<std::int32_t> amounts;
  void Added(std::int32_t amount) { amounts.push_back(amount); }
};

class FlyingStarsTest : public StarsTest {
protected:
  FlyingStarsTest() {
    Node& hud = world->CreateNode("Hud");
    Node& spawn = world->CreateNode("StarSpawn", &hud);
    spawn.SetPosition(kSpawn);
    Node& collect = world->CreateNode("StarCounter", &hud);
    collect.SetPosition(kCounter);
    Node& star = world->CreateTemplate("Star");
    star.SetLocalScale(glm::vec3(3.0f));  // the award sets its own
    animation = &hud.AddComponent<UIXPAnimation>();
    animation->m_XPResourceData = stars;
    animation->_animationCurve = Curve::Linear();
    animation->starTemplate = TemplateRef{&star};
    animation->starSpawnPoint = &spawn;
    animation->starCollectPoint = &collect;
    world->Spawn(hud);
    stars->AddValueEvent.Subscribe<&Additions::Added>(&additions);
    Frames(1);
  }
  // The stars on screen: the roots made from the star template, not yet destroyed.
  std::vector<Node*> Stars() const {
    std::vector<Node*> shown;
    for (Node* root : world->Roots())
      if (root->Name() == "Star" && !root->IsDestroyed()) shown.push_back(root);
    return shown;
  }
  void Award(std::int32_t count) { animation->StartRoutine(animation->AddValueAnimation(count)); }

  XPResourceData* stars = &Counter();
  UIXPAnimation* animation = nullptr;
  Additions additions;
};

class NoStars : public FlyingStarsTest, public ::testing::WithParamInterface<int> {};

TEST_P(NoStars, ForAnAwardOfNothing) {
  Award(GetParam());
  Frames(120);
  EXPECT_TRUE(Stars().empty());
  EXPECT_EQ(stars->Value(), 0);
  EXPECT_TRUE(additions.amounts.empty());
  EXPECT_FALSE(animation->HasRoutines());
}

INSTANTIATE_TEST_SUITE_P(FlyingStars, NoStars, ::testing::Values(0, -3));

// What one star of an award does, worked out from the world's random numbers in the order the
// award draws them, and the frame loop's rules: a timed wait resumes in the first later frame
// whose game time has reached its end; a flight steps once at its start and once a frame until its
// clock is full, and credits in the frame after.
struct PlannedStar {
  glm::vec3 popped;  // where it appears
  int startFrame;    // its flight's first step
  float duration;
  glm::vec3 middle;
  int creditFrame;
};

std::vector<PlannedStar> Plan(int count, int awardFrame, std::uint32_t seed) {
  Random random(seed);
  std::vector<PlannedStar> plan;
  double time = 0.0;
  std::vector<double> timeAt{0.0};  // game time after each frame
  for (int f = 1; f < 1000; ++f) timeAt.push_back(time += static_cast<double>(kFrame));
  int frame = awardFrame;  // the star appears after this frame (the first), or at its end
  for (int i = 0; i < count; ++i) {
    PlannedStar star;
    const float dx = random.Range(-0.5f, 0.5f), dy = random.Range(-0.5f, 0.5f), dz = random.Range(-0.5f, 0.5f);
    star.popped = kSpawn + glm::vec3(dx, dy, dz);
    const double until = timeAt[static_cast<std::size_t>(frame)] + static_cast<double>(random.Range(0.1f, 0.3f));
    star.startFrame = frame + 1;
    while (timeAt[static_cast<std::size_t>(star.startFrame)] + 1e-6 < until) ++star.startFrame;
    star.duration = random.Range(0.6f, 0.8f);
    star.middle = (star.popped + kCounter) * 0.5f;
    star.middle.x += random.Range(-1.0f, 1.0f);
    int steps = 0;
    for (float clock = 0.0f; clock < star.duration; ++steps) clock = std::min(clock + kFrame, star.duration);
    star.creditFrame = star.startFrame + steps;
    plan.push_back(star);
    frame = star.startFrame;  // the next star appears at the end of that frame
  }
  return plan;
}

TEST_F(FlyingStarsTest, StarsAppearOneByOneAndEachCreditsItsPointOnArrival) {
  const std::vector<PlannedStar> plan = Plan(4, 1, WorldSettings{}.seed);
  Award(4);
  ASSERT_EQ(Stars().size(), 1u) << "the first star appears at once";
  Node& first = *Stars().front();
  EXPECT_EQ(first.Parent(), nullptr) << "at the scene root";
  EXPECT_LT(glm::distance(first.Position(), plan[0].popped), 1e-5f);
  EXPECT_EQ(first.LocalScale(), glm::vec3(1.2f));
  EXPECT_EQ(first.Rotation(), glm::quat(1, 0, 0, 0));

  for (int frame = 2; frame <= plan.back().creditFrame + 2; ++frame) {
    Frames(1);
    int appeared = 0, credited = 0;
    for (std::size_t i = 0; i < plan.size(); ++i) {
      // The next star appears at the end of the frame in which the one before began to fly.
      appeared += i == 0 || frame >= plan[i - 1].startFrame;
      credited += frame >= plan[i].creditFrame;
    }
    EXPECT_EQ(stars->Value(), credited) << "frame " << frame;
    EXPECT_EQ(static_cast<int>(Stars().size()), appeared - credited) << "frame " << frame;
  }
  EXPECT_EQ(additions.amounts, (std::vector<std::int32_t>{1, 1, 1, 1})) << "one raise per star";
  EXPECT_FALSE(animation->HasRoutines());
}

TEST_F(FlyingStarsTest, AStarFliesTheArcThroughTheSwayedMiddleAndShrinks) {
  const PlannedStar star = Plan(1, 1, WorldSettings{}.seed).front();
  Award(1);
  Node& flying = *Stars().front();
  const NodeHandle shown{&flying};
  Frames(star.startFrame - 2);
  EXPECT_LT(glm::distance(flying.Position(), star.popped), 1e-5f) << "it waits where it appeared";
  for (int step = 1; step < star.creditFrame - star.startFrame; ++step) {
    Frames(1);
    const float s = std::min(static_cast<float>(step) * kFrame, star.duration) / star.duration;
    EXPECT_LT(glm::distance(flying.Position(), Arc(star.popped, star.middle, kCounter, s)), 1e-4f) << "step " << step;
    EXPECT_LT(glm::distance(flying.LocalScale(), Arc(glm::vec3(1.2f), glm::vec3(1.0f), glm::vec3(0.5f), s)), 1e-5f);
  }
  Frames(1);
  EXPECT_LT(glm::distance(flying.Position(), kCounter), 1e-4f) << "at the counter";
  EXPECT_EQ(stars->Value(), 0) << "credited a frame after the flight ends";
  Frames(1);
  EXPECT_EQ(stars->Value(), 1);
  EXPECT_FALSE(shown) << "and gone";
}

TEST_F(FlyingStarsTest, TwoAwardsAtOnceCreditEveryStar) {
  Award(2);
  Award(3);
  EXPECT_EQ(Stars().size(), 2u);
  Frames(180);
  EXPECT_EQ(stars->Value(), 5);
  EXPECT_EQ(additions.amounts, (std::vector<std::int32_t>(5, 1)));
  EXPECT_TRUE(Stars().empty());
}

TEST_F(FlyingStarsTest, AStarDestroyedOnItsWayIsCreditedAllTheSame) {
  const PlannedStar star = Plan(1, 1, WorldSettings{}.seed).front();
  Award(1);
  Frames(star.startFrame + 2);  // a few steps into its flight
  world->Destroy(*Stars().front());
  Frames(1);
  EXPECT_EQ(stars->Value(), 0);
  Frames(star.creditFrame - star.startFrame);
  EXPECT_EQ(stars->Value(), 1);
}

}  // namespace
}  // namespace airport::testing
