#pragma once

#include <string>
#include <string_view>

#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace airport::testing {

// A scene of a test's own loaded as the game loads one: the shipped shared assets
// (scenes/assets.json, the counters) first, then the scene, which refers to them; both spawned,
// the assets first, so that the counters hold their stored values before the scene is made.
// Empty, or the refusal; a refused scene leaves only the unborn assets in the world.
inline std::string LoadWithAssets(World& world, const ComponentRegistry& registry, std::string_view text,
                                  std::string_view fileName) {
  SharedAssets assets;
  if (std::string problem = LoadSharedAssets(world, registry, AIRPORT_ASSETS_SCENE, assets); !problem.empty())
    return problem;
  const SceneLoadResult loaded = LoadScene(world, registry, text, fileName, &assets);
  if (!loaded.error.empty()) return loaded.error;
  SpawnScene(world, assets.scene);
  SpawnScene(world, loaded.scene);
  return "";
}

}  // namespace airport::testing
