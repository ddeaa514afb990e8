#pragma once

#include <filesystem>
#include <string_view>

namespace airport {

// The folder where the game keeps the player's progress and its analytics log.
class DataFolder {
public:
  // The user's folder: $XDG_DATA_HOME/airport, or ~/.local/share/airport when XDG_DATA_HOME is
  // unset, empty or relative (as the XDG rules ask).
  static DataFolder ForUser();
  // The same choice from given variable values; empty means unset.
  static DataFolder FromEnvironment(std::string_view xdgDataHome, std::string_view home);
  // A folder chosen by the user (--save-dir).
  explicit DataFolder(std::filesystem::path root) : root_(std::move(root)) {}

  const std::filesystem::path& Root() const { return root_; }
  std::filesystem::path ProgressFile() const { return root_ / "progress.sqlite"; }
  std::filesystem::path AnalyticsFile() const { return root_ / "analytics.jsonl"; }

private:
  std::filesystem::path root_;
};

}  // namespace airport
