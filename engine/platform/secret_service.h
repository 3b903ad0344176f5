// The desktop's Secret Service (libsecret), reduced to what the vault needs (internal).
#pragma once

#include <optional>
#include <string>

namespace zv::platform::secret_service {

enum class Status { ok, not_found, unavailable };

struct Lookup {
  Status status = Status::unavailable;
  std::string secret;  // when ok
};

// Looks up / stores the vault key secret. Each call returns within about `timeout_ms`; with no
// D-Bus session (DBUS_SESSION_BUS_ADDRESS unset) they answer unavailable at once.
Lookup lookup_vault_key(int timeout_ms = 5000);
bool store_vault_key(const std::string& secret, int timeout_ms = 5000);

}  // namespace zv::platform::secret_service
