// The login screen's arithmetic and checks: the responsive sizes of the dock, the entry buttons,
// the logo and the auth card; the per-action debounce; and what a login or register attempt
// sends. Pure functions over plain structs; the login screen reads its widgets, calls these and
// writes the results back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv {

struct Size2 {
  float w = 0, h = 0;
  bool operator==(const Size2&) const = default;
};

// What the login layout reads: the visible view in UI units and the margins in force.
struct LoginLayoutInput {
  float view_w = 0, view_h = 0;
  float safe_bot = 8.0f;       // the bottom safe margin, read each time the layout runs
  bool register_mode = false;  // the auth card shows the registration row
};

// Where the login screen's placed elements go and how large they are at least.
struct LoginLayout {
  bool compact = false;  // the view is under 520 px high
  float dock_w = 0;      // centred horizontally
  float dock_h = 0;      // its bottom edge sits dock_bottom above the screen's bottom
  float dock_bottom = 0;
  Size2 open_login_btn, open_register_btn, guest_btn;  // minimum sizes
  Size2 logo;                                          // minimum size
  float card_w = 0, card_h = 0;                        // centred on the screen
  float card_spacing = 0;                              // between the card column's rows
  float field_min_h = 0;   // the user-name, password and nickname fields and the gender picker
  float submit_min_h = 0;  // the login and register submit buttons
};

constexpr float LOGIN_COMPACT_BELOW_H = 520.0f;
LoginLayout compute_login_layout(const LoginLayoutInput& in);

// The three entry actions, each with a debounce of its own.
enum class EntryAction { guest, login, reg };
constexpr int ENTRY_ACTION_COUNT = 3;

// A press less than 1400 ms after the same action's last accepted press is dropped; an accepted
// press is recorded at once, before any other check of the action runs.
class EntryDebounce {
 public:
  static constexpr uint64_t WINDOW_MS = 1400;
  // True when the press at now_ms (monotonic ms) is accepted, and records it; the first press of
  // an action is always accepted.
  bool accept(EntryAction a, uint64_t now_ms);

 private:
  std::optional<uint64_t> last_[ENTRY_ACTION_COUNT];  // ms of the last accepted press, by action
};

// White space trimmed at both ends (ASCII space, tab, CR, LF, VT, FF).
std::string trim_ws(std::string_view s);

// What a login attempt sends; nullopt when the user name (trimmed) or the password is empty.
struct LoginCredentials {
  std::string user, pass;  // the password exactly as typed
};
std::optional<LoginCredentials> login_credentials(std::string_view user_text,
                                                  std::string_view pass_text);

// What a register attempt sends, from the fields and the gender picker's selected index.
struct RegisterRequest {
  std::string user, pass, nick, gender;  // nick defaults to the user name; gender "M" or "F"
};
std::optional<RegisterRequest> register_request(std::string_view user_text,
                                                std::string_view pass_text,
                                                std::string_view nick_text, int gender_index);

}  // namespace zv
