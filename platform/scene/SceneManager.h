#pragma once

// Named scenes loaded while the frame loop runs: a scene file is read, parsed and checked on a
// worker thread of its own, which touches no world; the frame thread builds it into the world and
// brings it to life once its load may activate.
//
//   SceneLoadOperation& load = scenes.LoadSceneAsync("GameScene", LoadSceneMode::Additive);
//   load.SetAllowSceneActivation(false);   // held at 0.9 once checked
//   ...                                     // frames go on; Progress() grows
//   load.SetAllowSceneActivation(true);    // built and born at the start of the next frame
//   load.IsDone()                           // true from then on; Error() says why it failed
//
// The shared data assets are loaded before any scene (LoadAssets) and kept for the whole run: a
// scene that takes the place of the others leaves them, and every scene's references may name
// their nodes.

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"

namespace airport {

class ComponentRegistry;
class JsonDocument;

enum class LoadSceneMode {
  Single,    // the new scene takes the place of every scene loaded so far
  Additive,  // the new scene joins the loaded ones
};

// One background load of a named scene. Read on the frame thread only; the worker reports to it
// through atomics.
class SceneLoadOperation {
public:
  SceneLoadOperation() = default;
  SceneLoadOperation(const SceneLoadOperation&) = delete;
  SceneLoadOperation& operator=(const SceneLoadOperation&) = delete;
  ~SceneLoadOperation();

  // 0 to 0.9 while the file is read, parsed and checked (0.9 also while activation is held back),
  // 1 once the scene is in the world. As it stood at the start of this frame.
  float Progress() const { return progress_; }
  // The scene is alive in the world, or the load failed.
  bool IsDone() const { return done_; }
  // The one-line reason a load failed (a file that cannot be read, broken JSON, a refused scene,
  // an unknown name); empty otherwise.
  const std::string& Error() const { return error_; }
  const std::string& SceneName() const { return name_; }
  // Whether the checked scene may come to life; true unless set otherwise.
  bool AllowSceneActivation() const { return allowActivation_; }
  void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }

private:
  friend class SceneManager;

  // --- the worker's ---
  std::thread worker_;
  std::atomic<float> workerProgress_{0.0f};
  std::atomic<bool> workerFinished_{false};
  std::unique_ptr<JsonDocument> document_;  // the checked scene, once finished without error
  std::string workerError_;

  // --- the frame thread's ---
  std::string name_;
  std::filesystem::path file_;
  LoadSceneMode mode_ = LoadSceneMode::Single;
  float progress_ = 0.0f;
  bool allowActivation_ = true;
  bool done_ = false;
  std::string error_;
};

// The scenes of a world by name: which files they are, which are loaded, and the loads under way.
// A platform service, shared in the world; it takes part in the frame at its start.
class SceneManager final : public WorldSystem {
public:
  struct SceneFile {
    std::string name;
    std::filesystem::path file;
  };

  SceneManager(World& world, const ComponentRegistry& registry, std::vector<SceneFile> catalogue);
  ~SceneManager() override;  // waits for any worker still reading
  SceneManager(const SceneManager&) = delete;
  SceneManager& operator=(const SceneManager&) = delete;

  // Reads, checks and builds the assets file, unborn (the caller spawns them once the progress
  // store is open): empty, or the one-line refusal. Before any scene.
  std::string LoadAssets(const std::filesystem::path& file);
  // What every scene refers to; empty until LoadAssets.
  const SharedAssets& Assets() const { return assets_; }
  // Records a scene that was loaded by other means (the first one of a run) under its name.
  void AddLoaded(std::string_view name, const std::vector<Node*>& roots);
  // Starts reading the named scene; the operation lives as long as the manager.
  SceneLoadOperation& LoadSceneAsync(std::string_view name, LoadSceneMode mode);
  // Destroys the named scene's nodes (they go at the end of the frame); false when it is not loaded.
  bool UnloadSceneAsync(std::string_view name);
  bool IsLoaded(std::string_view name) const;

  // The first failed load's reason, once it is known; empty otherwise.
  const std::string& Failure() const { return failure_; }

  // Whether frames wait for the worker: a load is read and checked by the start of the frame after
  // the one that asked for it, so that its scene comes at the same frame of every run (headless
  // runs). Off by default: a window's frames go on while the worker reads.
  void SetWaitForWorkers(bool wait) { waitForWorkers_ = wait; }

  void OnFrameBegin() override;

private:
  struct Loaded {
    std::string name;
    std::vector<NodeHandle> roots;
  };
  void Activate(SceneLoadOperation& load);
  void Fail(SceneLoadOperation& load, std::string error);
  const SceneFile* FindFile(std::string_view name) const;

  World& world_;
  const ComponentRegistry& registry_;
  std::vector<SceneFile> catalogue_;
  SharedAssets assets_;
  std::vector<Loaded> loaded_;
  std::vector<std::unique_ptr<SceneLoadOperation>> loads_;
  std::string failure_;
  bool waitForWorkers_ = false;
};

}  // namespace airport
