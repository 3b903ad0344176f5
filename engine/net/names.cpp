// Names of the network states for logs and tests, shared by every backend.
#include "engine/net/http.h"
#include "engine/net/websocket.h"

namespace zv::net {

// Returns string literals, so the caller frees nothing. With no default case, compilers can warn
// when a new enumerator lacks a name.
const char* http_result_name(HttpResult r) {
  switch (r) {
    case HttpResult::ok: return "ok";
    case HttpResult::cant_connect: return "cant_connect";
    case HttpResult::cant_resolve: return "cant_resolve";
    case HttpResult::timeout: return "timeout";
    case HttpResult::body_too_large: return "body_too_large";
    case HttpResult::tls_error: return "tls_error";
    case HttpResult::cancelled: return "cancelled";
    case HttpResult::error: return "error";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "error";
}

const char* ready_state_name(ReadyState s) {
  switch (s) {
    case ReadyState::connecting: return "connecting";
    case ReadyState::open: return "open";
    case ReadyState::closing: return "closing";
    case ReadyState::closed: return "closed";
  }
  // As above, an out-of-range value still yields a printable name, not null.
  return "closed";
}

}  // namespace zv::net
