// How long drawing the airport takes, a frame at a time, in a 540 x 960 picture. Needs a display:
//   tests/render/with-display build/bench/render/bench_render
// (with-display uses Mesa's software renderer, the slowest drawing the game will meet).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/camera/MainCamera.h"
#include "platform/render/GlWindow.h"
#include "platform/render/Renderer.h"

namespace airport {
namespace {

void DrawAirport(benchmark::State& state) {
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
  if (error.empty() && window.Open({540, 960}, "bench", false, error) && renderer.Init(AIRPORT_FONT, error)) {
    const render::OffscreenTarget target(540, 960);
    for (int i = 0; i < 30; ++i) session.RunFrame();  // past the first frames
    const render::RenderView view = render::MakeRenderView(*session.Screen().Get(), 540, 960);
    for (auto _ : state) {
      renderer.Draw(session.GetWorld(), view, target.Framebuffer());
      render::Renderer::Finish();
    }
    std::size_t instances = renderer.LastDrawList().seeThrough.size();
    for (const auto& list : renderer.LastDrawList().solids) instances += list.size();
    state.counters["instances"] = static_cast<double>(instances);
    state.SetLabel(window.Renderer());
  } else {
    state.SkipWithError(error.c_str());
  }
  std::filesystem::remove_all(options.saveDir);
}
BENCHMARK(DrawAirport)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
