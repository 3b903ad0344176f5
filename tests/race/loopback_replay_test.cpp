// Replays against the local race server over real loopback sockets, the server's clock driven
// in step with the client's (1/60 s of race per frame, no waiting on real time):
// - 20 s of a six-kart race with snapshots at 30 a second going out 0..3 ms late (9 % of the
//   period) and one 300 ms stall: every bot drawn by the client stays near the server's path at
//   the playback time and never moves more in a frame than the smoothing allows without a snap;
// - 20 s on a clean stream with the own kart driven by keys: the predicted kart stays within the
//   reconcile distance of the server's pose.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

#include "core/main.h"
#include "core/net.h"
#include "core/palette.h"
#include "core/screen_states.h"
#include "race/kart_placement.h"
#include "race/playback_clock.h"
#include "race/playback_rules.h"
#include "race/racer_nodes.h"
#include "support/game_rig.h"
#include "tools/test_server/lib/race_server.h"

namespace zv::testrig {
namespace {

constexpr double FRAME = 1.0 / 60;
constexpr int COUNTDOWN_MS = 500;

struct Pose {
  double x = 0, z = 0;
};

class Loopback {
 public:
  explicit Loopback(testsrv::RaceServerOptions o) : race(server, std::move(o)) {}

  // Signs in as a guest and starts a race of the player and five bots; false when that fails.
  bool start() {
    if (!server.ok()) return false;
    Main& m = *rig.main;
    m.init_main_scene();
    if (!rig.click("btn_guest_ref")) return false;
    if (!pump_realtime(
            {&rig}, [&] { return m.screens.ui_state == UiState::lobby; }, 5000))
      return false;
    me = jint(rig.net->profile, "id", 0);
    race.install(true);
    race.set_room({{"id", 7},
                   {"mode", "speed"},
                   {"trackId", "MAP12"},
                   {"laps", 9},
                   {"seats", Json::array({{{"uid", me}, {"nickname", "Me"}}})}});
    listen =
        rig.net->raw_op_taken.connect_scoped([this](const std::string& op, std::string_view text) {
          if (op != "S2C_RACE_SNAPSHOT") return;
          ++snapshots_taken;
          const Json d = json_parse(text);
          const double t = jfloat(d, "serverMs", 0) / 1000.0;
          for (const Json& r : jarr(d, "racers"))
            path[jint(r, "uid")].emplace(t, Pose{jfloat(r, "x"), jfloat(r, "z")});
        });
    rig.net->send_op("C2S_RACE_START");
    if (!rig.wait_until([&] { return m.screens.ui_state == UiState::racing; })) return false;
    // Only what the race server sends from here on is waited for (pongs come unasked).
    base_ms = rig.clock.ticks_msec();
    return true;
  }

