// A crowd of walkers played as the passengers are: per walker a bouncing body, two legs swinging
// about x, a head looking round about y and a pulsing badge, each part a clip player of its own
// with a child that is drawn. Measured: the frame, with every part's world transform read after
// it as drawing and the trigger zones do, per clip player, and that those frames allocate nothing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/anim/ClipPlayer.h"
#include "platform/core/World.h"
#include "tests/support/AllocationCounter.h"

namespace airport {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

AnimationClip Loop(std::string name, float length) {
  AnimationClip clip;
  clip.name = std::move(name);
  clip.length = length;
  clip.loop = true;
  return clip;
}

// The walker's parts, with the keys of the designed passenger.
std::vector<std::vector<AnimationClip>> WalkerParts() {
  AnimationClip body = Loop("Walk", 0.6f);
  body.positionKeys = {{0, {0, 0.9f, 0}}, {0.3f, {0, 0.95f, 0}}, {0.6f, {0, 0.9f, 0}}};
  AnimationClip left = Loop("Walk", 0.6f);
  left.rotationKeys = {{0, {0, 0, 0}}, {0.15f, {30, 0, 0}}, {0.45f, {-30, 0, 0}}, {0.6f, {0, 0, 0}}};
  AnimationClip right = left;
  right.rotationKeys[1].value.x = -30;
  right.rotationKeys[2].value.x = 30;
  AnimationClip head = Loop("Walk", 4.0f);
  head.rotationKeys = {{0, {0, 0, 0}}, {1, {0, 25, 0}}, {2, {0, 0, 0}}, {3, {0, -25, 0}}, {4, {0, 0, 0}}};
  AnimationClip badge = Loop("Walk", 1.0f);
  badge.scaleKeys = {{0, {1, 1, 1}}, {0.5f, {1.2f, 1.2f, 1.2f}}, {1, {1, 1, 1}}};
  return {{body}, {left}, {right}, {head}, {badge}};
}

void BM_WalkersFrame(benchmark::State& state) {
  World world;
  std::vector<Node*> parts;
  const auto designs = WalkerParts();
  for (long w = 0; w < state.range(0); ++w) {
    Node& walker = world.CreateNode("Walker");
    walker.SetLocalPosition({static_cast<float>(w), 0, 0});
    for (const auto& clips : designs) {
      Node& part = world.CreateNode("Part", &walker);
      world.CreateNode("Mesh", &part);
      part.AddComponent<ClipPlayer>().clips = clips;
      parts.push_back(&part);
    }
    world.Spawn(walker);
  }
  world.RunFrame(kFrame);
  for (Node* part : parts) part->GetComponent<ClipPlayer>()->Play("Walk");
  const long before = AllocationCount();
  for (auto _ : state) {
    world.RunFrame(kFrame);
    for (Node* part : parts) benchmark::DoNotOptimize(part->Children().front()->LocalToWorld());
  }
  state.counters["allocs_per_frame"] =
      static_cast<double>(AllocationCount() - before) / static_cast<double>(state.iterations());
  state.SetItemsProcessed(state.iterations() * static_cast<long>(parts.size()));
}
BENCHMARK(BM_WalkersFrame)->Arg(40)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
