#pragma once

#include <string_view>

#include "platform/core/World.h"
#include "platform/store/Store.h"

namespace airport {

class ComponentRegistry;
class Node;
class PanelGroup;
class TextLabel;

// Tells the player what became of saving, over the game's own interface: a short notice for a few
// seconds when the progress store has moved a damaged save aside or cannot write, and a lasting
// mark under the cash counter while changes are not being saved. The terminal gets the details
// from the store's log lines; this is what someone playing in the window sees. Its interface is a
// canvas of its own, "Save Notice", drawn over every other (headless runs keep it too, unseen).
class SaveNotice final : public WorldSystem {
public:
  // Real seconds a notice shows, the last of them fading out.
  static constexpr float kNoticeSeconds = 5.0f;
  static constexpr float kFadeSeconds = 0.5f;

  // Builds the interface in `world` from the interface types of `registry`.
  SaveNotice(World& world, const ComponentRegistry& registry, const Store& store);

  // After the frame's calls: follows the store's state as the last frame's flush left it.
  void OnFrameUpdate() override;

  // What the player is told of each state that is not Works.
  static std::string_view NoticeText(Saving saving);
  static constexpr std::string_view kMovedAsideText =
      "Your saved game could not be read.\nIt was set aside; a new game has started.";

private:
  void Show(std::string_view text);

  World& world_;
  const Store& store_;
  Node* notice_ = nullptr;
  PanelGroup* noticeFade_ = nullptr;
  TextLabel* noticeText_ = nullptr;
  Node* mark_ = nullptr;
  Saving told_ = Saving::Works;
  float noticeLeft_ = 0.0f;
};

}  // namespace airport
