/*
 * Computes texts and outcomes from the arguments alone, so the caller supplies the time and
 * language and performs the effects.
 */
#include "core/app_shell_rules.h"

#include "core/text_filter.h"
#include "core/text_pair.h"

namespace zv {

std::string utc_reset_countdown_text(int64_t unix_ms, bool en) {
  constexpr int64_t DAY = 86400;
  int64_t sec = unix_ms / 1000;
  if (unix_ms % 1000 < 0) --sec;  // floor, for times before 1970
  // Seconds since UTC midnight, 0 to 86399, for negative times too: -1 ms floors to -1 s and gives
  // 86399.
  int64_t s = ((sec % DAY) + DAY) % DAY;
  // Runs from 86400 down to 1, never 0. At 12:30 UTC s is 45000, leaving 41400, shown as 11h 30m;
  // the last minute shows 0h 0m.
  int64_t r = DAY - s;
  const std::string h = std::to_string(r / 3600), m = std::to_string((r % 3600) / 60);
  return en ? "Daily Reset in " + h + "h " + m + "m (UTC)"
            : "Làm mới ngày sau " + h + "g " + m + "p (UTC)";
}

AccountActionOutcome account_action_outcome(const std::string& action, bool ok, const Json& reply,
                                            bool en) {
  AccountActionOutcome o;
  const char* def = nullptr;
  if (action == "link" && ok) {
    o.sfx = "sfx_win.ogg";
    o.update_profile = true;
    o.reopen_settings = true;
    def = en_vi(en, "Account linked! +100 CP", "Liên kết thành công! +100 Xu");
  } else if (action == "link") {
    o.sfx = "sfx_hit.ogg";
    def = en_vi(en, "Link failed.", "Liên kết thất bại.");
  } else if (action == "delete" && ok) {
    o.leave_to_login = true;
    def = en_vi(en, "Account permanently deleted.", "Đã xoá vĩnh viễn tài khoản.");
  } else if (action == "delete") {
    o.sfx = "sfx_hit.ogg";
    def = en_vi(en, "Delete failed.", "Xoá tài khoản thất bại.");
  } else {
    return o;
  }
  o.handled = true;
  // A present `message`, even an empty one, wins over `error`.
  std::string msg = jhas(reply, "message") ? jstr(reply, "message") : jstr(reply, "error");
  msg = strip_unsupported_glyphs(msg);
  // Tested after filtering, so a message made up only of stripped glyphs also falls back to def,
  // which every handled branch has set.
  o.toast = msg.empty() ? def : msg;
  return o;
}

}  // namespace zv
