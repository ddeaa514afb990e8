#pragma once

// Scene files: the designed nodes, their components with every designer-set value, the references
// between them and the templates the game copies. The format is described in scenes/README.md.

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace airport {

class Component;
class ComponentRegistry;
class JsonDocument;
class Node;
class World;
struct ComponentType;

// What a scene file made: its root nodes, not yet spawned, and its templates.
struct LoadedScene {
  std::vector<Node*> roots;
  std::vector<Node*> templates;
};

// The shared data assets (the cash and star counters): a scene loaded before any other and kept
// for the whole run. Every scene loaded after it references its nodes by their paths as if they
// were its own; a path that a scene and the assets both have names neither, as between siblings.
struct SharedAssets {
  std::string fileName;
  // The checked file, read only from then on: the checks of a later scene, which may run on
  // another thread, build their own copy of the assets from it.
  std::shared_ptr<const JsonDocument> document;
  LoadedScene scene;  // as built in the world
};

struct SceneLoadResult {
  // Empty when the scene loaded; else one line naming the file, the node path, the component and
  // the field: "<file>: <node path>: <Component>.<field>: <what is wrong>".
  std::string error;
  LoadedScene scene;
};

// Builds the scene in `text` (called `fileName` in messages) into the world, unborn, once every
// component and field is known, every value has its type, every reference resolves (among its own
// nodes and the assets' nodes, when given) and every component's own data check passes. A refused
// scene leaves the world untouched. Any text is safe to give.
SceneLoadResult LoadScene(World& world, const ComponentRegistry& registry, std::string_view text,
                          std::string_view fileName, const SharedAssets* assets = nullptr);
SceneLoadResult LoadSceneFile(World& world, const ComponentRegistry& registry, const std::filesystem::path& file,
                              const SharedAssets* assets = nullptr);
// Reads, checks and builds the assets file into the world, unborn: empty, or the one-line refusal.
std::string LoadSharedAssets(World& world, const ComponentRegistry& registry, const std::filesystem::path& file,
                             SharedAssets& assets);

// The steps of LoadScene one by one, for a scene read on another thread: the parse error of the
// text ("<file>: line L, column C: ..."), or empty; the refusal of a parsed scene, or empty; and the
// build of a checked scene into the world. ParseError and CheckScene touch no world of the caller's;
// CheckScene reads only the assets' name and document, BuildScene only the nodes they built.
std::string ParseError(std::string_view text, const JsonDocument& doc, std::string_view fileName);
std::string CheckScene(const ComponentRegistry& registry, const JsonDocument& doc, std::string_view fileName,
                       const SharedAssets* assets = nullptr);
SceneLoadResult BuildScene(World& world, const ComponentRegistry& registry, const JsonDocument& doc,
                           std::string_view fileName, std::span<Node* const> assetRoots = {});

// Brings a loaded scene to life: creation calls now, first-frame calls at the next frame.
void SpawnScene(World& world, const LoadedScene& scene);

// The component that "path#Type" names on a node: its first component of that type (or of a type
// derived from it).
Component* FindComponent(const Node& node, const ComponentType& type);

}  // namespace airport
