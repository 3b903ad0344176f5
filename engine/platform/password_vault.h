// Protects stored passwords: they are never written to disk as plain text.
//
// `seal` turns a password into an opaque stored form ("zvs1:..."): natively the key lives in the
// desktop's Secret Service (libsecret) when one answers, otherwise in a key file readable only by
// the user in the per-user data folder; the password is encrypted with that key (libsodium
// secretbox). `open` reverses it. A stored value without the prefix is a plain-text password
// from an older build and opens as itself (the caller re-seals it at the next save).
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/platform/storage.h"

namespace zv::platform {

class PasswordVault {
 public:
  virtual ~PasswordVault() = default;
  // The stored form of `plain`; empty when protection is unavailable (the caller then stores none).
  virtual std::string seal(std::string_view plain) = 0;
  // The password from a stored form; nullopt when it cannot be opened (wrong key, corrupt).
  virtual std::optional<std::string> open(std::string_view stored) = 0;
  static bool is_sealed(std::string_view stored);
};

enum class VaultKeyStore { automatic, secret_service, key_file };

// The native vault over `storage` (kept by reference: it must outlive the vault). `automatic`
// uses the Secret Service when one answers within a few seconds (none at once when there is no
// D-Bus session) and the key file "vault.key" otherwise; `open` tries every key it can reach.
// Only making the vault waits on the Secret Service (make it before the first frame); seal and
// open never do.
std::unique_ptr<PasswordVault> make_native_vault(UserStorage& storage,
                                                 VaultKeyStore where = VaultKeyStore::automatic);

}  // namespace zv::platform
