/*
 * Runs the client inside a test, on a clock the test moves by hand. The rig wires its own storage,
 * vault, audio and HTTP into Net, AssetMgr and Main, and hands Net sockets that either play the
 * server or wrap a real connection to a test server. Frames run through step or the wait
 * functions, and a session must be open before server frames can be fed. Sent frames, received
 * ops, toasts and sounds pile up in records, and a mark holds their sizes so a test can read what
 * came later.
 */
#include "support/game_rig.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "core/app_fonts.h"
#include "core/palette.h"
#include "core/widget_kit.h"
#include "engine/net/http.h"
#include "engine/net/websocket.h"
#include "engine/ui/control.h"
#include "engine/ui/label.h"
#include "engine/ui/widgets.h"
#include "tools/test_server/lib/test_server.h"

namespace zv::testrig {
namespace {

// Gives the path that routes are keyed by. A URL with /a/b?x=1 after the host gives /a/b, and one
// with nothing after the host gives a single slash.
std::string url_path(const std::string& url) {
  size_t start = url.find("://");
  start = start == std::string::npos ? 0 : url.find('/', start + 3);
  if (start == std::string::npos) return "/";
  return url.substr(start, url.find_first_of("?#", start) - start);
}

SentOp decode(const std::string& text) {
  Json j = json_parse(text);
  return {jstr(j, "op"), jobj(j, "d"), jint(j, "seq", -1)};
}

}  // namespace

// Writes each byte as two hex digits, high half first, so 'A' (0x41) becomes 41. The unsigned loop
// variable keeps bytes above 127 from giving a negative table index.
std::string PlainVault::seal(std::string_view plain) {
  static const char* HEX = "0123456789abcdef";
  std::string out(PREFIX);
  for (unsigned char c : plain) out += {HEX[c >> 4], HEX[c & 15]};
  return out;
}

std::optional<std::string> PlainVault::open(std::string_view s) {
  if (!is_sealed(s)) return std::string(s);  // plain text from an older build opens as itself
  if (s.rfind(PREFIX, 0) != 0 || (s.size() - PREFIX.size()) % 2) return std::nullopt;
  auto nib = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
  std::string out;
  for (size_t i = PREFIX.size(); i + 1 < s.size(); i += 2)
    out.push_back(static_cast<char>(nib(s[i]) * 16 + nib(s[i + 1])));
  return out;
}

// The socket Net gets from the rig. It keeps the rig's log of sent frames, serves injected
// frames before those of the wrapped socket, and without one plays a server that accepts the
// connection and answers through the rig's on_send.
class RigSocket final : public net::WebSocket {
 public:
  RigSocket(GameRig& rig, std::unique_ptr<net::WebSocket> inner)
      : rig_(rig), inner_(std::move(inner)) {
    rig_.inbox_ = &inbox_;
  }
  ~RigSocket() override {
    // The constructor made this queue the target of feed_text. It is cleared only if still this
    // socket's: when a replacement was made first, the pointer already belongs to that one and
    // must stay.
    if (rig_.inbox_ == &inbox_) rig_.inbox_ = nullptr;
  }
  bool connect(const std::string& url) override {
    if (inner_) return inner_->connect(url);
    state_ = net::ReadyState::connecting;
    return true;
  }
  bool send_text(const std::string& text) override {
    if (ready_state() != net::ReadyState::open) return false;
    rig_.sent_frames_.push_back(text);
    if (inner_) return inner_->send_text(text);
    if (rig_.on_send)
      for (std::string& f : rig_.on_send(decode(text))) inbox_.push_back(std::move(f));
    return true;
  }
  void close(int code, const std::string& reason) override {
    if (inner_) return inner_->close(code, reason);
    state_ = net::ReadyState::closed;
    code_ = code;
  }
  void poll() override {
    if (inner_) return inner_->poll();
    // Without a wrapped socket the connection opens on the first poll, not inside connect, so Net
    // passes through the connecting state.
    if (state_ == net::ReadyState::connecting) state_ = net::ReadyState::open;
  }
  net::ReadyState ready_state() const override { return inner_ ? inner_->ready_state() : state_; }
  bool pop_message(std::string& out) override {
    if (!inbox_.empty()) {
      out = std::move(inbox_.front());
      inbox_.pop_front();
    } else if (!inner_ || !inner_->pop_message(out)) {
      return false;
    }
    note_received(out);
    return true;
  }
  int close_code() const override { return inner_ ? inner_->close_code() : code_; }
  void set_inbound_buffer_size(size_t b) override {
    if (inner_) inner_->set_inbound_buffer_size(b);
  }
  void set_outbound_buffer_size(size_t b) override {
    if (inner_) inner_->set_outbound_buffer_size(b);
  }

