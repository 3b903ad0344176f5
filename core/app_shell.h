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

 private:
  [[maybe_unused]] Main& m_;
};

}  // namespace zv
