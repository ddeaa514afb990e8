/*
 * Loads scenes in two halves: LoadSceneAsync starts a worker that reads, parses and checks a file
 * into its own operation, and OnFrameBegin later picks up the result on the frame thread and
 * activates it. The worker's finished flag is the hand-over point: its document and error are read
 * only after that flag is seen. Scenes that came alive are kept by name with handles to their
 * roots, which unloading uses to destroy them.
 */
#include "platform/scene/SceneManager.h"

#include <algorithm>

#include "platform/scene/JsonDocument.h"
#include "platform/scene/SceneLoader.h"
#include "platform/scene/TextFile.h"

namespace airport {

namespace {

// What each step of the worker has done of the load; activation brings the last tenth.
constexpr float kRead = 0.2f;
constexpr float kParsed = 0.4f;
constexpr float kChecked = 0.9f;

}  // namespace

SceneLoadOperation::~SceneLoadOperation() {
  if (worker_.joinable()) worker_.join();
}

SceneManager::SceneManager(World& world, const ComponentRegistry& registry, std::vector<SceneFile> catalogue)
    : world_(world), registry_(registry), catalogue_(std::move(catalogue)) {}

SceneManager::~SceneManager() = default;  // each load joins its worker as it goes

const SceneManager::SceneFile* SceneManager::FindFile(std::string_view name) const {
  for (const SceneFile& entry : catalogue_)
    if (entry.name == name) return &entry;
  return nullptr;
}

std::string SceneManager::LoadAssets(const std::filesystem::path& file) {
  return LoadSharedAssets(world_, registry_, file, assets_);
}

void SceneManager::AddLoaded(std::string_view name, const std::vector<Node*>& roots) {
  Loaded& scene = loaded_.emplace_back();
  scene.name = name;
  for (Node* root : roots) scene.roots.emplace_back(root);
}

bool SceneManager::IsLoaded(std::string_view name) const {
  return std::any_of(loaded_.begin(), loaded_.end(), [name](const Loaded& s) { return s.name == name; });
}

SceneLoadOperation& SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
  // Each operation has its own heap allocation, so the returned reference and the one the worker
  // captures stay valid when the vector grows.
  SceneLoadOperation& load = *loads_.emplace_back(std::make_unique<SceneLoadOperation>());
  load.name_ = name;
  load.mode_ = mode;
  const SceneFile* entry = FindFile(name);
  if (!entry) {
    // An unknown name is done before the call returns and has no worker, so OnFrameBegin passes
    // over it.
    Fail(load, "no scene named \"" + std::string(name) + "\"");
    return load;
  }
  load.file_ = entry->file;
  // The worker reads only its own copies and the registry, which nothing changes while it runs;
  // of the assets, only their name and their document, which nothing changes either.
  SharedAssets assets{assets_.fileName, assets_.document, {}};
  load.worker_ = std::thread([&load, &registry = registry_, file = entry->file, assets = std::move(assets)] {
    std::string text, error;
    const std::string fileName = file.string();
    if (!ReadTextFile(file, text, error)) {
      load.workerError_ = fileName + ": " + error;
    } else {
      load.workerProgress_.store(kRead, std::memory_order_relaxed);
      auto document = std::make_unique<JsonDocument>(text);
      load.workerError_ = ParseError(text, *document, fileName);
      if (load.workerError_.empty()) {
        load.workerProgress_.store(kParsed, std::memory_order_relaxed);
        load.workerError_ = CheckScene(registry, *document, fileName, assets.document ? &assets : nullptr);
      }
      if (load.workerError_.empty()) load.document_ = std::move(document);
    }
    // Stored last, with release order, so that a frame thread that sees true also sees the error
    // and document written before it.
    load.workerFinished_.store(true, std::memory_order_release);
  });
  return load;
}

bool SceneManager::UnloadSceneAsync(std::string_view name) {
  const auto scene = std::find_if(loaded_.begin(), loaded_.end(), [name](const Loaded& s) { return s.name == name; });
  if (scene == loaded_.end()) return false;
  // Only roots whose handles still give a node are destroyed; the entry goes at once, so IsLoaded
  // stops counting it before the nodes are gone.
  for (const NodeHandle& root : scene->roots)
    if (Node* node = root.Get()) world_.Destroy(*node);
  loaded_.erase(scene);
  return true;
}

void SceneManager::Fail(SceneLoadOperation& load, std::string error) {
  load.error_ = std::move(error);
  load.done_ = true;
  if (failure_.empty()) failure_ = load.error_;
}

void SceneManager::OnFrameBegin() {
  for (const auto& owned : loads_) {
    SceneLoadOperation& load = *owned;
    if (load.done_) continue;
    // Once joined, the worker has set its flag, so the test below passes in this same frame.
    if (waitForWorkers_ && load.worker_.joinable()) load.worker_.join();
    if (!load.workerFinished_.load(std::memory_order_acquire)) {
      load.progress_ = load.workerProgress_.load(std::memory_order_relaxed);
      continue;
    }
    if (load.worker_.joinable()) load.worker_.join();
    if (!load.workerError_.empty()) {
      Fail(load, load.workerError_);
      continue;
    }
    // Set again on each frame that activation is held back; the worker is already joined and the
    // document waits in the operation.
    load.progress_ = kChecked;
    if (load.allowActivation_) Activate(load);
  }
}

void SceneManager::Activate(SceneLoadOperation& load) {
  SceneLoadResult built = BuildScene(world_, registry_, *load.document_, load.file_.string(), assets_.scene.roots);
  load.document_.reset();
  if (!built.error.empty()) {
    Fail(load, std::move(built.error));
    return;
  }
  // The old scenes go only after the new one has been built, so a failed build leaves them loaded.
  // The new scene is recorded afterwards, or this loop would unload it too. The name is copied
  // because unloading erases the entry that holds it.
  if (load.mode_ == LoadSceneMode::Single)
    while (!loaded_.empty()) UnloadSceneAsync(std::string(loaded_.front().name));
  AddLoaded(load.name_, built.scene.roots);
  SpawnScene(world_, built.scene);
  load.progress_ = 1.0f;
  load.done_ = true;
}

}  // namespace airport