 private:
  void note_received(const std::string& text) {
    Json j = json_parse(text);
    const std::string op = jstr(j, "op");
    // A batch is recorded as the ops inside it and not under its own name, so tests look for an op
    // without caring how it was packed.
    if (op != "S2C_BATCH") {
      rig_.received_.push_back(op);
      return;
    }
    for (const Json& f : jarr(j, "frames")) rig_.received_.push_back(jstr(f, "op"));
  }
  GameRig& rig_;
  std::unique_ptr<net::WebSocket> inner_;
  std::deque<std::string> inbox_;
  net::ReadyState state_ = net::ReadyState::closed;
  int code_ = -1;
};

net::HttpRequestId AnsweringHttp::request(net::HttpRequest req, net::HttpCallback done) {
  urls.push_back(req.url);
  pending_.push_back({++next_, std::move(req), std::move(done)});
  return next_;
}

void AnsweringHttp::cancel(net::HttpRequestId id) {
  for (size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i].id == id) {
      // Taken off the list before its callback runs, because the callback may start or cancel
      // requests and shift the elements. An id that is not pending does nothing.
      Pending p = std::move(pending_[i]);
      pending_.erase(pending_.begin() + static_cast<long>(i));
      if (p.done) p.done({net::HttpResult::cancelled, 0, ""});
      return;
    }
}

void AnsweringHttp::poll() {
  ++polls;
  std::vector<Pending> answered;
  for (size_t i = 0; i < pending_.size();) {
    auto r = routes_.find(url_path(pending_[i].req.url));
    // A request with no route, or an empty one, stays pending, so a test can add the route later
    // or leave the request hanging.
    if (r == routes_.end() || !r->second) {
      ++i;
      continue;
    }
    answered.push_back(std::move(pending_[i]));
    pending_.erase(pending_.begin() + static_cast<long>(i));
  }
  // Callbacks run after the list is settled: one may start another request.
  for (Pending& p : answered) {
    const Route route = routes_[url_path(p.req.url)];
    if (p.done) p.done(route(p.req));
  }
}

GameRig::GameRig(RigOptions o) : log_(o.echo_log) { build(o); }

GameRig::GameRig(int w, int h, platform::HostPage* page, bool hidden_gl) : log_(true) {
  build({.width = w, .height = h, .page = page, .hidden_gl = hidden_gl, .wire_fonts = false});
}

void GameRig::build(const RigOptions& o) {
  if (o.wire_fonts) {
    fonts = wire_app_fonts(platform::asset_root());
    wired_fonts_ = true;
  }
  NetEndpoints endpoints;
  net::HttpClient* http_client = &http;
  const bool live = o.live_server || o.join_server;
  // With a server, HTTP and sockets are real. A joined server is only referred to, so its owner
  // must keep it alive as long as this rig.
  if (live) {
    if (!o.join_server) server = std::make_unique<testsrv::TestServer>();
    testsrv::TestServer& srv = o.join_server ? *o.join_server : *server;
    endpoints = {.default_origin = srv.http_origin(), .direct_ws_url = srv.ws_url()};
    live_http_ = net::make_http_client();
    http_client = live_http_.get();
    clock.set_ticks_msec(10000);
  }
  platform::WindowOptions wo;
  wo.width = o.width;
  wo.height = o.height;
  wo.headless = !o.hidden_gl;
  wo.hidden = o.hidden_gl;
  window = platform::open_window(wo);
  net = std::make_unique<Net>(
      NetDeps{.clock = clock,
              .http = *http_client,
              .make_socket = [this, live]() -> std::unique_ptr<net::WebSocket> {
                ++sockets_made;
                return std::make_unique<RigSocket>(*this, live ? net::make_websocket() : nullptr);
              },
              .storage = storage,
              .vault = vault,
              .host = o.page,
              .endpoints = endpoints,
              .lang = [this] { return i18n ? i18n->lang() : std::string("vi"); },
              .sync_profile_lang =
                  [this](const std::string& l) {
                    if (i18n) i18n->sync_profile_lang(l);
                  },
              .open_url =
                  [this](const std::string& u) {
                    opened_urls.push_back(u);
                    return true;
                  }});
  // I18n does not exist yet at this point, so the callbacks above test for it: until it is built
  // the language reads as vi and a profile language is dropped.
  net->init_net();
  I18nDeps id;
  id.host_page = o.page;
  if (fonts.ok()) id.measure = font_text_measure(fonts.regular);
  i18n = std::make_unique<I18n>(std::move(id));
  i18n->init_i18n();
  AssetReader reader;  // unset: every packaged file as it is
  // The list is copied into the lambda because the options may be gone after build returns, while
  // the reader lives on in AssetMgr. A hidden path reads as not packaged.
  if (!o.hidden_assets.empty())
    reader = [hidden = o.hidden_assets](std::string_view p) -> std::optional<std::string> {
      if (std::find(hidden.begin(), hidden.end(), p) != hidden.end()) return std::nullopt;
      return platform::read_asset(p);
    };
  assets = std::make_unique<AssetMgr>(
      AssetMgrDeps{audio, *http_client, storage, clock, std::move(reader), true});
  assets->init_asset_mgr();
  // Without a window there is no Main; hence the checks for main in the input and frame helpers.
  if (!window) return;
  main = std::make_unique<Main>(MainDeps{*net, *assets, *i18n, *window, clock, o.page, http_client,
                                         &audio, &storage, &vault});
  toast_listener_ =
      main->kit.toast_shown.connect_scoped([this](const std::string& t) { toasts_.push_back(t); });
}

