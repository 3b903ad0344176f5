// core/op_dispatch.h: the session's own rows of the op table (the welcome, the auth error, the
// language notice, the pong).
#pragma once

#include "engine/util/json.h"

namespace zv {

class Main;

class OpDispatch {
 public:
  explicit OpDispatch(Main& m);
  // Server records
  // S2C_HANDSHAKE_OK / S2C_RESUME_OK: rooms and channel, then back into the race, the room or
  // the lobby the server reports (with the tutorial offer at the first lobby of the run).
  void _handle_session_welcome(const Json& d);
  // S2C_AUTH_ERROR: the session ends as on switch account (no reconnect), then "login" and the
  // server's message.
  void _handle_auth_error(const Json& d);
  // S2C_LANG_UPDATED: the language the server confirms, not locked, and a toast naming it.
  void _handle_lang_updated(const Json& d);

 private:
  Main& m_;
};

}  // namespace zv
