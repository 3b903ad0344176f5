#include "race/race_ops.h"

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "core/screen_states.h"
#include "core/text_helpers.h"
#include "core/text_pair.h"
#include "core/widget_kit.h"
#include "engine/ui/label.h"
#include "presentation/coach.h"
#include "presentation/finish_screen.h"
#include "presentation/race_hud.h"
#include "presentation/race_vfx.h"
#include "race/frame_update.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/race_controls.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"

namespace zv {

RaceOps::RaceOps(Main& m) : m_(m) {
  // Outside "racing" a race op belongs to a race that is gone or never came, and nothing would
  // move or free what it built: only the load (which starts a race), the finish (which checks
  // its own race) and the tutorial's reward (which may come late) are taken there.
  auto any = [this](const char* op, OpHandler fn) { m_.ops.add(op, "race", std::move(fn)); };
  auto row = [this](const char* op, OpHandler fn) {
    m_.ops.add(op, "race", [this, fn = std::move(fn)](const Json& d) {
      if (in_race()) fn(d);
    });
  };
  any("S2C_RACE_LOAD", [this](const Json& d) { _handle_race_load(d); });
  row("S2C_RACE_GO", [this](const Json& d) { _handle_race_go(d); });
  row("S2C_RACE_SNAPSHOT", [this](const Json& d) { _handle_race_snapshot(d); });
  // 30 a second: decoded from the frame's text, without a document. Outside a race the text is
  // taken and dropped, so that it does not come back as a document.
  m_.ops.add_text("S2C_RACE_SNAPSHOT", [this](std::string_view d) {
    return !in_race() || _handle_race_snapshot_text(d);
  });
  row("S2C_PROP_EVENT", [this](const Json& d) { m_.vfx._handle_prop_fx(d); });
  row("S2C_LAP_EVENT", [this](const Json& d) { _handle_lap_event(d); });
  row("S2C_RACER_FINISHED", [this](const Json& d) { _handle_racer_finished(d); });
  any("S2C_RACE_FINISH", [this](const Json& d) { _handle_race_finish(d); });
  row("S2C_FINISH_CARD_RESULT", [this](const Json& d) { _handle_finish_card_result(d); });
  row("S2C_RACE_QUICK_CHAT", [this](const Json& d) { _handle_race_quick_chat(d); });
  any("S2C_TUTORIAL_REWARD", [this](const Json& d) { m_.coach._handle_tutorial_reward(d); });
}

bool RaceOps::in_race() const { return m_.screens.ui_state == UiState::racing; }

void RaceOps::_handle_race_load(const Json& d) {
  if (m_.host && m_.controls.tilt_steer_enabled && m_.host->has_function("__recalibrateTilt"))
    m_.host->call("__recalibrateTilt", Json::array());
  m_.race_load._start_3d_race_scene(d.is_object() ? d : Json::object());
}

void RaceOps::_handle_race_go(const Json&) {
  m_.race_load.release_karts();
  if (ui::Label* lbl = m_.hud.lbl_countdown.get()) lbl->set_text("GO!!");
  m_.assets.play_sfx("sfx_nitro.ogg");
  m_.after(
      0.8,
      [this] {
        if (ui::Label* lbl = m_.hud.lbl_countdown.get()) lbl->set_text("");
      },
      life_);
}

void RaceOps::_handle_race_snapshot(const Json& d) {
  m_.playback._on_snapshot_arrival();
  m_.playback._apply_race_snapshot(d);
}

bool RaceOps::_handle_race_snapshot_text(std::string_view d) {
  // Decoded before the arrival counts: a text the decoder refuses comes back as a document.
  if (!m_.playback._decode_race_snapshot_text(d)) return false;
  m_.playback._on_snapshot_arrival();
  m_.playback._apply_decoded_snapshot();
  return true;
}

void RaceOps::_handle_lap_event(const Json& d) {
  if (jint(d, "uid", 0) != m_.racers.own_uid()) return;
  const int64_t lap = jint(d, "lap", 1), total = jint(d, "totalLaps", 2);
  const bool en = m_.text_helpers._is_en();
  if (lap == total) {
    m_.assets.set_bgm_pitch(1.06f);
    m_.assets.play_sfx("sfx_cww.ogg", 1.08f, 0.75f);
    m_.vfx._flash_callout(en_vi(en, "FINAL LAP!", "VÒNG CUỐI!"), {1.0f, 0.78f, 0.14f, 1});
    m_.kit._show_toast(
        en_vi(en, "♦ FINAL LAP! SPRINT TO FINISH!", "♦ VÒNG CUỐI! BỨT TỐC VỀ ĐÍCH!"));
    return;
  }
  m_.assets.play_sfx("sfx_item_get.ogg");
  m_.kit._show_toast("♦ " + m_.i18n.t("hud_lap") + std::to_string(lap) + " / " +
                     std::to_string(total));
}

void RaceOps::_handle_racer_finished(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const std::string time = m_.hud._fmt_ms(jint(d, "finishTimeMs", 0));
  m_.kit._show_toast("♦ " + m_.text_helpers._racer_display_name(d) +
                     (en ? " finished in " + time : " đã cán đích (" + time + ")!"));
  if (jint(d, "uid", 0) != m_.racers.own_uid()) return;
  m_.placement.chase.celebrate_t = 2.6;
  m_.assets.play_sfx("sfx_finish.ogg", 1.0f, 0.96f);
  const int64_t rank = jint(d, "rank", 1);
  if (rank == 1)
    m_.vfx._flash_callout(en_vi(en, "FINISH! • #1 CHAMPION!", "CÁN ĐÍCH! • #1 QUÁN QUÂN!"),
                          {1.0f, 0.90f, 0.22f, 1});
  else
    m_.vfx._flash_callout(
        en_vi(en, "FINISH! • RANK #", "CÁN ĐÍCH! • HẠNG #") + std::to_string(rank),
        {0.28f, 0.94f, 1.0f, 1});
}

void RaceOps::_handle_race_finish(const Json& d) {
  // A finish that comes after the player left its race would put the podium up in the lobby
  // or the room: it is taken only while its race is on.
  if (!in_race()) return;
  m_.placement.chase.celebrate_t = 0.0;
  m_.assets.set_bgm_pitch(1.0f);
  m_.finish._show_race_finish_standings(d.is_object() ? d : Json::object());
}

void RaceOps::_handle_race_quick_chat(const Json& d) {
  const bool en = m_.text_helpers._is_en();
  const std::string nick = TextHelpers::_strip_unsupported_glyphs(jstr(d, "nickname", "Racer"));
  const std::string text =
      TextHelpers::_strip_unsupported_glyphs(jstr(d, en ? "textEn" : "textVi", "GG!"));
  m_.assets.play_sfx("sfx_item_get.ogg", 1.48f, 0.72f);
  m_.kit._show_toast("[" + nick + "]: " + text);
  m_.frame_state.place_kart_bubble(jint(d, "uid", 0), "[ " + text + " ]", 42, 10,
                                   {1.0f, 0.94f, 0.32f, 1}, {0.03f, 0.08f, 0.20f, 0.96f}, 3.2);
}

}  // namespace zv
