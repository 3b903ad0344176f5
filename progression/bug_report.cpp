// The quick bug report. The field keeps its text and the button stays live until the server
// accepts, so each press sends another report.
#include "progression/bug_report.h"

#include "core/asset_mgr.h"
#include "core/login_rules.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/modal_window.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/line_edit.h"
#include "engine/util/utf8.h"
#include "lobby/rooms.h"
#include "progression/bug_report_modal.h"

namespace zv {

// Builds the report's body without touching the window or the network. An empty result means the
// text was too short, and nothing may be sent.
std::optional<Json> bug_report_payload(const std::string& text, const std::string& ui_kind,
                                       const Json& current_room, const Json& profile) {
  const std::string message = trim_ws(text);
  // Length is taken after trimming and in characters, not bytes: "lỗi" takes five bytes in UTF-8
  // but counts as 3, so it is refused.
  if (utf8_length(message) < 4) return std::nullopt;
  return Json{{"message", message},
              {"uiState", ui_kind},
              {"trackId", jstr(current_room, "trackId", "")},
              {"kartId", jint(jobj(profile, "equipped"), "kartId", 0)},
              {"buildVer", "v21"}};
}

// The handler captures this object, so it must stay alive and in place for as long as the
// acknowledgement can be dispatched.
BugReport::BugReport(Main& m) : m_(m) {
  m_.ops.add("S2C_BUG_REPORT_ACK", "bug_report",
             [this](const Json& d) { _handle_bug_report_ack(d); });
}

// Starts the window afresh under the BUG_REPORT_MODAL kind, which the acknowledgement later checks
// before closing it. The language is read once here, so the open window keeps its texts if the
// setting changes.
void BugReport::_open_bug_report_modal() {
  const bool en = m_.text_helpers._is_en();
  m_.modal._clear_modal(
      en_vi(en, "♦ Quick Bug Report (+50 CP Reward)", "♦ Báo Lỗi Nhanh (+50 Xu khi duyệt)"),
      BUG_REPORT_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  auto* card = body->add<ui::PanelContainer>(
      {.style = m_.kit._make_panel_style(palette::CARD, palette::FRAME, 16, 16, 14)});
  card->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  auto* col = card->add<ui::VBoxContainer>(ui::BoxOptions{.separation = 12});
  add_modal_line(*col,
                 en_vi(en,
                       "Describe the problem you met (lag, a track bug, a display glitch...). "
                       "The operations team receives your report at once and awards +50 CP when "
                       "a game master confirms a real bug.",
                       "Mô tả lỗi bạn gặp (giật lag, kẹt góc cua, lỗi hiển thị, sai chữ, không "
                       "nhận được quà...). Đội vận hành nhận báo cáo ngay và thưởng +50 Xu khi GM "
                       "xác nhận lỗi thật."),
                 15, false);
  auto* field = col->add<ui::LineEdit>(
      {.placeholder = en_vi(en, "Example: Stuck at corner on MAP47 during lap 2...",
                            "Ví dụ: Kẹt góc cua MAP47 khi drift ở vòng 2..."),
       .size = 15,
       .min_size = {420, 42}});
  field->set_h_size_flags(ui::SIZE_EXPAND_FILL);
  // The field is registered by name because send_bug_report looks it up again at each press
  // instead of holding a pointer; both places must use the same string.
  m_.set_widget("bug_report_inp", field);
  ui::HBoxContainer* row = add_modal_button_row(*col);
  auto* send = row->add_child(m_.kit._make_btn(en_vi(en, "► SEND BUG REPORT", "► GỬI BÁO LỖI NGAY"),
                                               palette::SEND, 220, 44, 15));
  m_.set_widget("bug_report_send_btn", send);
  send->pressed.connect([this] { send_bug_report(); });
}

// Reads the text, room and profile at the moment of the press, not when the window opened. The
// outcome comes later, through _handle_bug_report_ack.
void BugReport::send_bug_report() {
  auto* field = m_.find_widget<ui::LineEdit>("bug_report_inp");
  // A field that can't be found counts as empty text, so it ends in the same toast as a message
  // that is too short.
  std::optional<Json> d =
      bug_report_payload(field ? field->text() : "", m_.modal._active_modal_kind,
                         m_.rooms.current_room, m_.net.profile);
  if (!d) {
    m_.kit._show_toast(en_vi(m_.text_helpers._is_en(), "Please enter at least 4 characters!",
                             "Vui lòng nhập ít nhất 4 ký tự mô tả lỗi!"));
    return;
  }
  m_.net.send_op("C2S_REPORT_BUG", *d);
}

// A reply without "ok" counts as a refusal: the window stays open with its text, ready to be
// edited and sent again.
void BugReport::_handle_bug_report_ack(const Json& d) {
  const bool ok = jbool(d, "ok", false);
  m_.assets.play_sfx(ok ? "sfx_win.ogg" : "sfx_hit.ogg");
  // Only the report itself closes: a dialog the player opened since stays.
  if (ok && m_.modal.shows(BUG_REPORT_MODAL)) m_.modal.close();
  // The server's own message is shown for success and refusal alike, after the glyph filter has
  // gone over it.
  m_.kit._show_toast(strip_unsupported_glyphs(jstr(d, "message")));
}

}  // namespace zv
