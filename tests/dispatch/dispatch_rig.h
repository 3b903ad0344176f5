// The real Main on the headless backend with its session open over a scripted socket: ops are fed
// as text frames that Net reads, decodes and hands to `_on_packet`, as in the running client.
// Records what the client sent, the sounds it asked for, its toasts and its log lines.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_mgr.h"
#include "core/i18n.h"
#include "core/main.h"
#include "core/net.h"
#include "engine/audio/recording_audio.h"
#include "engine/platform/host_page.h"
#include "engine/platform/storage.h"
#include "engine/platform/window.h"

namespace zv::dispatchtest {

struct ScriptedSocketState {
  net::ReadyState state = net::ReadyState::closed;
  std::deque<std::string> inbox;  // frames the server sent, read by the next poll
  std::vector<std::string> sent;  // frames the client sent
  int connects = 0;
  bool closed_by_client = false;
};

struct SentOp {
  std::string op;
  Json d;
};

class DispatchRig {
 public:
  // `web` gives the client a scripted host page; `lang` is the language it starts in.
  explicit DispatchRig(bool web = false, const std::string& lang = "en");
  ~DispatchRig();
  // Tokens held and the socket open, greeted, and the records cleared: ready for ops.
  void open_session();
  // One server op as a text frame, read by the next frame 1 s later (past every sound's gap).
  void feed(const std::string& op, const Json& d);
  void feed_raw(const std::string& frame);
  void step(double sec);

  std::vector<SentOp> sent_ops() const;  // decoded, oldest first
  std::vector<std::string> sent_op_names() const;
  std::vector<std::string> sounds() const;  // effect and music files started
  std::string toast() const;                // the toast line's text now
  void clear_records();                     // sent ops, sounds, toast, log

  Main& m() { return *main; }
  platform::ManualClock clock;
  platform::MemoryStorage storage;
  audio::RecordingAudio audio;
  platform::FakeHostPage page;
  std::shared_ptr<ScriptedSocketState> sock = std::make_shared<ScriptedSocketState>();
  std::vector<std::string> log_lines;  // "tag: line", every level

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;

 public:
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Net> net;
  std::unique_ptr<I18n> i18n;
  std::unique_ptr<AssetMgr> assets;
  std::unique_ptr<Main> main;
};

}  // namespace zv::dispatchtest
