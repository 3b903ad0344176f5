#include "dispatch/dispatch_rig.h"

#include "engine/util/log.h"

namespace zv::dispatchtest {
namespace {

class ScriptedSocket final : public net::WebSocket {
 public:
  explicit ScriptedSocket(std::shared_ptr<ScriptedSocketState> s) : s_(std::move(s)) {}
  bool connect(const std::string&) override {
    ++s_->connects;
    s_->state = net::ReadyState::connecting;
    return true;
  }
  bool send_text(const std::string& text) override {
    if (s_->state != net::ReadyState::open) return false;
    s_->sent.push_back(text);
    return true;
  }
  void close(int, const std::string&) override {
    s_->closed_by_client = true;
    s_->state = net::ReadyState::closed;
  }
  void poll() override {}
  net::ReadyState ready_state() const override { return s_->state; }
  bool pop_message(std::string& out) override {
    if (s_->inbox.empty()) return false;
    out = std::move(s_->inbox.front());
    s_->inbox.pop_front();
    return true;
  }
  int close_code() const override { return 1000; }
  void set_inbound_buffer_size(size_t) override {}
  void set_outbound_buffer_size(size_t) override {}

 private:
  std::shared_ptr<ScriptedSocketState> s_;
};

// Never answers: the dispatch tests make no HTTP calls of their own.
class SilentHttp final : public net::HttpClient {
 public:
  net::HttpRequestId request(net::HttpRequest, net::HttpCallback) override { return ++n_; }
  void cancel(net::HttpRequestId) override {}
  void poll() override {}
  size_t active_count() const override { return 0; }

 private:
  net::HttpRequestId n_ = 0;
};

class OpenVault final : public platform::PasswordVault {
 public:
  std::string seal(std::string_view plain) override { return std::string(plain); }
  std::optional<std::string> open(std::string_view s) override { return std::string(s); }
};

}  // namespace

struct DispatchRig::Impl {
  SilentHttp http;
  OpenVault vault;
};

DispatchRig::DispatchRig(bool web, const std::string& lang) : impl_(std::make_unique<Impl>()) {
  set_log_sink([this](LogLevel, const std::string& tag, const std::string& line) {
    log_lines.push_back(tag + ": " + line);
  });
  clock.set_ticks_msec(100000);
  page.origin = "https://play.zorvik.net";
  page.href = page.origin + "/";
  platform::HostPage* host = web ? &page : nullptr;
  platform::WindowOptions wo;
  wo.width = 1280;
  wo.height = 720;
  wo.headless = true;
  window = platform::open_window(wo);
  net = std::make_unique<Net>(NetDeps{clock, impl_->http,
                                      [s = sock]() -> std::unique_ptr<net::WebSocket> {
                                        return std::make_unique<ScriptedSocket>(s);
                                      },
                                      storage, impl_->vault, host, NetEndpoints{},
                                      [this] { return i18n ? i18n->lang() : std::string("vi"); },
                                      nullptr, [](const std::string&) { return true; }});
  net->init_net();
  I18nDeps id;
  id.host_page = host;
  i18n = std::make_unique<I18n>(std::move(id));
  i18n->init_i18n();
  i18n->set_lang(lang, false);
  assets =
      std::make_unique<AssetMgr>(AssetMgrDeps{audio, impl_->http, storage, clock, nullptr, !web});
  assets->init_asset_mgr();
  main = std::make_unique<Main>(
      MainDeps{*net, *assets, *i18n, *window, clock, host, &impl_->http, &audio});
  main->init_main_scene();
}

DispatchRig::~DispatchRig() {
  main.reset();
  set_log_sink({});
}

void DispatchRig::open_session() {
  net->auth_token = "tok_test";
  net->resume_token = "res_test";
  net->connect_ws(false);
  sock->state = net::ReadyState::open;
  step(0.016);
  clear_records();
}

void DispatchRig::feed(const std::string& op, const Json& d) {
  feed_raw(json_dump(Json{{"op", op}, {"d", d}}));
}

void DispatchRig::feed_raw(const std::string& frame) {
  sock->inbox.push_back(frame);
  step(1.0);
}

void DispatchRig::step(double sec) {
  clock.advance_sec(sec);
  main->frame();
  ui::flush_queued_frees();
}

std::vector<SentOp> DispatchRig::sent_ops() const {
  std::vector<SentOp> out;
  for (const std::string& f : sock->sent) {
    Json j = json_parse(f);
    out.push_back({jstr(j, "op"), jobj(j, "d")});
  }
  return out;
}

std::vector<std::string> DispatchRig::sent_op_names() const {
  std::vector<std::string> out;
  for (const SentOp& s : sent_ops())
    if (s.op != "C2S_PING") out.push_back(s.op);
  return out;
}

std::vector<std::string> DispatchRig::sounds() const {
  std::vector<std::string> out;
  for (const audio::AudioCall& c : audio.calls)
    if (c.what == "stream") out.push_back(c.sound);
  return out;
}

std::string DispatchRig::toast() const {
  ui::Label* lbl = main->kit.toast_lbl.get();
  return lbl ? lbl->text() : std::string();
}

void DispatchRig::clear_records() {
  sock->sent.clear();
  audio.calls.clear();
  if (ui::Label* lbl = main->kit.toast_lbl.get()) lbl->set_text("");
  log_lines.clear();
}

}  // namespace zv::dispatchtest
