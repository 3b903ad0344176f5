// lobby/chat_log_scroll.h: the scroll area of the chat log, which can be asked to show the end of
// the log once the new lines have been laid out.
#pragma once

#include "engine/ui/containers.h"

namespace zv {

class ChatLogScroll : public ui::ScrollContainer {
 public:
  // After the next layout the view rests on the last line.
  void stick_to_end() {
    stick_ = true;
    queue_layout();
  }

 protected:
  void layout_children() override {
    ui::ScrollContainer::layout_children();
    if (!stick_) return;
    // Only now is the new content's height known; the scroll queues the pass that applies it.
    stick_ = false;
    set_scroll_v(max_scroll().y);
  }

 private:
  bool stick_ = false;
};

}  // namespace zv
