// core/app_shell.h: the app shell services: account actions (link, delete) and their results.
#pragma once

#include <string>

#include "engine/util/json.h"

namespace zv {

class Main;

class AppShell {
 public:
  explicit AppShell(Main& m) : m_(m) {}
  // Listener of Net's account_action_result: an account link or deletion came back.
  void _on_account_action_result(const std::string& action, bool ok, const Json& reply);
  // Guide flag
  // Seen: on the web "1" under zv_guide_v13_ack in the page's storage; natively this run's flag.
  bool _has_seen_v13_guide() const;
  void _mark_guide_seen();  // this run's flag; on the web also the page's storage

  bool _prompted_newbie_once = false;  // the guide was offered or marked seen in this run

 private:
  Main& m_;
};

}  // namespace zv
