#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "app/ComponentTypes.h"
#include "app/GameSession.h"
#include "app/Options.h"
#include "platform/core/World.h"
#include "platform/scene/SceneLoader.h"
#include "platform/store/Store.h"
#include "tests/store/TempDir.h"

namespace airport::testing {

// The shipped scene, scenes/airport.json, in a headless session of the game's own, with progress
// in a folder of its own.
class AirportRun {
public:
  AirportRun() {
    RegisterComponentTypes(registry_);
    options_.saveDir = temp_.Path();
    session_ = std::make_unique<GameSession>(options_, registry_);
  }

  // Empty, or why the scene did not start.
  std::string Start() { return session_->Start(); }
  // Ends this run and starts the next one on the progress it saved: empty, or why it did not start.
  std::string Restart() {
    session_.reset();
    session_ = std::make_unique<GameSession>(options_, registry_);
    return Start();
  }
  // Runs the frames of `seconds` of game time; empty, or why the run stopped.
  std::string Run(double seconds) {
    const long frames = std::lround(seconds / options_.dt);
    for (long i = 0; i < frames; ++i)
      if (const std::string& problem = session_->RunFrame(); !problem.empty()) return problem;
    return "";
  }
  std::string RunFrame() { return session_->RunFrame(); }

  World& GetWorld() { return session_->GetWorld(); }
  const Store& Progress() const { return session_->Progress(); }
  // The first live node of the path; null when there is none.
  Node* Find(std::string_view path) { return GetWorld().FindByPath(path); }
  // The player stands on the node, as if walked there; false when either is missing.
  bool StandPlayerOn(std::string_view path) {
    Node* player = Find("Airport/Player");
    const Node* marker = Find(path);
    if (!player || !marker) return false;
    player->SetPosition(marker->Position());
    return true;
  }

private:
  TempDir temp_;
  ComponentRegistry registry_;
  Options options_;
  std::unique_ptr<GameSession> session_;
};

}  // namespace airport::testing
