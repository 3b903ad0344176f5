/*
 * Wraps the shared GameRig so that a test can feed server frames in and read back what the client
 * did. feed() turns an op and its payload into text for feed_raw(), which moves the clock,
 * delivers the frame and flushes queued frees. The readers return what was recorded since from_,
 * and clear_records() moves that mark to the present. open_session() comes before any op is fed.
 */
#include "dispatch/dispatch_rig.h"

namespace zv::dispatchtest {

namespace {
std::unique_ptr<testrig::GameRig> make_rig(platform::FakeHostPage* page) {
  return std::make_unique<testrig::GameRig>(
      testrig::RigOptions{.page = page, .wire_fonts = false, .echo_log = false});
}
}  // namespace

// The comma sets the page's origin before make_rig() takes the page's address. The later members
// borrow from rig_, which the class declares ahead of them, so it is built first.
DispatchRig::DispatchRig(bool web, const std::string& lang)
    : rig_((page.origin = "https://play.zorvik.net", make_rig(web ? &page : nullptr))),
      i18n(rig_->i18n.get()),
      window(rig_->window.get()),
      audio(rig_->audio) {
  rig_->clock.set_ticks_msec(100000);
  i18n->set_lang(lang, false);
  rig_->main->init_main_scene();
}

DispatchRig::~DispatchRig() = default;

void DispatchRig::open_session() {
  rig_->open_session();
  ui::flush_queued_frees();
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

std::vector<SentOp> DispatchRig::sent_ops() const { return rig_->sent_since(from_, true); }

std::vector<std::string> DispatchRig::sent_op_names() const {
  std::vector<std::string> out;
  for (const SentOp& s : rig_->sent_since(from_)) out.push_back(s.op);
  return out;
}

std::vector<std::string> DispatchRig::sounds() const { return rig_->sounds_since(from_); }

std::string DispatchRig::toast() const {
  const std::vector<std::string> t = rig_->toasts_since(from_);
  return t.empty() ? std::string() : t.back();
}

std::vector<std::string> DispatchRig::log_lines() const {
  std::vector<std::string> out;
  for (const testrig::LogLine& l : rig_->log_since(from_)) out.push_back(l.str());
  return out;
}

void DispatchRig::clear_records() { from_ = rig_->mark(); }

}  // namespace zv::dispatchtest
