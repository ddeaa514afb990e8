/*
 * Builds a small interface of its own from JSON and lets it follow the state of the store. A
 * change of state sets the lasting mark and, when saving does not work, starts a timed notice that
 * fades out. If the interface cannot be built, the error is logged and the node pointers stay
 * null, which turns the frame update off.
 */
#include "app/SaveNotice.h"

#include <algorithm>

#include "platform/core/Reflection.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/TextLabel.h"

namespace airport {

namespace {

// Laid out for the scene's 540 x 960 interface: the notice across the top below the counters, the
// mark under the cash counter.
constexpr std::string_view kInterface = R"({"nodes": [{
  "name": "Save Notice",
  "components": [{"type": "UiCanvas", "fields": {"referenceSize": [540, 960], "order": 1000}}],
  "children": [
    {
      "name": "Notice",
      "active": false,
      "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "offsetMin": [-250, -240], "offsetMax": [250, -140]}},
        {"type": "Image", "fields": {"sprite": "rounded", "colour": [0.08, 0.1, 0.14, 0.92]}},
        {"type": "PanelGroup"}
      ],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "fields": {"fontSize": 21, "colour": [1, 1, 1, 1]}}]}]
    },
    {
      "name": "Mark",
      "active": false,
      "components": [
        {"type": "UiRect", "fields": {"anchorMin": [0, 1], "anchorMax": [0, 1], "offsetMin": [16, -128], "offsetMax": [226, -92]}},
        {"type": "Image", "fields": {"sprite": "rounded", "colour": [0.85, 0.22, 0.12, 0.95]}}
      ],
      "children": [{"name": "Text", "components": [{"type": "TextLabel", "fields": {"text": "Not saving", "fontSize": 20, "colour": [1, 1, 1, 1]}}]}]
    }
  ]
}]})";

}  // namespace

SaveNotice::SaveNotice(World& world, const ComponentRegistry& registry, const Store& store)
    : world_(world), store_(store) {
  const SceneLoadResult built = LoadScene(world, registry, kInterface, "save notice");
  if (!built.error.empty()) {
    world.Log().Write(built.error);
    return;
  }
  SpawnScene(world, built.scene);
  Node& root = *built.scene.roots.front();
  // Children are found by position, so the order in kInterface matters: the notice first, the mark
  // second, and the text as the notice's first child.
  notice_ = root.Children()[0];
  noticeFade_ = notice_->GetComponent<PanelGroup>();
  noticeText_ = notice_->Children()[0]->GetComponent<TextLabel>();
  mark_ = root.Children()[1];
  if (store.MovedDamagedFileAside()) Show(kMovedAsideText);
}

std::string_view SaveNotice::NoticeText(Saving saving) {
  switch (saving) {
    case Saving::Works: break;
    case Saving::Retrying: return "Your progress cannot be saved right now.\nThe game keeps trying.";
    case Saving::Off: return "Your progress cannot be saved.\nThis game will not be kept.";
  }
  return "";
}

// Uses the node pointers unchecked, so it may be called only once the interface is built. A new
// text replaces the one showing and restarts its time.
void SaveNotice::Show(std::string_view text) {
  noticeText_->SetText(std::string(text));
  noticeFade_->SetOpacity(1.0f);
  notice_->SetActive(true);
  noticeLeft_ = kNoticeSeconds;
}

void SaveNotice::OnFrameUpdate() {
  if (!notice_) return;
  // Acts on changes only, so a lasting failure gives one notice, not one per frame. When saving
  // works again the mark goes at once, while a notice still showing runs out its time.
  if (const Saving saving = store_.SavingState(); saving != told_) {
    told_ = saving;
    mark_->SetActive(saving != Saving::Works);
    if (saving != Saving::Works) Show(NoticeText(saving));
  }
  if (noticeLeft_ <= 0.0f) return;
  noticeLeft_ -= world_.UnscaledDeltaTime();
  // Stays at 1 until the last kFadeSeconds: with 0.25 of 0.5 seconds left, the opacity is 0.5.
  noticeFade_->SetOpacity(std::min(1.0f, noticeLeft_ / kFadeSeconds));
  if (noticeLeft_ <= 0.0f) notice_->SetActive(false);
}

}  // namespace airport
