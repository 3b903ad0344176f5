#include "dispatch/dispatch_rig.h"

#include "engine/util/log.h"

namespace zv::dispatchtest {

namespace {
std::unique_ptr<testrig::GameRig> make_rig(platform::FakeHostPage* page) {
  return std::make_unique<testrig::GameRig>(testrig::RigOptions{.page = page, .wire_fonts = false});
}
}  // namespace

DispatchRig::DispatchRig(bool web, const std::string& lang)
    : rig_((page.origin = "https://play.zorvik.net", make_rig(web ? &page : nullptr))),
      i18n(rig_->i18n.get()),
      window(rig_->window.get()),
      audio(rig_->audio) {
  set_log_sink([this](LogLevel, const std::string& tag, const std::string& line) {
    log_lines.push_back(tag + ": " + line);
  });
  rig_->clock.set_ticks_msec(100000);
  i18n->set_lang(lang, false);
  rig_->main->init_main_scene();
}

DispatchRig::~DispatchRig() {
  rig_.reset();
  set_log_sink({});
}

void DispatchRig::open_session() {
  Net& net = *rig_->net;
  net.auth_token = "tok_test";
  net.resume_token = "res_test";
  net.connect_ws(false);
  step(0.016);
  clear_records();
}

void DispatchRig::feed(const std::string& op, const Json& d) {
  feed_raw(json_dump(Json{{"op", op}, {"d", d}}));
}

void DispatchRig::feed_raw(const std::string& frame) {
  rig_->clock.advance_sec(1.0);
  rig_->feed_text(frame);
  ui::flush_queued_frees();
}

void DispatchRig::step(double sec) {
  rig_->step(sec);
  ui::flush_queued_frees();
}

std::vector<SentOp> DispatchRig::sent_ops() const {
  std::vector<SentOp> all = rig_->sent_ops();
  return std::vector<SentOp>(all.begin() + static_cast<long>(std::min(sent_from_, all.size())),
                             all.end());
}

std::vector<std::string> DispatchRig::sent_op_names() const {
  std::vector<std::string> out;
  for (const SentOp& s : sent_ops())
    if (s.op != "C2S_PING") out.push_back(s.op);
  return out;
}

std::vector<std::string> DispatchRig::sounds() const {
  std::vector<std::string> all = rig_->sounds();
  return std::vector<std::string>(
      all.begin() + static_cast<long>(std::min(sounds_from_, all.size())), all.end());
}

std::string DispatchRig::toast() const {
  const auto& t = rig_->toasts();
  return t.size() > toasts_from_ ? t.back() : std::string();
}

void DispatchRig::clear_records() {
  sent_from_ = rig_->sent_ops().size();
  sounds_from_ = rig_->sounds().size();
  toasts_from_ = rig_->toasts().size();
  log_lines.clear();
}

}  // namespace zv::dispatchtest
