// The mailbox: one row per mail with its reward chips and its claim, read or claimed mark.
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "lobby/social.h"
#include "lobby/social_modals.h"
#include "lobby/social_rows.h"
#include "lobby/social_rules.h"

namespace zv {

// Fills the dialog from scratch for each list it is given. The widget keys below end in the row
// index, not the mail id, so a new list can put another mail behind the same key; the old keys are
// therefore dropped before any row is added.
void Social::_open_mail_modal(const Json& mails) {
  const bool en = m_.text_helpers._is_en();
  row_keys_.forget();
  m_.modal._clear_modal(en_vi(en, "MAILBOX", "HỘP THƯ"), MAIL_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  // A value that is not an array is treated as an empty list and ends in the same notice as an
  // empty mailbox.
  const Json& list = mails.is_array() ? mails : empty_json_array();
  if (list.empty()) {
    auto* col = body->add<ui::VBoxContainer>({.separation = 10, .h_flags = ui::SIZE_EXPAND_FILL});
    add_icon(m_, *col, "assets/ui/pro_icons/ic_gift_rookie.png", 72);
    key("mail_empty_lbl", add_modal_line(*col, en_vi(en, "No Mail Yet", "Hộp Thư Trống"), 17));
    return;
  }
  // With the default cap of 200, 250 mails give 200 rows and a closing line that counts the other
  // 50.
  const RowCap cap = cap_rows(list.size());
  for (size_t i = 0; i < cap.shown; ++i) {
    const MailRow mail = read_mail_row(list[i], en);
    const std::string idx = std::to_string(i);
    const Color tint = mail.claimed ? MAIL_GREY_BLUE : MAIL_GOLD;
    SocialRow r = add_social_row(m_, *body, tint,
                                 mail.has_reward() ? "assets/ui/pro_icons/chest_3_gold.png"
                                                   : "assets/ui/pro_icons/ic_gift_rookie.png",
                                 tint);
    key("mail_title_" + idx, add_row_text(*r.text_col, mail.title, tint, 15));
    if (mail.has_reward()) {
      auto* chips = r.text_col->add<ui::HBoxContainer>({.separation = 10});
      // A mail with 500 gold and 0 coupons gets the gold chip alone, since a zero or negative
      // amount adds neither icon nor label.
      auto chip = [&](const char* icon, int64_t amount, Color c, const char* k) {
        if (amount <= 0) return;
        add_icon(m_, *chips, icon, 18);
        key(k + idx, chips->add<ui::Label>({.text = "+" + WidgetKit::_fmt_compact(amount),
                                            .size = 13,
                                            .color = c,
                                            .v_align = ui::VAlign::center}));
      };
      chip("assets/ui/pro_icons/ic_gold.png", mail.gold, MAIL_GOLD, "mail_gold_");
      chip("assets/ui/pro_icons/ic_gem.png", mail.coupons, COUPON_CYAN, "mail_coupons_");
    } else {
      key("mail_body_" + idx,
          add_row_text(*r.text_col, mail.preview, {0.80f, 0.86f, 0.95f, 1}, 13));
    }
    const int64_t id = mail.id;
    // The id is captured by value because the press comes after this loop and its `mail` are gone.
    // READ sends this op too, and the press itself changes nothing in the row.
    auto claim = [this, id] { m_.net.send_op("C2S_MAIL_CLAIM", {{"mailId", id}}); };
    // The claimed mark outranks the reward: a claimed mail with 500 gold keeps its chip above but
    // gets a label in place of a button.
    switch (mail.control()) {
      case MailControl::claim:
        key("mail_btn_" + idx,
            add_row_button(m_, *r.row, en_vi(en, "► CLAIM", "► NHẬN"), palette::ACCEPT, claim, 96));
        break;
      case MailControl::read:
        key("mail_btn_" + idx,
            add_row_button(m_, *r.row, en_vi(en, "READ", "XEM"), palette::BUTTON, claim, 96));
        break;
      case MailControl::claimed:
        key("mail_done_" + idx, r.row->add<ui::Label>({.text = en_vi(en, "♦ CLAIMED", "♦ ĐÃ NHẬN"),
                                                       .size = 13,
                                                       .color = MAIL_GREY_BLUE,
                                                       .v_align = ui::VAlign::center,
                                                       .v_flags = ui::SIZE_SHRINK_CENTER}));
        break;
    }
  }
  add_rows_left_out(*body, cap.rest, en);
}

}  // namespace zv
