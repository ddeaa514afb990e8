/*
 * Runs a node's particle effect: emission over a single or repeating cycle, then ageing, motion
 * and removal of what is out. Play resets the cycle, and the frame calls drive Simulate, which
 * first moves the particles already out and then emits new ones through EmitOne, for the steady
 * rate and the bursts alike. Once nothing is emitting and no particle is left, OnFrame pauses its
 * own calls, so whatever starts emission must resume them, as Play and Emit do. CheckData holds
 * the limits on designer data that this arithmetic relies on.
 */
#include "platform/fx/ParticleEffect.h"

#include <glm/geometric.hpp>
#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/World.h"
#include "platform/core/DesignerLimits.h"

namespace airport {

void FloatRange::Describe(RecordBuilder<FloatRange>& r) {
  r.Field<&FloatRange::min>("min");
  r.Field<&FloatRange::max>("max");
}

void ParticleBurst::Describe(RecordBuilder<ParticleBurst>& r) {
  r.Field<&ParticleBurst::time>("time");
  r.Field<&ParticleBurst::count>("count");
}

void ParticleEffect::Describe(TypeBuilder<ParticleEffect>& t) {
  t.Field<&ParticleEffect::playOnEnable>("playOnEnable");
  t.Field<&ParticleEffect::looping>("looping");
  t.Field<&ParticleEffect::duration>("duration");
  t.Field<&ParticleEffect::emissionRate>("emissionRate");
  t.Field<&ParticleEffect::bursts>("bursts");
  t.Field<&ParticleEffect::startLifetime>("startLifetime");
  t.Field<&ParticleEffect::startSpeed>("startSpeed");
  t.Field<&ParticleEffect::startSize>("startSize");
  t.Field<&ParticleEffect::endSizeFactor>("endSizeFactor");
  t.Field<&ParticleEffect::startColour>("startColour");
  t.Field<&ParticleEffect::endColour>("endColour");
  t.Field<&ParticleEffect::coneAngle>("coneAngle");
  t.Field<&ParticleEffect::radius>("radius");
  t.Field<&ParticleEffect::gravity>("gravity");
  t.Field<&ParticleEffect::simulationSpeed>("simulationSpeed");
  t.Field<&ParticleEffect::maxParticles>("maxParticles");
  t.Operation<&ParticleEffect::Play>("Play");
  t.Operation<&ParticleEffect::Stop>("Stop");
  t.Check(&ParticleEffect::CheckData);
}

std::string ParticleEffect::CheckData(const ParticleEffect& e) {
  auto ordered = [](const FloatRange& r) { return r.min <= r.max; };
  if (std::string problem = CheckAboveZero("duration", e.duration, designer_limits::kSeconds); !problem.empty())
    return problem;
  // OnCreate and EmitOne cast this to an unsigned size, where a negative value would turn into a
  // huge one.
  if (e.maxParticles < 1 || e.maxParticles > 10000) return "maxParticles: must lie in 1..10000";
  if (!ordered(e.emissionRate) || e.emissionRate.min < 0.0f) return "emissionRate: min <= max, not below 0";
  // The particles owed are counted out one by one each frame, in a float.
  if (std::string problem = CheckRange("emissionRate.max", e.emissionRate.max, 0.0f, kMostPerSecond); !problem.empty())
    return problem;
  if (!ordered(e.startLifetime) || e.startLifetime.min <= 0.0f) return "startLifetime: min <= max, above 0";
  if (!ordered(e.startSpeed)) return "startSpeed: min <= max";
  if (!ordered(e.startSize) || e.startSize.min < 0.0f) return "startSize: min <= max, not below 0";
  if (std::string problem = CheckRange("simulationSpeed", e.simulationSpeed, 0.0f, kFastestSimulation); !problem.empty())
    return problem;
  for (const ParticleBurst& b : e.bursts) {
    if (b.count < 0 || b.time < 0.0f) return "bursts: time and count must not be below 0";
    // More would be let out and dropped one by one.
    if (std::string problem = CheckRange("bursts.count", b.count, 0, e.maxParticles); !problem.empty()) return problem;
  }
  return "";
}

void ParticleEffect::OnCreate() {
  // Seeded from the name and the place, so that runs repeat and two copies of one effect differ.
  std::uint32_t h = 2166136261u;
  // 32-bit FNV-1a; h carries over from one call to the next, so name and position both shape the
  // seed, and unsigned overflow simply wraps.
  auto mix = [&h](const void* data, std::size_t n) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ bytes[i]) * 16777619u;
  };
  mix(GetNode().Name().data(), GetNode().Name().size());
  const glm::vec3 p = GetNode().Position();
  mix(&p, sizeof p);
  random_.Seed(h);
  particles_.reserve(static_cast<std::size_t>(maxParticles));
}

