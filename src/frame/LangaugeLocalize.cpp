#include "frame/LangaugeLocalize.h"

#include "frame/LocalizationText.h"
#include "platform/ui/ui.h"

void LangaugeLocalize::start() {
  // Without a text on this object there is nothing to translate.
  if (auto* text = get_component<engine::Text>()) {
    text->set_text(LocalizationText::GetLocalizeTextByKey(text->text()));
  }
}
