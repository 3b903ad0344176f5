// The saved accounts: up to three logins remembered on the device, newest first, shown as
// quick-switch slots on the login screen. Stored as one JSON array of {u, p, nick}, natively in
// "saved_accounts.json" in the per-user data folder and on the web under "zv_saved_accounts_v1"
// in the page's storage. `p` is always the vault's sealed form; a plain-text password from an
// older file is accepted and sealed in its place.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/host_page.h"
#include "engine/platform/password_vault.h"
#include "engine/platform/storage.h"

namespace zv {

// One slot as held in memory: the password stays sealed until a slot is used.
struct SavedAccount {
  std::string u;         // the login name, trimmed, never empty
  std::string sealed_p;  // the vault's stored form; "" when none could be kept
  std::string nick;      // shown on the slot; the login name when the account had none
};

class SavedAccountStore {
 public:
  static constexpr size_t MAX_SLOTS = 3;
  static constexpr const char* FILE = "saved_accounts.json";
  static constexpr const char* WEB_KEY = "zv_saved_accounts_v1";

  // Everything referenced outlives the store; `host` is null natively.
  SavedAccountStore(platform::UserStorage& storage, platform::PasswordVault& vault,
                    platform::HostPage* host)
      : storage_(storage), vault_(vault), host_(host) {}

  // Replaces the slots with the stored ones (objects with a non-empty `u`, stored order, at most
  // 3); anything unreadable yields none. Plain-text passwords are sealed and written back now.
  void load();
  // Puts {u, p, nick} first (nick defaults to u), drops an older slot with the same name in any
  // case, keeps 3, and writes the list. Nothing happens when u (trimmed) or p is empty.
  void save_slot(std::string_view u, std::string_view p, std::string_view nick);
  // Drops the slots named u in any case and writes the list.
  void remove_slot(std::string_view u);

  const std::vector<SavedAccount>& slots() const { return slots_; }
  // The opened password of slot i; nullopt when it cannot be opened or i is out of range.
  std::optional<std::string> password(size_t i) const;

 private:
  void persist();
  std::optional<std::string> read_text() const;

  platform::UserStorage& storage_;
  platform::PasswordVault& vault_;
  platform::HostPage* host_;
  std::vector<SavedAccount> slots_;  // newest first, at most MAX_SLOTS, names unique in any case
};

// True when two login names are the same without regard to case (Vietnamese letters included).
bool same_login_name(std::string_view a, std::string_view b);
// The slot button's text: "♦ " + the filtered nickname (the login name when that is empty), cut
// to 10 code points.
std::string saved_slot_label(const SavedAccount& a);

}  // namespace zv
