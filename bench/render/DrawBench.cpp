// How long drawing the airport takes, a frame at a time, in a 540 x 960 picture: the airport as
// designed, and grown to what a busy game shows (60 passengers with bags, full cash piles, steam
// and sparkles). Needs a display:
//   tests/render/with-display build/bench/render/bench_render
// (with-display uses Mesa's software renderer, the slowest drawing the game will meet; set
// LP_NUM_THREADS=2 to see a small machine).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <filesystem>
#include <memory>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/camera/MainCamera.h"
#include "platform/fx/ParticleEffect.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shape.h"

namespace airport {
namespace {

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

Shape& AddShape(World& world, Node& parent, ShapeKind kind, glm::vec3 at, glm::vec3 size, Color colour) {
  Node& node = world.CreateNode("Part", &parent);
  node.SetLocalPosition(at);
  Shape& shape = node.AddComponent<Shape>();
  shape.kind = kind;
  shape.size = size;
  shape.colour = colour;
  return shape;
}

// A passenger as the game will draw one: legs, body, head, hair and a bag.
void AddPassenger(World& world, Node& parent, glm::vec3 at, int look) {
  const Color clothes[] = {{0.35f, 0.5f, 0.6f, 1}, {0.55f, 0.45f, 0.5f, 1}, {0.45f, 0.55f, 0.4f, 1}, {0.6f, 0.55f, 0.4f, 1}};
  Node& body = world.CreateNode("Passenger", &parent);
  body.SetLocalPosition(at);
  const Color trousers{0.25f, 0.25f, 0.3f, 1};
  AddShape(world, body, ShapeKind::Capsule, {-0.15f, 0.4f, 0}, {0.22f, 0.8f, 0.22f}, trousers);
  AddShape(world, body, ShapeKind::Capsule, {0.15f, 0.4f, 0}, {0.22f, 0.8f, 0.22f}, trousers);
  AddShape(world, body, ShapeKind::Capsule, {0, 1.1f, 0}, {0.66f, 0.95f, 0.46f}, clothes[look % 4]);
  AddShape(world, body, ShapeKind::Sphere, {0, 1.72f, 0}, {0.42f, 0.42f, 0.42f}, {0.9f, 0.75f, 0.6f, 1});
  AddShape(world, body, ShapeKind::Sphere, {0, 1.82f, -0.04f}, {0.44f, 0.3f, 0.44f}, {0.3f, 0.2f, 0.1f, 1});
  AddShape(world, body, ShapeKind::Box, {0.45f, 0.3f, 0}, {0.3f, 0.55f, 0.45f}, {0.2f, 0.3f, 0.6f, 1});
}

// A pile of cash notes, like the one by the desk.
void AddCashPile(World& world, Node& parent, glm::vec3 at) {
  for (int layer = 0; layer < 3; ++layer)
    for (int row = 0; row < 3; ++row)
      for (int column = 0; column < 2; ++column) {
        const glm::vec3 note = at + glm::vec3(0.62f * static_cast<float>(column), 0.06f + 0.13f * static_cast<float>(layer),
                                              0.36f * static_cast<float>(row));
        AddShape(world, parent, ShapeKind::Box, note, {0.56f, 0.11f, 0.3f}, {0.3f, 0.7f, 0.35f, 1});
        AddShape(world, parent, ShapeKind::Box, note + glm::vec3(0, 0.056f, 0), {0.2f, 0.005f, 0.31f}, {0.85f, 0.95f, 0.8f, 1});
      }
}

void AddEffect(World& world, Node& parent, glm::vec3 at, Color colour) {
  Node& node = world.CreateNode("Effect", &parent);
  node.SetLocalPosition(at);
  auto& effect = node.AddComponent<ParticleEffect>();
  effect.emissionRate = {40, 40};
  effect.startLifetime = {1.5f, 1.5f};
  effect.startSpeed = {1.0f, 1.5f};
  effect.startSize = {0.25f, 0.35f};
  effect.endSizeFactor = 2.0f;
  effect.startColour = colour;
  effect.endColour = {colour.r, colour.g, colour.b, 0};
}

// What a busy airport adds around the desk, where the camera looks at the start: passengers in
// the queue and the hall, walking to the gates and back, piles of cash and effects.
void GrowAirport(World& world) {
  Node& crowd = world.CreateNode("Crowd");
  for (int i = 0; i < 60; ++i) {
    const float column = static_cast<float>(i % 10), row = static_cast<float>(i / 10);
    AddPassenger(world, crowd, {-9.0f + 2.0f * column, 0, -6.0f + 3.5f * row}, i);
  }
  for (int pile = 0; pile < 4; ++pile) AddCashPile(world, crowd, {-6.0f + 3.0f * static_cast<float>(pile), 0, 12.0f});
  AddEffect(world, crowd, {-4, 0.5f, 10}, {1, 1, 1, 0.7f});
  AddEffect(world, crowd, {4, 0.5f, 10}, {1, 0.9f, 0.3f, 0.9f});
  AddEffect(world, crowd, {0, 0.5f, 16}, {0.6f, 0.8f, 1, 0.8f});
  world.Spawn(crowd);
}

void DrawAirport(benchmark::State& state, bool grown) {
  ComponentRegistry registry;
  RegisterComponentTypes(registry);
  Options options;
  options.saveDir = std::filesystem::temp_directory_path() / "airport-draw-bench";
  std::filesystem::remove_all(options.saveDir);
  GameSession session(options, registry);
  render::GlWindow window;
  render::Renderer renderer;
  std::string error;
  if (std::string problem = session.Start(); !problem.empty()) error = problem;
  // The start-of-run view of a spot to buy would take the camera away from the desk.
  Node* notifier = error.empty() ? session.GetWorld().FindByPath("Airport/Unlockers/Notifier") : nullptr;
  if (error.empty() && !notifier) error = "the scene has no Airport/Unlockers/Notifier to keep the camera at the desk";
  if (error.empty() && window.Open({540, 960}, "bench", false, error) && renderer.Init(AIRPORT_FONT, error)) {
    notifier->SetActive(false);
    if (grown) GrowAirport(session.GetWorld());
    const render::OffscreenTarget target(540, 960);
    for (int i = 0; i < 90; ++i) session.RunFrame();  // past the first frames, effects running
    const render::RenderView view = render::MakeRenderView(*session.Screen().Get(), 540, 960);
    const double cpuStart = ProcessCpuSeconds();
    for (auto _ : state) {
      renderer.Draw(session.GetWorld(), view, target.Framebuffer());
      render::Renderer::Finish();
    }
    // The software renderer's own threads are not in the benchmark's CPU time.
    state.counters["cpu_ms_all_threads"] =
        benchmark::Counter((ProcessCpuSeconds() - cpuStart) * 1e3, benchmark::Counter::kAvgIterations);
    const render::DrawList& drawn = renderer.LastDrawList();
    std::size_t instances = drawn.seeThrough.size();
    for (const auto& list : drawn.solids) instances += list.size();
    state.counters["instances"] = static_cast<double>(instances);
    state.counters["particles"] = static_cast<double>(drawn.particles.size());
    state.SetLabel(window.Renderer());
  } else {
    state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(options.saveDir);
}
BENCHMARK_CAPTURE(DrawAirport, AsDesigned, false)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_CAPTURE(DrawAirport, Grown, true)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