void ParticleEffect::OnEnabled() {
  if (playOnEnable) Play();
}

void ParticleEffect::OnDisabled() {
  // Without this the Play in OnEnabled would return early and the cycle would not restart from 0.
  emitting_ = false;
  particles_.clear();  // a hidden effect shows nothing when it comes back
}

void ParticleEffect::Play() {
  if (emitting_) return;
  emitting_ = true;
  PauseFrameCalls(false);
  cycleTime_ = 0.0f;
  pending_ = 0.0f;
  // The window (-1, 0] catches bursts set at time 0; Simulate's first window opens just after 0,
  // so they do not fire twice.
  FireBursts(-1.0f, 0.0f);
}

void ParticleEffect::Stop() { emitting_ = false; }

void ParticleEffect::Emit(int count) {
  PauseFrameCalls(false);
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleEffect::EmitOne() {
  if (particles_.size() >= static_cast<std::size_t>(maxParticles)) return;
  const Node& node = GetNode();
  const glm::vec3 up = node.Up();
  // The helper axis must not be nearly parallel to up, or the cross product shrinks towards zero
  // and cannot be normalised. For up = (0, 1, 0) the x axis is taken, giving side = (0, 0, -1).
  const glm::vec3 side = std::abs(up.y) < 0.9f ? glm::normalize(glm::cross(up, glm::vec3(0, 1, 0)))
                                               : glm::normalize(glm::cross(up, glm::vec3(1, 0, 0)));
  const glm::vec3 other = glm::cross(up, side);

  // Uniform over the cap of the cone around up.
  const float cosMax = std::cos(glm::radians(std::clamp(coneAngle, 0.0f, 180.0f)));
  // Drawing the cosine evenly, rather than the angle, gives equal areas of the cap equal chances:
  // a coneAngle of 0 leaves only up itself, 90 a half sphere.
  const float cosTheta = random_.Range(cosMax, 1.0f);
  const float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  const float phi = random_.Range(0.0f, glm::two_pi<float>());
  const glm::vec3 direction = up * cosTheta + (side * std::cos(phi) + other * std::sin(phi)) * sinTheta;

  Particle p;
  p.position = node.Position();
  if (radius > 0.0f) {
    const glm::vec3 r{random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f), random_.Range(-1.0f, 1.0f)};
    p.position += r * radius;
  }
  p.velocity = direction * startSpeed.Pick(random_);
  p.lifetime = startLifetime.Pick(random_);
  p.size = startSize.Pick(random_);
  particles_.push_back(p);
}

void ParticleEffect::FireBursts(float from, float to) {
  for (const ParticleBurst& b : bursts)
    if (b.time > from && b.time <= to) Emit(b.count);
}

void ParticleEffect::OnFrame() {
  Simulate(GetWorld().DeltaTime() * simulationSpeed);
  // With nothing out and nothing to emit it rests until it is played or emits again.
  PauseFrameCalls(!emitting_ && particles_.empty());
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0.0f) return;

  // Age and move what is out; the dead leave by swapping with the last.
  const glm::vec3 pull{0.0f, -gravity, 0.0f};
  for (std::size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The particle moved in here has not been aged yet, so i stays put and the next pass handles
      // it; the order of the list is not kept.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
    ++i;
  }

  if (!emitting_) return;
  const float from = cycleTime_;
  cycleTime_ += dt;
  // Fractions carry over between frames: at 10 per second and steps of 0.016 s each frame adds
  // 0.16, so the seventh reaches 1.12, lets one out and keeps 0.12.
  pending_ += emissionRate.Pick(random_) * dt;
  while (pending_ >= 1.0f) {
    pending_ -= 1.0f;
    EmitOne();
  }
  // The window is open at its start and closed at its end, so back-to-back frames neither miss nor
  // repeat a burst. With duration 1, a step from 0.95 to 1.05 covers (0.95, 1] here and, when
  // looping, (-1, 0.05] after the wrap.
  FireBursts(from, std::min(cycleTime_, duration));
  if (cycleTime_ < duration) return;
  if (!looping) {
    emitting_ = false;
    return;
  }
  // Wrap into the next cycle; a frame longer than a cycle still fires each burst once.
  cycleTime_ = std::fmod(cycleTime_, duration);
  FireBursts(-1.0f, cycleTime_);
}

void RegisterFxTypes(ComponentRegistry& registry) { registry.Register<ParticleEffect>(); }

}  // namespace airport
