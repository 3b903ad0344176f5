// A race a person could drive, end to end on the local server: a guest quick-joins, starts
// against the easiest bots and drives one lap by the race keys alone (W held, A and D to steer,
// pressed by a small driver that looks at where the server says the kart is), finishes placed,
// and the header's gold rises by the reward the finish screen shows.
#include <gtest/gtest.h>

#include <cmath>

#include "core/screen_states.h"
#include "core/widget_kit.h"
#include "engine/platform/keys.h"
#include "engine/ui/label.h"
#include "lobby/rooms.h"
#include "race/race_load.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

namespace keys = platform::keys;
constexpr double PI = 3.14159265358979323846;

// A round loop of 12 checkpoints, 30 units across, from the origin: gentle enough for keys.
std::vector<testsrv::SimVec> round_loop() {
  std::vector<testsrv::SimVec> out;
  for (int i = 0; i < 12; ++i) {
    const double a = 2 * PI * i / 12;
    out.push_back({30 - 30 * std::cos(a), 0, -30 * std::sin(a)});
  }
  return out;
}

// Presses the keys a person would: throttle held, steering toward the next checkpoint.
class KeyDriver {
 public:
  KeyDriver(Main& m, std::vector<testsrv::SimVec> cps) : m_(m), cps_(std::move(cps)) {}
  void drive() {
    set(keys::KEY_W, true);
    const RacerSnap& me = m_.racers.my_racer_state;
    if (!m_.racers.my_racer_seen) return;
    const double x = me.x, z = me.z, yaw = me.yaw;
    // The leg the server counts: past the end of it, aim at the next one.
    const size_t n = cps_.size();
    for (int guard = 0; guard < 3; ++guard) {
      const testsrv::SimVec &a = cps_[(next_ + n - 1) % n], &b = cps_[next_];
      const double sx = b.x - a.x, sz = b.z - a.z;
      if (((x - a.x) * sx + (z - a.z) * sz) / (sx * sx + sz * sz) < 1.0) break;
      next_ = (next_ + 1) % n;
    }
    const testsrv::SimVec& t = cps_[next_];
    double err = std::atan2(-(t.x - x), -(t.z - z)) - yaw;
    err = std::remainder(err, 2 * PI);
    set(keys::KEY_A, err > 0.06);  // A turns left: the yaw grows
    set(keys::KEY_D, err < -0.06);
  }
  void release() {
    for (auto k : {keys::KEY_W, keys::KEY_A, keys::KEY_D}) set(k, false);
  }

 private:
  void set(platform::KeyCode key, bool down) {
    bool& held = held_[key];
    if (held == down) return;
    held = down;
    platform::Event e;
    e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
    e.key = key;
    m_.window.push_event(e);
  }
  Main& m_;
  std::vector<testsrv::SimVec> cps_;
  size_t next_ = 1;
  std::map<platform::KeyCode, bool> held_;
};

int64_t shown_amount(const std::string& text) {
  int64_t n = 0;
  for (char c : text)
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
  return n;
}

TEST(RaceByKeys, ALapAgainstTheEasiestBotsEndsPlacedAndTheGoldArrives) {
  testsrv::TestServer server;
  ASSERT_TRUE(server.ok());
  testsrv::RaceServer race{server,
                           {.seed = 21,
                            .countdown_ms = 1500,
                            .laps = 1,
                            .checkpoints = round_loop(),
                            .fill_bots_to = 4,
                            .back_to_room_ms = 3000}};
  race.attach_to_rooms();
  server.rooms().set_default_bot_skill(testsrv::BotSkill::easy);
  GameRig a{RigOptions{.wire_fonts = false, .join_server = &server}};
  Main& m = *a.main;
  KeyDriver driver(m, round_loop());
  auto pump = [&](const std::function<bool()>& pred, int ms) {
    return pump_realtime({&a}, pred, ms, [&] {
      if (m.screens.ui_state == UiState::racing && m.race_load.race_can_move()) driver.drive();
    });
  };
  m.init_main_scene();
  ASSERT_TRUE(a.click("btn_guest_ref"));
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::lobby; }, 5000));
  const int64_t gold_before = jint(a.net->profile, "gold");
  auto* gold_label = m.find_widget<ui::Label>("lbl_gold_val");
  ASSERT_TRUE(gold_label);
  EXPECT_EQ(gold_label->text(), WidgetKit::_fmt_compact(gold_before));
  a.net->send_op("C2S_ROOM_QUICK_JOIN", {{"mode", "speed"}});
  ASSERT_TRUE(pump([&] { return m.screens.ui_state == UiState::room; }, 5000));
  a.net->send_op("C2S_RACE_START");
  ASSERT_TRUE(pump([&] { return count_received(a, "S2C_RACE_FINISH") == 1; }, 60000));
  driver.release();

  // Driven by the keys alone: the server's driver was never asked for.
  int steered = 0;
  for (const auto& f : server.frames_with_op("C2S_RACE_INPUT")) {
    EXPECT_FALSE(jbool(f.d, "autoDrive"));
    steered += std::fabs(jfloat(f.d, "steer")) > 0.5;
  }
  EXPECT_GT(steered, 5);
  // Placed by the server, first of four, and nobody is left without a place.
  const int64_t me = jint(a.net->profile, "id");
  int placed = 0;
  for (const testsrv::RaceSimEvent& e : race.events())
    placed += e.kind == testsrv::RaceSimEvent::finished;
  EXPECT_EQ(placed, 4);
  const std::string key = "finish_card_" + std::to_string(me);
  ASSERT_TRUE(pump([&] { return m.find_widget(key + "_rewardGold") != nullptr; }, 15000));
  EXPECT_NE(m.find_widget<ui::Label>(key + "_time")->text(), m.i18n.t("dnf"));
  const int64_t shown = shown_amount(m.find_widget<ui::Label>(key + "_rewardGold")->text());
  EXPECT_EQ(shown, 1000);  // the winner's purse
  // The profile sync brings the credited gold into the header.
  ASSERT_TRUE(pump([&] { return jint(a.net->profile, "gold") != gold_before; }, 5000));
  EXPECT_EQ(jint(a.net->profile, "gold"), gold_before + shown);
  EXPECT_EQ(m.find_widget<ui::Label>("lbl_gold_val")->text(),
            WidgetKit::_fmt_compact(gold_before + shown));
  EXPECT_EQ(jint(server.profile_of(server.account_of(server.clients().front())), "gold"),
            gold_before + shown);
}

}  // namespace
}  // namespace zv::testrig
