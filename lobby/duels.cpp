// The duel popups: the challenged player's invitation and the challenger's waiting window with
// its countdown; the challenge to a player.
#include "lobby/duels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/modal_parts.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/racer_names.h"
#include "core/text_filter.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/util/utf8.h"
#include "lobby/duel_modals.h"

namespace zv {
namespace {

struct Stake {
  std::string duel_id;  // handed back exactly as received
  int64_t amount = 500;
  int64_t pot = 950;  // the stake × 1.9, to the nearest integer
};

Stake read_stake(const Json& d) {
  Stake s;
  const Json* id = jfind(d, "duelId");
  s.duel_id = id && id->is_string() ? jstr_v(*id) : id && id->is_number() ? json_dump(*id) : "";
  s.amount = jint(d, "stakeAmount", jint(d, "stakeGold", 500));
  s.pot = static_cast<int64_t>(std::llround(static_cast<double>(s.amount) * 1.9));
  return s;
}

}  // namespace

Duels::Duels(Main& m) : m_(m) { _register_ops(); }

void Duels::_open_duel_invite_popup(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const Stake s = read_stake(d);
  const std::string from = strip_unsupported_glyphs(jstr(d, "fromName", "Racer"));
  m_.assets.play_sfx("sfx_item_get.ogg");
  m_.modal._clear_modal(en_vi(en, "1v1 CHALLENGE", "KÈO THÁCH ĐẤU 1v1"), DUEL_INVITE_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, from + "  VS  " + racer_display_name(m_.net.profile, en), 17);
  const std::string stake = std::to_string(s.amount), pot = std::to_string(s.pot);
  add_modal_line(*body, en ? "STAKE " + stake + "   ►   WIN +" + pot
                           : "CƯỢC " + stake + "   ►   THẮNG +" + pot);
  ui::HBoxContainer* row = add_modal_button_row(*body);
  auto answer = [this, id = s.duel_id](bool accept) {
    m_.net.send_op("C2S_DUEL_RESPOND", {{"duelId", id}, {"accept", accept}});
    m_.modal.close();
  };
  row->add_child(m_.kit._make_btn(en_vi(en, "► ACCEPT & RACE", "► NHẬN KÈO NGAY"), palette::ACCEPT,
                                  170, 42))
      ->pressed.connect([answer] { answer(true); });
  row->add_child(m_.kit._make_btn(en_vi(en, "◄ DECLINE", "◄ TỪ CHỐI")))->pressed.connect([answer] {
    answer(false);
  });
}

void Duels::_open_duel_waiting_modal(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const Stake s = read_stake(d);
  _duel_wait_is_rematch = jbool(d, "isRematch", false);
  // A wait of years, or a negative one, would only be a countdown nobody sees end.
  _duel_wait_countdown = std::clamp(jfloat(d, "timeoutSec", 30.0), 0.0, 3600.0);
  const char* title = _duel_wait_is_rematch ? en_vi(en, "REMATCH 1v1", "TÁI ĐẤU 1v1")
                                            : en_vi(en, "SOLO 1v1", "THÁCH ĐẤU 1v1");
  m_.modal._clear_modal(title, DUEL_WAIT_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  const std::string me = utf8_truncate(racer_display_name(m_.net.profile, en), 10);
  const std::string target =
      utf8_truncate(strip_unsupported_glyphs(jstr(d, "targetName", "Racer")), 12);
  add_modal_line(*body, me + "  VS  " + target, 17);
  add_modal_line(*body, std::to_string(s.amount) + "  ►  +" + std::to_string(s.pot));
  const int secs = static_cast<int>(std::ceil(_duel_wait_countdown));
  _duel_wait_lbl = add_modal_line(
      *body, en_vi(en, "Waiting... ", "Chờ đối thủ... ") + std::to_string(secs) + "s");
  m_.set_widget("_duel_wait_lbl", _duel_wait_lbl.get());
  ui::HBoxContainer* row = add_modal_button_row(*body);
  row->add_child(m_.kit._make_btn(en_vi(en, "X CANCEL", "X HỦY KÈO"), {0.62f, 0.16f, 0.16f, 1}))
      ->pressed.connect([this, id = s.duel_id] {
        _duel_wait_countdown = 0.0;
        m_.net.send_op("C2S_DUEL_RESPOND", {{"duelId", id}, {"accept", false}});
        m_.modal.close();
      });
}

void Duels::_open_player_quick_challenge_modal(int64_t uid, const std::string& name) {
  const std::string target = strip_unsupported_glyphs(name);
  m_.modal._clear_modal("SOLO 1v1 • " + target, DUEL_SEND_MODAL);
  ui::VBoxContainer* body = m_.modal.modal_body.get();
  if (!body) return;
  add_modal_line(*body, "VS  " + utf8_truncate(target, 16), 17);
  ui::HBoxContainer* row = add_modal_button_row(*body);
  row->add_child(m_.kit._make_btn("500", palette::SEND))->pressed.connect([this, uid] {
    m_.net.send_op("C2S_DUEL_CHALLENGE", {{"targetUid", uid},
                                          {"stakeCurrency", "gold"},
                                          {"stakeAmount", 500},
                                          {"stakeGold", 500},
                                          {"trackId", "RANDOM"}});
    m_.modal.close();
  });
}

void Duels::update_duel_countdown(double dt) {
  double& left = _duel_wait_countdown;
  if (left > 0.0) left = std::max(0.0, left - dt);
  ui::Label* lbl = _duel_wait_lbl.get();
  if (!m_.modal.is_open() || m_.modal._active_modal_kind != DUEL_WAIT_MODAL.name || !lbl) return;
  const bool en = m_.text_helpers._is_en();
  const char* prefix = _duel_wait_is_rematch
                           ? (en ? "Auto-leaving room in: " : "Tự động thoát phòng sau: ")
                           : (en ? "Invite expires in: " : "Lời mời hết hạn sau: ");
  // Built on the stack and written only when it changes: this runs every frame of the wait.
  char text[96];
  std::snprintf(text, sizeof text, "%s%ds", prefix, static_cast<int>(std::ceil(left)));
  if (lbl->text() != text) lbl->set_text(text);
}

}  // namespace zv
