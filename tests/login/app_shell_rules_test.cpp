// The daily-reset countdown on a given UTC time and the account-action table.
#include "core/app_shell_rules.h"

#include <gtest/gtest.h>

namespace zv {
namespace {

// Two tables check plain functions that take all their input as arguments, so no rig or clock is
// needed. The first turns a UTC instant into the time left until the next midnight, in English and
// Vietnamese. The second maps an account action, its success flag and the server's reply to the
// sound, the follow-up steps and the toast.
constexpr int64_t DAY_2027_01_01 = 1798761600000;  // 2027-01-01T00:00:00Z, ms

// Builds an instant on that day: at(12, 30, 0) is 750 minutes, or 45000 seconds, so 45000000 ms
// past midnight.
int64_t at(int h, int m, int s, int ms = 0) {
  return DAY_2027_01_01 + ((h * 60 + m) * 60 + s) * 1000LL + ms;
}

// Milliseconds are dropped before subtracting, so 00:00:00.999 still shows 24h 0m. One second past
// midnight leaves 86399 s, and rounding down to whole minutes gives 23h 59m. The last minute
// therefore reads 0h 0m. For the negative instant the remainder must wrap: -3600 s becomes 82800 s
// into the day, leaving 3600 s, or 1h 0m.
TEST(UtcResetCountdown, Table) {
  struct Case {
    int64_t unix_ms;
    const char* en;
    const char* vi;
  } cases[] = {
      {at(0, 0, 0), "Daily Reset in 24h 0m (UTC)", "Làm mới ngày sau 24g 0p (UTC)"},
      {at(0, 0, 0, 999), "Daily Reset in 24h 0m (UTC)", "Làm mới ngày sau 24g 0p (UTC)"},
      {at(0, 0, 1), "Daily Reset in 23h 59m (UTC)", "Làm mới ngày sau 23g 59p (UTC)"},
      {at(12, 30, 0), "Daily Reset in 11h 30m (UTC)", "Làm mới ngày sau 11g 30p (UTC)"},
      {at(23, 0, 0), "Daily Reset in 1h 0m (UTC)", "Làm mới ngày sau 1g 0p (UTC)"},
      {at(23, 59, 30), "Daily Reset in 0h 0m (UTC)", "Làm mới ngày sau 0g 0p (UTC)"},
      {at(23, 59, 59, 999), "Daily Reset in 0h 0m (UTC)", "Làm mới ngày sau 0g 0p (UTC)"},
      // Before 1970 the time of day still counts from midnight: 23:00 on 1969-12-31.
      {-3600 * 1000, "Daily Reset in 1h 0m (UTC)", "Làm mới ngày sau 1g 0p (UTC)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utc_reset_countdown_text(c.unix_ms, true), c.en) << c.unix_ms;
    EXPECT_EQ(utc_reset_countdown_text(c.unix_ms, false), c.vi) << c.unix_ms;
  }
}

struct ActionCase {
  const char* name;
  const char* action;
  // Passed separately from the reply, so success is known even when the reply is empty or null.
  bool ok;
  const char* reply;  // JSON
  bool en;
  // False for an unknown action, which must then leave the sound, flags and toast unset even
  // though the reply carries a message.
  bool handled;
  // Empty means no sound, as for a successful delete.
  const char* sfx;
  // A successful link updates the profile and reopens the settings; a successful delete just
  // leaves for the login screen. A failure sets none of the three.
  bool update_profile, leave_to_login, reopen_settings;
  // The message is used if present, else the error, else a default in the chosen language.
  // Filtering removes the emoji and trims the ends but keeps inner spaces, so "Bad", emoji, "name"
  // ends up with two spaces between the words. Text left empty by the filter gives the default.
  const char* toast;
};

class AccountAction : public ::testing::TestWithParam<ActionCase> {};

TEST_P(AccountAction, Outcome) {
  const ActionCase& c = GetParam();
  // The reply is parsed here, so a row can also hold "null", which has no fields and must lead to
  // the default text.
  AccountActionOutcome o = account_action_outcome(c.action, c.ok, json_parse(c.reply), c.en);
  EXPECT_EQ(o.handled, c.handled);
  EXPECT_EQ(o.sfx, c.sfx);
  EXPECT_EQ(o.update_profile, c.update_profile);
  EXPECT_EQ(o.leave_to_login, c.leave_to_login);
  EXPECT_EQ(o.reopen_settings, c.reopen_settings);
  EXPECT_EQ(o.toast, c.toast);
}

// The lambda at the end names each test after its row, so row names must be unique and use just
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, AccountAction,
    ::testing::Values(
        ActionCase{"link_ok_default_en", "link", true, "{}", true, true, "sfx_win.ogg", true, false,
                   true, "Account linked! +100 CP"},
        ActionCase{"link_ok_default_vi", "link", true, "{}", false, true, "sfx_win.ogg", true,
                   false, true, "Liên kết thành công! +100 Xu"},
        ActionCase{"link_ok_message", "link", true, R"({"message":"Linked as ace"})", true, true,
                   "sfx_win.ogg", true, false, true, "Linked as ace"},
        ActionCase{"link_fail_error", "link", false, R"({"ok":false,"error":"Name taken"})", true,
                   true, "sfx_hit.ogg", false, false, false, "Name taken"},
        // A present but empty message shows the default, even with an error beside it.
        ActionCase{"link_fail_empty_message", "link", false, R"({"message":"","error":"E"})", false,
                   true, "sfx_hit.ogg", false, false, false, "Liên kết thất bại."},
        ActionCase{"link_fail_neither", "link", false, "{}", true, true, "sfx_hit.ogg", false,
                   false, false, "Link failed."},
        // Server text goes through the glyph filter.
        ActionCase{"link_fail_filtered", "link", false,
                   "{\"error\":\"  Bad \xF0\x9F\x98\x80 name  \"}", true, true, "sfx_hit.ogg",
                   false, false, false, "Bad  name"},
        ActionCase{"link_fail_only_emoji", "link", false, "{\"message\":\"\xF0\x9F\x98\x80\"}",
                   true, true, "sfx_hit.ogg", false, false, false, "Link failed."},
        ActionCase{"delete_ok_no_sound", "delete", true, "{}", true, true, "", false, true, false,
                   "Account permanently deleted."},
        ActionCase{"delete_ok_vi", "delete", true, "{}", false, true, "", false, true, false,
                   "Đã xoá vĩnh viễn tài khoản."},
        ActionCase{"delete_fail", "delete", false, R"j({"error":"Network error (3/0)"})j", true,
                   true, "sfx_hit.ogg", false, false, false, "Network error (3/0)"},
        ActionCase{"delete_fail_default_vi", "delete", false, "null", false, true, "sfx_hit.ogg",
                   false, false, false, "Xoá tài khoản thất bại."},
        ActionCase{"unknown_action", "rename", true, R"({"message":"x"})", true, false, "", false,
                   false, false, ""}),
    [](const ::testing::TestParamInfo<ActionCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace zv
