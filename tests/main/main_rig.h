// The real Main on the headless backend, over recording fakes: an HTTP client that records and
// never answers, a socket factory that counts sockets (none may be made before sign-in), memory
// storage, a recording audio device and a driven clock.
#pragma once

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

namespace zv::maintest {

class RecordingHttp final : public net::HttpClient {
 public:
  net::HttpRequestId request(net::HttpRequest req, net::HttpCallback) override {
    urls.push_back(req.url);
    return ++n_;
  }
  void cancel(net::HttpRequestId) override {}
  void poll() override { ++polls; }
  size_t active_count() const override { return urls.size(); }
  std::vector<std::string> urls;
  int polls = 0;

 private:
  net::HttpRequestId n_ = 0;
};

class PlainVault final : public platform::PasswordVault {
 public:
  std::string seal(std::string_view plain) override { return "sealed:" + std::string(plain); }
  std::optional<std::string> open(std::string_view s) override {
    if (s.rfind("sealed:", 0) != 0) return std::nullopt;
    return std::string(s.substr(7));
  }
};

struct MainRig {
  explicit MainRig(int w = 1280, int h = 720, platform::HostPage* page = nullptr,
                   bool hidden_gl = false);
  ~MainRig();
  // Advances the driven clock and runs one frame.
  void step(double sec) {
    clock.advance_sec(sec);
    main->frame();
  }

  platform::ManualClock clock;
  RecordingHttp http;
  int sockets_made = 0;
  platform::MemoryStorage storage;
  PlainVault vault;
  audio::RecordingAudio audio;
  std::unique_ptr<platform::Window> window;
  std::unique_ptr<Net> net;
  std::unique_ptr<I18n> i18n;
  std::unique_ptr<AssetMgr> assets;
  std::unique_ptr<Main> main;
};

}  // namespace zv::maintest
