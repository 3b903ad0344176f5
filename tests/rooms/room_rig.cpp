/*
 * Builds seat and room records as JSON and runs the game against them. The constructor brings the
 * main scene to the lobby, feed hands the game a server op, click presses a widget, and text reads
 * one back. What sent and toasts return counts from a shared mark that clear moves forward, so a
 * test clears just before the step it wants to see alone.
 */
#include "rooms/room_rig.h"

#include "core/screen_states.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"

namespace zv::roomtest {

Json seat(int index, int64_t uid, bool ready, bool bot) {
  return {{"seat", index},
          {"uid", uid},
          {"ready", ready},
          {"isBot", bot},
          {"kartId", 10020},
          {"nickname", (bot ? "Bot " : "Racer ") + std::to_string(uid)},
          {"nicknameEn", (bot ? "Bot " : "Racer ") + std::to_string(uid)}};
}

Json room(int64_t id, int64_t host, const std::vector<Json>& seats, const std::string& mode,
          const std::string& track) {
  return {{"id", id},
          {"mode", mode},
          {"trackId", track},
          {"trackNameEn", "City Circuit"},
          {"trackNameVi", "Đường Đua Thành Phố"},
          {"hostUid", host},
          {"seats", seats},
          {"lockedSeats", Json::array()},
          {"status", "waiting"}};
}

RoomRig::RoomRig(const std::string& lang, RigOptions o) : rig(o) {
  rig.clock.set_ticks_msec(100000);
  rig.i18n->set_lang(lang, false);
  rig.main->init_main_scene();
  // With a live or joined server the session comes from signing in to it, so none is scripted
  // here.
  if (!o.live_server && !o.join_server) rig.open_session();
  rig.net->profile = {{"id", ME}, {"nickname", "Me"}};
  m().screens._set_ui_state(UiState::lobby);
  // Comes last, so that nothing sent or shown during the setup counts.
  clear();
}

void RoomRig::feed(const std::string& op, const Json& d) {
  // The clock moves first, so two feeds in a row are handled at least a second apart.
  rig.clock.advance_sec(1.0);
  rig.feed(op, d);
  ui::flush_queued_frees();
}

std::vector<SentOp> RoomRig::sent() const { return rig.sent_since(from_); }

std::vector<std::string> RoomRig::toasts() const { return rig.toasts_since(from_); }

void RoomRig::clear() { from_ = rig.mark(); }

bool RoomRig::click(const std::string& key) {
  // A frame first, so that what was just built has its place on screen.
  rig.step(1.0 / 60);
  const bool ok = rig.click(key);
  ui::flush_queued_frees();
  return ok;
}

std::string RoomRig::text(const std::string& key) {
  if (auto* l = w<ui::Label>(key)) return l->text();
  if (auto* b = w<ui::Button>(key)) return b->text();
  return "";
}

}  // namespace zv::roomtest