GameRig::~GameRig() {
  // The listener hangs on a signal inside Main, and Main refers to the assets and Net, so each
  // goes before what it depends on. Fonts are unwired last, once Main is gone.
  toast_listener_.reset();
  main.reset();
  assets.reset();
  net.reset();  // its socket goes before the server
  server.reset();
  if (wired_fonts_) unwire_app_fonts();
}

// Cuts the time into frames of at most 1/60 s: 0.04 runs as two full frames and one of about
// 0.0067. The body comes before the test, so step(0) still runs one frame, and the threshold
// ignores a rounding remainder.
void GameRig::step(double sec) {
  constexpr double FRAME = 1.0 / 60;
  do {
    const double dt = std::min(sec, FRAME);
    clock.advance_sec(dt);
    if (main) main->frame();
    sec -= dt;
  } while (sec > 1e-9);
}

// Runs frames against real time while the rig's own clock stands still, so timers on that clock do
// not advance here. The condition is tested first, so one that already holds succeeds even with a
// zero timeout.
bool GameRig::wait_until(const std::function<bool()>& pred, int real_timeout_ms) {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(real_timeout_ms);
  while (!pred()) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    if (main) main->frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

bool GameRig::wait_for_op(const std::string& s2c_op, int real_timeout_ms) {
  // Only ops that arrive after this point count. One received before the call is not seen, and the
  // wait goes on until the next one or the timeout.
  const size_t from = received_.size();
  return wait_until(
      [&] {
        for (size_t i = from; i < received_.size(); ++i)
          if (received_[i] == s2c_op) return true;
        return false;
      },
      real_timeout_ms);
}

void GameRig::send_pointer(platform::EventType type, ui::Vec2 ui_pos) {
  // Widgets are placed in canvas units but events arrive in window units: at a scale of 2, (100,
  // 50) is sent as (200, 100).
  const float scale = main->kit.canvas ? main->kit.canvas->content_scale() : 1.0f;
  platform::Event e;
  e.type = type;
  e.button = platform::MouseButton::left;
  e.x = ui_pos.x * scale;
  e.y = ui_pos.y * scale;
  main->handle_input(e);
}

bool GameRig::click(ui::Control& c) {
  if (!main || !main->kit.canvas) return false;
  // A stale layout could give the wrong centre. The events go to a position, so true means they
  // were sent, not that this control took them.
  main->kit.canvas->update_layout();
  if (!c.is_visible_in_tree()) return false;
  const ui::Vec2 p = c.global_rect().center();
  send_pointer(platform::EventType::mouse_motion, p);
  send_pointer(platform::EventType::mouse_down, p);
  send_pointer(platform::EventType::mouse_up, p);
  return true;
}

bool GameRig::click(const std::string& widget_key) {
  ui::Control* c = main ? main->find_widget(widget_key) : nullptr;
  return c && click(*c);
}

bool GameRig::press(const std::string& widget_key) {
  auto* b = main ? main->find_widget<ui::Button>(widget_key) : nullptr;
  if (!b || b->disabled()) return false;
  // Fires the signal directly, so unlike click this does not need the button to be in view. The
  // pointer must not be used afterwards: a handler may redraw, and the flush then frees the old
  // widgets.
  b->pressed.emit();
  step(0);
  ui::flush_queued_frees();
  return true;
}

std::string GameRig::text_of(const std::string& widget_key) const {
  if (!main) return "<missing>";
  if (auto* l = main->find_widget<ui::Label>(widget_key)) return l->text();
  if (auto* b = main->find_widget<ui::Button>(widget_key)) return b->text();
  return "<missing>";
}

bool GameRig::type(ui::Control& field, const std::string& text) {
  if (!click(field)) return false;
  platform::Event e;
  e.type = platform::EventType::text_input;
  e.text = text;
  main->handle_input(e);
  return true;
}

bool GameRig::type(const std::string& widget_key, const std::string& text) {
  ui::Control* c = main ? main->find_widget(widget_key) : nullptr;
  return c && type(*c, text);
}

void GameRig::key(platform::KeyCode code, uint16_t mods) {
  if (!main) return;
  platform::Event e;
  e.key = code;
  e.mods = mods;
  e.type = platform::EventType::key_down;
  main->handle_input(e);
  e.type = platform::EventType::key_up;
  main->handle_input(e);
}

bool GameRig::open_session() {
  net->auth_token = "tok_test";
  net->resume_token = "res_test";
  net->connect_ws(false);
  // One frame is enough without a live server, since the rig's socket opens on its first poll. A
  // live connection may need longer, and this then returns false.
  step(0.016);
  return net->_ws && net->_ws->ready_state() == net::ReadyState::open;
}

bool GameRig::feed_text(const std::string& raw_frame) {
  if (!inbox_ || !net->_ws || net->_ws->ready_state() != net::ReadyState::open) return false;
  inbox_->push_back(raw_frame);
  if (main) main->frame();  // the clock stands: the op arrives within the same instant
  return true;
}

bool GameRig::feed(const std::string& op, const Json& d) {
  return feed_text(json_dump(Json{{"op", op}, {"d", d}}));
}

std::vector<SentOp> GameRig::sent_ops() const {
  std::vector<SentOp> out;
  for (const std::string& f : sent_frames_) out.push_back(decode(f));
  return out;
}

std::vector<std::string> GameRig::sent_op_names() const {
  std::vector<std::string> out;
  for (const std::string& f : sent_frames_) out.push_back(decode(f).op);
  return out;
}

std::vector<std::string> GameRig::sounds() const {
  std::vector<std::string> out;
  for (const audio::AudioCall& c : audio.calls)
    if (c.what == "play") out.push_back(c.sound);
  return out;
}

// Holds sizes, not copies: with 3 toasts at the mark and 5 now, toasts_since returns the last two.
// Sounds are counted after filtering, as sounds_since indexes the filtered list too.
RigMark GameRig::mark() const {
  return {sent_frames_.size(), received_.size(), toasts_.size(), sounds().size(), log_.size()};
}

namespace {
// The tail of a record after `from` entries (none when it has fewer).
template <typename T>
std::vector<T> tail(const std::vector<T>& all, size_t from) {
  if (from >= all.size()) return {};
  return {all.begin() + static_cast<long>(from), all.end()};
}
}  // namespace

std::vector<SentOp> GameRig::sent_since(const RigMark& from, bool with_pings) const {
  std::vector<SentOp> out;
  for (const std::string& f : tail(sent_frames_, from.sent)) {
    SentOp s = decode(f);
    if (with_pings || s.op != "C2S_PING") out.push_back(std::move(s));
  }
  return out;
}

std::vector<std::string> GameRig::received_since(const RigMark& from) const {
  return tail(received_, from.received);
}

std::vector<std::string> GameRig::toasts_since(const RigMark& from) const {
  return tail(toasts_, from.toasts);
}

std::vector<std::string> GameRig::sounds_since(const RigMark& from) const {
  return tail(sounds(), from.sounds);
}

// Moves all the rigs by the same measured real time, so their clocks advance in step. Each rig
// needs a built Main.
bool pump_realtime(std::initializer_list<GameRig*> rigs, const std::function<bool()>& pred,
                   int timeout_ms, const std::function<void()>& every_30ms) {
  const auto start = std::chrono::steady_clock::now();
  auto last = start;
  double since_tick = 0;
  while (!pred()) {
    const auto now = std::chrono::steady_clock::now();
    if (now - start > std::chrono::milliseconds(timeout_ms)) return false;
    const double dt = std::chrono::duration<double>(now - last).count();
    last = now;
    since_tick += dt;
    for (GameRig* r : rigs) {
      r->clock.advance_sec(dt);
      r->main->frame();
    }
    if (every_30ms && since_tick >= 0.03) {
      // Reset to zero rather than reduced by 0.03: after a slow pass the callback runs once and
      // does not catch up.
      since_tick = 0;
      every_30ms();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return true;
}

// Counts over the rig's whole record, not from a mark, with batched ops counted one by one.
int count_received(const GameRig& rig, const std::string& op) {
  const std::vector<std::string> ops = rig.received_ops();
  return static_cast<int>(std::count(ops.begin(), ops.end(), op));
}

}  // namespace zv::testrig
