// The shared game rig with its op session open over the scripted socket, for the dispatch tests:
// each op is fed as a text frame that Net reads, decodes and hands to `_on_packet`, one second
// of driven time after the last (past every sound's replay gap). The records read from a mark
// that clear_records() moves, so a test can clear them between its steps.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/host_page.h"
#include "support/game_rig.h"

namespace zv::dispatchtest {

using testrig::SentOp;

class DispatchRig {
 public:
  // `web` gives the client a scripted host page; `lang` is the language it starts in.
  explicit DispatchRig(bool web = false, const std::string& lang = "en");
  ~DispatchRig();
  // Tokens held and the socket open and greeted, then the records cleared: ready for ops.
  void open_session();
  void feed(const std::string& op, const Json& d);
  void feed_raw(const std::string& frame);
  void step(double sec);

  std::vector<SentOp> sent_ops() const;            // since the last clear, oldest first
  std::vector<std::string> sent_op_names() const;  // the same, pings left out
  std::vector<std::string> sounds() const;         // files asked to play since the last clear
  std::string toast() const;                       // the last toast since the last clear, or ""
  std::vector<std::string> log_lines() const;      // "tag: line", every level, since the clear
  void clear_records();                            // sent ops, sounds, toasts, log lines
  int sockets_made() const { return rig_->sockets_made; }

  Main& m() { return *rig_->main; }
  platform::FakeHostPage page;  // the page of a web rig

 private:
  std::unique_ptr<testrig::GameRig> rig_;
  testrig::RigMark from_;  // where the records start

 public:
  I18n* const i18n;
  platform::Window* const window;
  audio::RecordingAudio& audio;
};

}  // namespace zv::dispatchtest
