// The headless rig every game test stands on: the real Main and the real services on the
// headless backend (driven clock, memory storage, recording audio), with
//   - the op session over a RigSocket, which records every frame Net sends and lets the test
//     feed frames as if from the server; with `live_server` it wraps a real socket to the local
//     test server, otherwise it is scripted (it opens and answers what `on_send` answers);
//   - HTTP from the real client against the local test server (`live_server`), or an answering
//     fake that records every request and answers the routes a test sets;
//   - with `wire_fonts`, the app's own font wiring, so labels measure as in the app;
//   - records of what the game sent, read, showed, played and logged, whole or from a mark on.
// Widgets are reached by widget key or handle, never by their text:
//   GameRig rig({.live_server = true});
//   rig.main->init_main_scene();
//   rig.net->http_guest_login();                       // the login screen's guest button, later
//   ASSERT_TRUE(rig.wait_for_op("S2C_HANDSHAKE_OK"));
//   rig.feed("S2C_ROOM_STATE", room);  rig.click("btn_rm_start");  rig.sent_ops().back().op
// Offline, a test opens a scripted session and reads what followed a mark:
//   GameRig rig({});  rig.main->init_main_scene();  rig.open_session();
//   const RigMark from = rig.mark();  rig.click("btn_rm_start");  rig.sent_since(from)
#pragma once

#include <deque>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "engine/audio/recording_audio.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"
#include "engine/text/font.h"
#include "support/log_capture.h"

namespace zv::testsrv {
class TestServer;
}

namespace zv::testrig {

// One frame Net sent, decoded.
struct SentOp {
  std::string op;
  Json d = Json::object();
  int64_t seq = -1;
};

// Records requests; answers those whose path has a route (at the next poll), leaves the others
// pending forever.
class AnsweringHttp final : public net::HttpClient {
 public:
  using Route = std::function<net::HttpResponse(const net::HttpRequest&)>;
  net::HttpRequestId request(net::HttpRequest req, net::HttpCallback done) override;
  void cancel(net::HttpRequestId id) override;
  void poll() override;
  size_t active_count() const override { return pending_.size(); }
  // Answers requests whose URL path (query cut) is `path`; null removes the route.
  void route(const std::string& path, Route r) { routes_[path] = std::move(r); }

  std::vector<std::string> urls;  // every request's URL, oldest first
  int polls = 0;

 private:
  struct Pending {
    net::HttpRequestId id;
    net::HttpRequest req;
    net::HttpCallback done;
  };
  std::map<std::string, Route> routes_;
  std::vector<Pending> pending_;
  net::HttpRequestId next_ = 0;
};

// Seals in the vault's stored form without a key (hex, so no password shows in stored text).
class PlainVault final : public platform::PasswordVault {
 public:
  static constexpr std::string_view PREFIX = "zvs1:test:";
  std::string seal(std::string_view plain) override;
  std::optional<std::string> open(std::string_view s) override;
};

// A point in the rig's records: each *_since call returns what came after it. A default mark is
// the rig's start.
struct RigMark {
  size_t sent = 0, received = 0, toasts = 0, sounds = 0, log = 0;  // record counts at the mark
};

// What a scripted socket answers to one sent op: raw text frames, delivered at the next poll.
using ScriptedReply = std::function<std::vector<std::string>(const SentOp&)>;

struct RigOptions {
  int width = 1280, height = 720;
  platform::HostPage* page = nullptr;  // the web page; null natively
  bool hidden_gl = false;              // a hidden GL window instead of the headless one
  bool wire_fonts = true;              // the app's fonts, theme and label font
  bool live_server = false;            // real HTTP and socket against an in-process test server
  testsrv::TestServer* join_server = nullptr;  // live against this one (not owned), not a new one
  std::vector<std::string> hidden_assets{};    // packaged paths that read as absent (missing art)
  bool echo_log = true;  // log lines also printed to stderr (they are kept either way)
};

class GameRig {
 public:
  explicit GameRig(RigOptions o);
  // The plain rig of the early main tests: no fonts, offline, nothing answers.
  explicit GameRig(int w = 1280, int h = 720, platform::HostPage* page = nullptr,
                   bool hidden_gl = false);
  ~GameRig();
  GameRig(const GameRig&) = delete;
  GameRig& operator=(const GameRig&) = delete;

  // Time
  // Advances the driven clock by `sec` in frames of at most 1/60 s (one frame for less).
  void step(double sec);
  // Runs frames without advancing the clock (real network needs real time) until pred holds;
  // false after `real_timeout_ms`.
  bool wait_until(const std::function<bool()>& pred, int real_timeout_ms = 5000);
  // Waits for Net to read this op after the call (an earlier arrival does not count).
  bool wait_for_op(const std::string& s2c_op, int real_timeout_ms = 5000);

