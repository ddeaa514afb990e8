#pragma once

#include <glm/vec3.hpp>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Random.h"

namespace airport {

// A designer-set number: one constant (min == max) or picked anew, uniformly, between two.
struct FloatRange {
  static constexpr const char* kTypeName = "FloatRange";
  static void Describe(RecordBuilder<FloatRange>& r);

  float min = 0.0f;
  float max = 0.0f;

  float Pick(Random& random) const { return min == max ? min : random.Range(min, max); }
};

// A number of particles let out at once, `time` seconds into each emission cycle.
struct ParticleBurst {
  static constexpr const char* kTypeName = "ParticleBurst";
  static void Describe(RecordBuilder<ParticleBurst>& r);

  float time = 0.0f;
  int count = 10;
};

struct Particle {
  glm::vec3 position{0.0f};
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 1.0f;
  float size = 0.1f;
};

// Simple particles (bursts, steam, smoke): emitted from the node into a cone around its up axis,
// simulated in world space so that a moving effect leaves a trail. The simulation runs in every
// build; only the window draws the particles.
class ParticleEffect final : public Component {
public:
  static constexpr const char* kTypeName = "ParticleEffect";
  static void Describe(TypeBuilder<ParticleEffect>& t);

  // --- control ---
  // Starts an emission cycle; does nothing while one runs.
  void Play();
  // Stops emitting; particles already out live their lives.
  void Stop();
  // Lets out `count` particles now, playing or not.
  void Emit(int count);
  // Emitting, or particles still alive.
  bool IsPlaying() const { return emitting_ || !particles_.empty(); }
  bool IsEmitting() const { return emitting_; }

  void SetEmissionRate(FloatRange perSecond) { emissionRate = perSecond; }
  void SetStartSpeed(FloatRange speed) { startSpeed = speed; }
  void SetSimulationSpeed(float speed) { simulationSpeed = speed < 0.0f ? 0.0f : speed; }

  const std::vector<Particle>& Particles() const { return particles_; }

  // --- designer data ---
  bool playOnEnable = true;
  bool looping = true;
  float duration = 1.0f;  // one emission cycle, seconds
  FloatRange emissionRate{10.0f, 10.0f};  // particles per second
  std::vector<ParticleBurst> bursts;
  FloatRange startLifetime{1.0f, 1.0f};
  FloatRange startSpeed{1.0f, 1.0f};
  FloatRange startSize{0.2f, 0.2f};
  float endSizeFactor = 1.0f;  // size at the end of a life, as a factor of the start size
  Color startColour{1.0f, 1.0f, 1.0f, 1.0f};
  Color endColour{1.0f, 1.0f, 1.0f, 0.0f};  // colours blend over each life
  float coneAngle = 25.0f;  // half-angle in degrees around the up axis; 180 sends all ways
  float radius = 0.0f;      // particles start anywhere within this distance of the node
  float gravity = 0.0f;     // downward pull in m/s^2; negative lifts (steam)
  float simulationSpeed = 1.0f;
  int maxParticles = 100;
  static constexpr float kMostPerSecond = 10000.0f;  // emission rate
  static constexpr float kFastestSimulation = 10.0f;

  // --- lifecycle ---
  void OnCreate() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnFrame() override;

private:
  // Advances by `dt` seconds of effect time (the frame time times the simulation speed).
  void Simulate(float dt);
  static std::string CheckData(const ParticleEffect& effect);
  void EmitOne();
  void FireBursts(float from, float to);

  std::vector<Particle> particles_;
  Random random_;  // its own, so that effects never shift the game's random numbers
  bool emitting_ = false;
  float cycleTime_ = 0.0f;
  float pending_ = 0.0f;  // emission owed but not yet a whole particle
};

void RegisterFxTypes(ComponentRegistry& registry);

}  // namespace airport
