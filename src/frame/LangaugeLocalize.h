// Put on a UI text of the scene data: on its first frame the text is replaced by what
// the text table gives for it.
#pragma once

#include "platform/core/engine.h"

class LangaugeLocalize : public engine::Component {
 public:
  void start() override;
};
