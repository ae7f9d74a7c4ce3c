// Types a label's text one character a frame (game time), then shows its OK object.
// The text is taken, and the label cleared, whenever the component is enabled; the
// typing runs once in the component's life, from its first frame.
#pragma once

#include <string>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

class typeWiter : public engine::Component {
 public:
  // Scene data.
  engine::Handle<engine::Text> textReal;
  engine::Handle<engine::GameObject> okBtn;

  void on_enable() override;
  void start() override;

 private:
  engine::Sequence Type();
  std::string text;
};
