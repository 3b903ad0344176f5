// progression/bug_report.h: the quick bug report: a short description sent with its context (the
// dialog, the room's track, the kart, the build), and the server's acknowledgement.
#pragma once

#include <optional>
#include <string>

#include "engine/util/json.h"

namespace zv {

class Main;

// The C2S_REPORT_BUG payload for the field's text; nullopt when fewer than 4 code points remain
// after trimming.
std::optional<Json> bug_report_payload(const std::string& text, const std::string& ui_kind,
                                       const Json& current_room, const Json& profile);

class BugReport {
 public:
  explicit BugReport(Main& m);
  // The dialog
  void _open_bug_report_modal();  // "bug_report": the text, the field and the send button
  void send_bug_report();         // the send button: the payload, or the too-short toast
  // Server records
  // Sound and the filtered message; an accepting answer closes the report while it is open.
  void _handle_bug_report_ack(const Json& d);

 private:
  Main& m_;
};

}  // namespace zv