  // One frame: the server runs 1/60 s and sends what is due, the client reads all of it at its
  // clock's new time (a real client sees frames only when it polls), then runs its frame.
  bool frame() {
    race.advance(17);  // two 1/120 s steps
    ++frames;
    rig.clock.set_ticks_msec(base_ms + static_cast<uint64_t>(std::llround(frames * 1000.0 / 60)));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (snapshots_taken < race.snapshots_sent()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      rig.net->poll_connection(0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    rig.main->frame();
    return true;
  }

  // The server's path of a racer at server time t, between its two neighbouring samples; false
  // outside the samples or across a teleport (samples more than 6 units apart).
  bool server_pose(int64_t uid, double t, Pose& out) const {
    auto pit = path.find(uid);
    if (pit == path.end()) return false;
    const auto& p = pit->second;
    auto hi = p.lower_bound(t);
    if (hi == p.end() || hi == p.begin()) return false;
    auto lo = std::prev(hi);
    const double dx = hi->second.x - lo->second.x, dz = hi->second.z - lo->second.z;
    if (dx * dx + dz * dz > 36) return false;
    const double u = (t - lo->first) / std::max(1e-6, hi->first - lo->first);
    out = {lo->second.x + u * dx, lo->second.z + u * dz};
    return true;
  }

  testsrv::TestServer server;
  testsrv::RaceServer race;
  GameRig rig{RigOptions{.wire_fonts = false, .join_server = &server}};
  int64_t me = 0;
  uint64_t base_ms = 0;
  int64_t frames = 0;
  int64_t snapshots_taken = 0;
  std::map<int64_t, std::map<double, Pose>> path;  // uid -> server time -> pose
  ScopedConnection listen;
};

void hold(Main& m, platform::KeyCode key, bool down) {
  platform::Event e;
  e.type = down ? platform::EventType::key_down : platform::EventType::key_up;
  e.key = key;
  m.window.push_event(e);
}

TEST(LoopbackReplay, BotsFollowTheServersPathThroughJitterAndAStall) {
  Loopback lb({.seed = 9,
               .countdown_ms = COUNTDOWN_MS,
               .laps = 9,
               .checkpoints = {},
               .fill_bots_to = 6,
               .manual = true,
               .jitter_ms = 3,
               .gap_at_ms = 8000,
               .gap_ms = 300});
  ASSERT_TRUE(lb.start());
  Main& m = *lb.rig.main;
  ASSERT_EQ(m.racers.racer_nodes.size(), 6u);
  const double smooth_max = 6.0 * (1.0 - std::exp(-26.0 * FRAME));  // largest unsnapped step
  // Every frame's playback time and drawn bots; compared with the server's path once the whole
  // path is known (during the stall the newest samples are still on their way).
  struct Drawn {
    double race_s, render_t, delay;
    std::map<int64_t, gfx::Vec3> pos;
  };
  std::vector<Drawn> frames;
  const int total = (COUNTDOWN_MS + 20000) * 60 / 1000;
  for (int f = 0; f < total; ++f) {
    ASSERT_TRUE(lb.frame()) << "frames stopped arriving at frame " << f;
    Drawn d{f * FRAME - COUNTDOWN_MS / 1000.0,
            m.playback.srv_render_time_sec(),
            playback_delay(m.playback.net_jitter_sec()),
            {}};
    for (const auto& [uid, e] : m.racers.racer_nodes)
      if (uid != lb.me && e.root.get()) d.pos[uid] = e.root->position;
    frames.push_back(std::move(d));
  }
  double sum = 0, worst = 0, worst_step = 0, stall_worst = 0, worst_delay = 0;
  int n = 0, snaps = 0;
  for (size_t i = 1; i < frames.size(); ++i) {
    const Drawn& d = frames[i];
    if (d.race_s < 1.0) continue;
    worst_delay = std::max(worst_delay, d.delay);
    for (const auto& [uid, drawn] : d.pos) {
      Pose want;
      // Frames across a teleport on the server's path are left out.
      if (!lb.server_pose(uid, d.render_t, want) ||
          !lb.server_pose(uid, frames[i - 1].render_t, want))
        continue;
      lb.server_pose(uid, d.render_t, want);
      const double err = std::hypot(drawn.x - want.x, drawn.z - want.z);
      sum += err;
      ++n;
      worst = std::max(worst, err);
      if (d.race_s > 7.9 && d.race_s < 8.9) stall_worst = std::max(stall_worst, err);
      auto before = frames[i - 1].pos.find(uid);
      if (before == frames[i - 1].pos.end()) continue;
      const double step = gfx::length(drawn - before->second);
      worst_step = std::max(worst_step, step);
      snaps += step > smooth_max + 1e-3;
    }
  }
  const double speed = [&] {
    double v = 0;
    for (const auto& [uid, e] : m.racers.racer_nodes)
      if (uid != lb.me) v = std::max(v, double(e.speed_kmh) / 3.6 * 0.26);
    return v;
  }();
  std::printf(
      "loopback bots: %d samples, mean error %.3f, max %.3f (%.3f around the stall) units; "
      "largest step %.3f units per frame (smoothing allows %.3f); top speed %.1f units/s; "
      "largest playback delay %.3f s\n",
      n, sum / n, worst, stall_worst, worst_step, smooth_max, speed, worst_delay);
  EXPECT_GT(n, 5 * 60 * 18);
  EXPECT_GT(speed, 5.0);         // the bots raced
  EXPECT_GT(worst_delay, 0.12);  // the stall was seen: it raised the jitter and the delay
  // Trailing the target at the approach rate costs speed / 26; the stall adds the part of the
  // 300 ms the bounded extrapolation and the adaptive delay cannot cover.
  EXPECT_LT(sum / n, speed / 26 + 0.25);
  EXPECT_LT(worst, speed / 26 + speed * (0.3 - 0.13875) + 0.5);
  EXPECT_EQ(snaps, 0);
  EXPECT_LE(worst_step, smooth_max + 1e-3);
}

TEST(LoopbackReplay, OwnKartDrivenByKeysStaysWithinTheReconcileDistance) {
  Loopback lb(
      {.seed = 4, .countdown_ms = COUNTDOWN_MS, .laps = 9, .checkpoints = {}, .manual = true});
  ASSERT_TRUE(lb.start());
  Main& m = *lb.rig.main;
  hold(m, 'w', true);
  double sum = 0, worst = 0, top_kmh = 0;
  int n = 0;
  const int total = (COUNTDOWN_MS + 20000) * 60 / 1000;
  for (int f = 0; f < total; ++f) {
    // Steer left for half a second in every two.
    hold(m, 'a', (f / 30) % 4 == 1);
    ASSERT_TRUE(lb.frame()) << "frames stopped arriving at frame " << f;
    if (f * FRAME - COUNTDOWN_MS / 1000.0 < 1.0) continue;
    const RacerNodeEntry& e = m.racers.racer_nodes.at(lb.me);
    const gfx::Vec3 d = e.root->position - e.target_pos;
    const double err = std::hypot(d.x, d.z);
    sum += err;
    ++n;
    worst = std::max(worst, err);
    top_kmh = std::max(top_kmh, double(e.speed_kmh));
  }
  std::printf(
      "loopback own kart: mean distance %.3f, max %.3f units from the server's pose; "
      "top speed %.0f km/h\n",
      sum / n, worst, top_kmh);
  EXPECT_TRUE(m.placement.pred_inited());
  // The kart drove (its speed at the last frame depends on what it last ran into).
  EXPECT_GT(top_kmh, 30.0);
  // What the prediction reaches, not its reset distance (5.5): a kart that turned the wrong
  // way stays within about 3 units and would pass that. Measured 0.55-0.59 mean, 1.33-1.62 at
  // most at 172 km/h; real sockets vary, so the steering itself is pinned by the driven-clock
  // replay (Replay.OwnKartByKeys...).
  EXPECT_LT(sum / n, 0.9);
  EXPECT_LT(worst, 2.2);
}

}  // namespace
}  // namespace zv::testrig
