/*
 * Registers the interface components with the given registry; FillImage needs its own entry
 * although it derives from Image.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/PanelGroup.h"
#include "platform/ui/TextLabel.h"

namespace airport {

void RegisterUiTypes(ComponentRegistry& registry) {
  registry.Register<TextLabel>();
  registry.Register<Image>();
  registry.Register<FillImage>();
  registry.Register<Button>();
  registry.Register<PanelGroup>();
}

}  // namespace airport
