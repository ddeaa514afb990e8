// Load time of a designed scene of 5,000 nodes (target: under 50 ms), from its text to a world
// holding it unborn, checks included.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>
#include <string>

#include "platform/core/World.h"
#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneLoader.h"
#include "tests/scene/SceneTestTypes.h"

namespace airport {
namespace {

// 50 areas of 99 spots: every area a gate room, every spot a gauge with the usual mix of designer
// data, every tenth spot a linker with references and an action list.
std::string MakeScene(int areas, int spotsPerArea) {
  std::string text = R"({"templates": [{"name": "Cash", "components": [{"type": "Gauge", "fields": {"_label": "Cash"}}]}],
"nodes": [)";
  for (int a = 0; a < areas; ++a) {
    if (a) text += ",\n";
    const std::string area = "Area " + std::to_string(a);
    text += R"({"name": ")" + area + R"(", "position": [)" + std::to_string(a * 3) +
            R"(, 0, 4], "components": [{"type": "Room", "fields": {"_capacity": 4}}], "children": [)";
    for (int s = 0; s < spotsPerArea; ++s) {
      if (s) text += ",\n";
      const std::string spot = "Spot " + std::to_string(s);
      text += R"({"name": ")" + spot + R"(", "tag": "Spot", "position": [1.5, 0, )" + std::to_string(s) +
              R"(], "rotation": [0, 90, 0], "components": [{"type": "Gauge", "fields": {"_count": )" +
              std::to_string(s) +
              R"(, "_speed": 2.5, "_label": "spot", "_place": [1, 2, 3], "_mood": "Busy", "_steps": [0.5, 1, 2],
"_ease": [{"time": 0, "value": 0, "in": 0, "out": 1}, {"time": 1, "value": 1, "in": 1, "out": 0}]}})";
      if (s % 10 == 9)
        text += R"(, {"type": "Linker", "fields": {"m_Node": ")" + area + R"(/Spot 0", "m_Room": ")" + area +
                R"(#Room", "m_Gauge": ")" + area + "/Spot " + std::to_string(s - 1) +
                R"(#Gauge", "m_Template": "Cash", "OnDone": [{"target": ")" + area +
                R"(#Room", "operation": "Open"}, {"target": ")" + area + "/" + spot +
                R"(#Linker", "operation": "Adopt", "argument": ")" + area + R"("}]}})";
      text += "]}";
    }
    text += "]}";
  }
  return text + "]}";
}

void BM_LoadScene5000Nodes(benchmark::State& state) {
  ComponentRegistry registry;
  scenetest::RegisterSceneTestTypes(registry);
  const std::string text = MakeScene(50, 99);
  for (auto _ : state) {
    auto world = std::make_unique<World>();
    const SceneLoadResult result = LoadScene(*world, registry, text, "bench.json");
    if (!result.error.empty()) state.SkipWithError(result.error.c_str());
    benchmark::DoNotOptimize(result.scene.roots.data());
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.counters["nodes"] = 50 * 100;
  state.counters["bytes"] = static_cast<double>(text.size());
}
// The machine is shared: the fastest of the repetitions shows the code, the median the machine.
double Fastest(const std::vector<double>& times) { return *std::min_element(times.begin(), times.end()); }
BENCHMARK(BM_LoadScene5000Nodes)->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);

// The share of the load that is reading the JSON text alone.
void BM_ReadJson5000Nodes(benchmark::State& state) {
  const std::string text = MakeScene(50, 99);
  for (auto _ : state) {
    const JsonDocument doc(text);
    benchmark::DoNotOptimize(doc.Root());
  }
}
BENCHMARK(BM_ReadJson5000Nodes)->Unit(benchmark::kMillisecond)->Repetitions(10)->ComputeStatistics("min", Fastest);

}  // namespace
}  // namespace airport

BENCHMARK_MAIN();
