// Feeds any bytes to the scene loader. A scene that loads is also spawned, its templates copied,
// a frame run, its action lists invoked and its values written back, so that what the loader
// accepts is sound to use.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/ValueJson.h"
#include "tests/scene/SceneTestTypes.h"

namespace {

using namespace airport;

void Use(const Node& node, std::string& out) {
  for (const auto& component : node.Components()) {
    for (const FieldInfo& field : component->Type().fields) {
      AppendValueJson(out, *field.type, field.access(component.get()), node);
      if (field.type->kind == ValueKind::Actions)
        static_cast<const ActionList*>(field.access(component.get()))->Invoke();
    }
  }
  for (const Node* child : node.Children()) Use(*child, out);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const ComponentRegistry registry = [] {
    ComponentRegistry r;
    scenetest::RegisterSceneTestTypes(r);
    return r;
  }();
  World world;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const SceneLoadResult result = LoadScene(world, registry, text, "fuzz.json");
  if (!result.error.empty()) return 0;
  SpawnScene(world, result.scene);
  for (const Node* tmpl : result.scene.templates) world.Instantiate(*tmpl);
  world.RunFrame(1.0f / 60.0f);
  std::string out;
  for (const Node* root : world.Roots()) Use(*root, out);
  for (const Node* tmpl : world.Templates()) Use(*tmpl, out);
  return 0;
}