  // Input, through Main::handle_input as the window would deliver it
  // Moves the pointer onto the control's centre, presses and releases the left button; false
  // when it is not shown.
  bool click(ui::Control& c);
  bool click(const std::string& widget_key);  // false for a missing key
  // Presses an enabled button as its pressed signal would, runs one frame and frees what the
  // press removed; false for a missing or disabled button.
  bool press(const std::string& widget_key);
  // Clicks the field to focus it, then types the text; false when it is not shown.
  bool type(ui::Control& field, const std::string& text);
  bool type(const std::string& widget_key, const std::string& text);
  void key(platform::KeyCode code, uint16_t mods = 0);  // a press and release

  // The session
  // Opens the op session over the scripted socket as a sign-in leaves it: tokens held, the
  // socket open after one frame of 16 ms. Call after init_main_scene; false when no socket opened.
  bool open_session();
  // Delivers one op as the server would, through Net (decoding, batches, profile, dispatch), in
  // a frame run at once; false when no socket is open.
  bool feed(const std::string& op, const Json& d = Json::object());
  bool feed_text(const std::string& raw_frame);  // any text, as received
  std::vector<SentOp> sent_ops() const;          // every op Net sent, oldest first
  std::vector<std::string> sent_op_names() const;
  const std::vector<std::string>& sent_frames() const { return sent_frames_; }  // as sent, raw
  // Every op Net read from the socket (batches unpacked), oldest first.
  std::vector<std::string> received_ops() const { return received_; }
  ScriptedReply on_send;  // scripted sockets: the answer to each sent op (none when unset)

  // What the player saw and heard
  std::string text_of(
      const std::string& widget_key) const;  // a label's or button's, or "<missing>"
  std::vector<std::string> sounds() const;   // every sound asked to play, by file, oldest first
  const std::vector<std::string>& toasts() const { return toasts_; }  // filtered texts
  // Every line the game logged since the rig was made, oldest first.
  std::vector<LogLine> log_lines() const { return log_.lines(); }

  // Marks: what came after a point
  RigMark mark() const;  // the records as they stand
  // Ops sent after the mark; keep-alive pings left out unless asked for.
  std::vector<SentOp> sent_since(const RigMark& from, bool with_pings = false) const;
  std::vector<std::string> received_since(const RigMark& from) const;
  std::vector<std::string> toasts_since(const RigMark& from) const;
  std::vector<std::string> sounds_since(const RigMark& from) const;
  std::vector<LogLine> log_since(const RigMark& from) const { return log_.lines(from.log); }

  // The pieces, for tests that reach in
  platform::ManualClock clock;
  AnsweringHttp http;  // offline HTTP (unused with live_server)
  int sockets_made = 0;
  std::vector<std::string> opened_urls;  // every address Net handed to the system browser
  platform::MemoryStorage storage;
  PlainVault vault;
  audio::RecordingAudio audio;
  text::FontSet fonts;                          // empty unless wire_fonts
  std::unique_ptr<testsrv::TestServer> server;  // with live_server
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Net> net;
  std::unique_ptr<I18n> i18n;
  std::unique_ptr<AssetMgr> assets;
  std::unique_ptr<Main> main;

 private:
  friend class RigSocket;
  void build(const RigOptions& o);
  void send_pointer(platform::EventType type, ui::Vec2 ui_pos);
  LogCapture log_;  // made before build(), so it hears the start-up
  std::unique_ptr<net::HttpClient> live_http_;
  std::vector<std::string> sent_frames_;
  std::deque<std::string>* inbox_ = nullptr;  // the current socket's injected frames
  std::vector<std::string> received_;
  std::vector<std::string> toasts_;
  ScopedConnection toast_listener_;
  bool wired_fonts_ = false;
};

// Frames for every rig at real time, each clock following it, until pred holds (false after
// timeout_ms); `every_30ms`, when set, runs about every 30 ms, where a test sends what a client
// would. For rigs on a live server.
bool pump_realtime(std::initializer_list<GameRig*> rigs, const std::function<bool()>& pred,
                   int timeout_ms, const std::function<void()>& every_30ms = {});
// How many times `op` reached the rig.
int count_received(const GameRig& rig, const std::string& op);

}  // namespace zv::testrig

namespace zv::maintest {
using testrig::GameRig;
using MainRig = testrig::GameRig;
}  // namespace zv::maintest
