/*
 * Steps a particle effect through fixed frames and counts its living particles. Most tests build
 * an `EffectScene`, adjust the effect's public fields, and only then call `Spawn`, because
 * spawning starts the effect and fires any burst at time 0. `Run` then advances the world, and
 * `Alive` or `IsPlaying` shows the outcome. The last two tests go without the scene: one compares
 * the random draws of two worlds, the other calls the type's data check directly.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>

#include "platform/core/World.h"
#include "platform/fx/ParticleEffect.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// One effect on its own node, set up by the test before the node is born.
struct EffectScene {
  // Declaration order matters: `node` is made from `world` and `effect` from `node`, so each must
  // be initialised after the one it uses.
  World world;
  Node& node = world.CreateNode("Steam");
  ParticleEffect& effect = node.AddComponent<ParticleEffect>();

  EffectScene() {
    // With no steady emission, particles come only from bursts or `Emit` unless a test sets a
    // rate. The 10 s lifetime outlasts the shorter runs, so the living count equals the number
    // emitted.
    effect.emissionRate = {0.0f, 0.0f};
    effect.startLifetime = {10.0f, 10.0f};
    effect.maxParticles = 1000;
  }
  void Spawn() { world.Spawn(node); }
  void Run(float seconds) {
    // Rounding matters because the division is inexact: 0.3 s should give 18 frames, and
    // truncating a quotient just below 18 would lose one.
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kFrame)); i < n; ++i) world.RunFrame(kFrame);
  }
  std::size_t Alive() const { return effect.Particles().size(); }
};

TEST(ParticleEffect, EmitsAtItsRateScaledBySimulationSpeed) {
  struct Case {
    float rate, simulationSpeed, seconds;
    // Rate times speed times seconds: 10 * 0.5 * 1 gives 5, and 30 * 1 * 2 gives 60. A zero rate
    // or a zero speed gives none.
    std::size_t expected;
  } cases[] = {{10, 1, 1, 10}, {10, 0.5f, 1, 5}, {30, 1, 2, 60}, {0, 1, 1, 0}, {10, 0, 1, 0}};
  for (const Case& c : cases) {
    EffectScene s;
    s.effect.emissionRate = {c.rate, c.rate};
    s.effect.duration = 5.0f;
    s.effect.simulationSpeed = c.simulationSpeed;
    s.Spawn();
    s.Run(c.seconds);
    // One particle of leeway covers the fraction still pending at the last frame.
    EXPECT_NEAR(static_cast<double>(s.Alive()), static_cast<double>(c.expected), 1.0)
        << "rate " << c.rate << " speed " << c.simulationSpeed << " for " << c.seconds << " s";
  }
}

TEST(ParticleEffect, BurstsFireOncePerCycleAndAtPlay) {
  EffectScene s;
  s.effect.duration = 0.5f;
  s.effect.bursts = {{0.0f, 3}, {0.25f, 2}};
  s.Spawn();
  EXPECT_EQ(s.Alive(), 3u) << "the burst at 0 fires as the effect starts";
  s.Run(0.3f);
  EXPECT_EQ(s.Alive(), 5u);
  // At 1.3 s the burst of 3 has fired at 0, 0.5 and 1.0, and the burst of 2 at 0.25, 0.75 and
  // 1.25, so 9 + 6 = 15. The end lies clear of any burst time, so rounding cannot change the
  // count.
  s.Run(1.0f);  // two more whole cycles
  EXPECT_EQ(s.Alive(), 15u);
}

TEST(ParticleEffect, OneShotEndsAfterItsParticlesDie) {
  EffectScene s;
  s.effect.looping = false;
  s.effect.duration = 0.2f;
  s.effect.startLifetime = {0.5f, 0.5f};
  s.effect.bursts = {{0.0f, 8}};
  s.Spawn();
  EXPECT_TRUE(s.effect.IsPlaying());
  // 0.3 s lies between the end of emission at 0.2 s and the particles' death at 0.5 s, so the
  // effect still plays though it no longer emits.
  s.Run(0.3f);
  EXPECT_FALSE(s.effect.IsEmitting());
  EXPECT_EQ(s.Alive(), 8u);
  s.Run(0.3f);
  EXPECT_EQ(s.Alive(), 0u);
  EXPECT_FALSE(s.effect.IsPlaying());
  s.effect.Play();
  EXPECT_EQ(s.Alive(), 8u) << "playing again starts a new cycle";
}

// Done, with nothing left out, an effect rests out of the frame loop; playing it or an emission
// brings it back, and its particles age and go as before.
TEST(ParticleEffect, AnIdleEffectRestsUntilPlayedOrEmittingAgain) {
  EffectScene s;
  s.effect.looping = false;
  s.effect.duration = 0.2f;
  s.effect.startLifetime = {0.5f, 0.5f};
  s.effect.bursts = {{0.0f, 4}};
  s.Spawn();
  s.Run(0.6f);
  EXPECT_TRUE(s.effect.FrameCallsPaused());
  s.effect.Play();
  s.Run(0.3f);
  EXPECT_EQ(s.Alive(), 4u);
  s.Run(0.3f);
  EXPECT_EQ(s.Alive(), 0u);
  // A few more idle frames, so that `Emit` alone, without `Play`, has to bring the frame calls
  // back. Had they stayed paused, the two particles would never age and the count below would be
  // 2.
  s.Run(0.1f);
  s.effect.Emit(2);
  s.Run(0.6f);
  EXPECT_EQ(s.Alive(), 0u) << "the emitted ones aged";
  EXPECT_TRUE(s.effect.FrameCallsPaused());
}

TEST(ParticleEffect, StopLetsLivingParticlesFinish) {
  EffectScene s;
  s.effect.emissionRate = {20.0f, 20.0f};
  s.effect.startLifetime = {1.0f, 1.0f};
  s.Spawn();
  s.Run(0.5f);
  const std::size_t before = s.Alive();
  ASSERT_GT(before, 5u);
  s.effect.Stop();
  // The oldest particle is now at most about 0.7 s old, short of its 1 s life. The next second
  // takes even the youngest past it.
  s.Run(0.2f);
  EXPECT_EQ(s.Alive(), before) << "nothing new, nothing gone yet";
  s.Run(1.0f);
  EXPECT_EQ(s.Alive(), 0u);
}

TEST(ParticleEffect, PlayWhilePlayingKeepsTheCycle) {
  EffectScene s;
  s.effect.bursts = {{0.0f, 4}};
  s.effect.duration = 10.0f;
  s.Spawn();
  // A restart would fire the burst at 0 a second time and leave 8.
  s.effect.Play();
  EXPECT_EQ(s.Alive(), 4u);
}

TEST(ParticleEffect, RangesArePickedWithinThemAndSetAtRunTime) {
  EffectScene s;
  s.effect.startSpeed = {1.0f, 1.2f};
  s.effect.coneAngle = 0.0f;
  s.effect.startLifetime = {100.0f, 100.0f};
  s.Spawn();
  // Replaces the range set before spawning; a speed still picked from 1 to 1.2 would fail the
  // length check.
  s.effect.SetStartSpeed({3.0f, 3.0f});
  s.effect.Emit(20);
  for (const Particle& p : s.effect.Particles()) {
    EXPECT_NEAR(glm::length(p.velocity), 3.0f, 1e-4f);
    EXPECT_NEAR(p.velocity.y, 3.0f, 1e-4f) << "a cone of 0 degrees sends all along the node's up";
  }
  s.effect.SetEmissionRate({1.0f, 2.0f});
  s.effect.duration = 100.0f;
  s.effect.startLifetime = {100.0f, 100.0f};
  s.Run(10.0f);
  // The 20 emitted by hand outlive the run, and 10 s at 1 to 2 per second adds 10 to 20, with one
  // of leeway at either end.
  EXPECT_GE(s.Alive(), 20u + 10u - 1u);
  EXPECT_LE(s.Alive(), 20u + 20u + 1u);
}

TEST(ParticleEffect, FollowsItsNodesUpAxisAndGravity) {
  EffectScene s;
  s.node.SetLocalEulerAngles({90.0f, 0.0f, 0.0f});  // tipped over: up now lies in the ground plane
  s.effect.coneAngle = 0.0f;
  s.effect.startSpeed = {2.0f, 2.0f};
  s.effect.gravity = 10.0f;
  s.Spawn();
  s.effect.Emit(1);
  const glm::vec3 up = s.node.Up();
  EXPECT_NEAR(glm::dot(glm::normalize(s.effect.Particles()[0].velocity), up), 1.0f, 1e-4f);
  s.Run(0.5f);
  // Gravity pulls along the world's y, not the node's axis. Tipped by 90 degrees, `up.y` is about
  // 0, so the expected value is about -5.
  EXPECT_NEAR(s.effect.Particles()[0].velocity.y, up.y * 2.0f - 5.0f, 0.05f) << "0.5 s of a 10 m/s^2 pull";
}

TEST(ParticleEffect, NeverHoldsMoreThanItsMaximum) {
  EffectScene s;
  s.effect.maxParticles = 7;
  s.effect.emissionRate = {100.0f, 100.0f};
  s.Spawn();
  s.Run(1.0f);
  EXPECT_EQ(s.Alive(), 7u);
}

TEST(ParticleEffect, HidingClearsAndShowingPlaysAgain) {
  EffectScene s;
  s.effect.bursts = {{0.0f, 5}};
  s.Spawn();
  // No frame runs between these calls, so clearing and replaying must happen inside `SetActive`
  // itself.
  s.node.SetActive(false);
  EXPECT_EQ(s.Alive(), 0u);
  EXPECT_FALSE(s.effect.IsPlaying());
  s.node.SetActive(true);
  EXPECT_EQ(s.Alive(), 5u);
}

TEST(ParticleEffect, LeavesTheGamesRandomNumbersAlone) {
  auto draws = [](bool withEffect) {
    World world;
    Node& node = world.CreateNode("Smoke");
    if (withEffect) {
      auto& e = node.AddComponent<ParticleEffect>();
      e.emissionRate = {50.0f, 60.0f};
      e.startSpeed = {1.0f, 2.0f};
    }
    world.Spawn(node);
    float sum = 0.0f;
    for (int i = 0; i < 30; ++i) {
      world.RunFrame(kFrame);
      sum += world.GetRandom().Value();
    }
    return sum;
  };
  // Exact equality is meant: one draw taken by the effect from the world's generator would shift
  // every later value in the sum.
  EXPECT_EQ(draws(true), draws(false));
}

TEST(ParticleEffect, RefusesUnsoundData) {
  struct Case {
    void (*spoil)(ParticleEffect&);
    const char* field;
  } cases[] = {
      {[](ParticleEffect& e) { e.duration = 0.0f; }, "duration"},
      {[](ParticleEffect& e) { e.maxParticles = 0; }, "maxParticles"},
      {[](ParticleEffect& e) { e.emissionRate = {3.0f, 1.0f}; }, "emissionRate"},
      {[](ParticleEffect& e) { e.startLifetime = {0.0f, 0.0f}; }, "startLifetime"},
      {[](ParticleEffect& e) { e.bursts = {{0.0f, -1}}; }, "bursts"},
  };
  const ComponentType& type = ComponentTypeOf<ParticleEffect>();
  ParticleEffect sound;
  EXPECT_EQ(type.check(sound), "");
  for (const Case& c : cases) {
    ParticleEffect e;
    c.spoil(e);
    // `rfind` from position 0 matches only a message that begins with the field name. An empty
    // message, meaning the data was accepted, fails as well.
    EXPECT_EQ(type.check(e).rfind(c.field, 0), 0u) << type.check(e);
  }
}

}  // namespace
}  // namespace airport
