// Shared set-up for the AssetMgr tests: a recording audio device, a driven clock, memory storage,
// a scripted HTTP client and packaged files held in memory (optionally falling through to the
// build's generated assets).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/asset_mgr.h"
#include "engine/audio/recording_audio.h"
#include "engine/gfx/glb_writer.h"
#include "engine/gfx/primitives.h"
#include "engine/platform/clock.h"
#include "engine/platform/storage.h"

namespace zv::testing_assets {

// An HTTP client whose requests wait until the test completes them.
class ScriptedHttp final : public net::HttpClient {
 public:
  struct Pending {
    net::HttpRequestId id;
    net::HttpRequest req;
    net::HttpCallback done;
  };
  net::HttpRequestId request(net::HttpRequest req, net::HttpCallback done) override {
    pending.push_back({++next_, std::move(req), std::move(done)});
    requests.push_back(pending.back().req);
    return next_;
  }
  void cancel(net::HttpRequestId) override {}
  void poll() override {}
  size_t active_count() const override { return pending.size(); }
  // Completes the oldest request.
  void complete(net::HttpResult result, int status, std::string body) {
    Pending p = std::move(pending.front());
    pending.pop_front();
    p.done(net::HttpResponse{result, status, std::move(body)});
  }
  std::deque<Pending> pending;
  std::vector<net::HttpRequest> requests;

 private:
  net::HttpRequestId next_ = 0;
};

struct AssetRig {
  audio::RecordingAudio audio;
  platform::ManualClock clock;
  platform::MemoryStorage storage;
  ScriptedHttp http;
  std::map<std::string, std::string> files;  // packaged files by packaged path
  bool use_generated = false;                // fall through to the build's packaged assets
  std::vector<std::string> reads;            // every path that reached the reader

  std::unique_ptr<AssetMgr> make(bool native = true, net::HttpClient* client = nullptr,
                                 platform::UserStorage* store = nullptr, bool init = true) {
    AssetMgrDeps deps{audio,
                      client ? *client : http,
                      store ? *store : storage,
                      clock,
                      [this](std::string_view p) -> std::optional<std::string> {
                        reads.emplace_back(p);
                        auto it = files.find(std::string(p));
                        if (it != files.end()) return it->second;
                        if (use_generated) return platform::read_asset(p);
                        return std::nullopt;
                      },
                      native};
    auto mgr = std::make_unique<AssetMgr>(std::move(deps));
    if (init) mgr->init_asset_mgr();
    return mgr;
  }
};

// A small GLB: a root "Kart" with a red box "Body" and a child "WheelFL"; `pad` bytes of
// padding in an extra vertex array make it as large as a test needs.
inline std::string small_glb(size_t min_bytes = 0) {
  gfx::GlbScene s;
  int red = s.add_material({.params = {.albedo = {1, 0, 0, 1}}});
  int body = s.add_mesh("Body", gfx::build_box({1, 0.4f, 2}), red);
  int root = s.add_node({.name = "Kart"});
  int chassis = s.add_node({.name = "Body", .mesh = body}, root);
  s.add_node({.name = "WheelFL", .translation = {-0.5f, 0, -0.6f}, .mesh = body}, chassis);
  if (min_bytes > 0) {
    gfx::SphereOptions o;
    o.radial_segments = 8;
    o.rings = 4;
    // Dense spheres until the file is big enough.
    size_t n = 0;
    std::vector<uint8_t> bytes = gfx::write_glb(s);
    while (bytes.size() < min_bytes) {
      o.radial_segments += 64;
      o.rings += 32;
      s.add_node({.name = "Pad" + std::to_string(n++),
                  .mesh = s.add_mesh("Pad", gfx::build_sphere(o), red)},
                 root);
      bytes = gfx::write_glb(s);
    }
    return std::string(bytes.begin(), bytes.end());
  }
  std::vector<uint8_t> bytes = gfx::write_glb(s);
  return std::string(bytes.begin(), bytes.end());
}

// small_glb() grown to exactly `size` bytes: spaces after its JSON (a valid GLB stays a multiple
// of 4 bytes long), then up to 3 bytes after the length the header declares, which readers skip.
inline std::string glb_of_exact_size(size_t size) {
  std::string glb = small_glb();
  auto get = [&](size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t(uint8_t(glb[at + i])) << (8 * i);
    return v;
  };
  auto put = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) glb[at + i] = char(uint8_t(v >> (8 * i)));
  };
  const size_t declared = size / 4 * 4;
  if (glb.size() > declared) return {};
  const size_t pad = declared - glb.size();
  const uint32_t json_len = get(12);
  glb.insert(20 + json_len, pad, ' ');
  put(8, uint32_t(declared));
  put(12, uint32_t(json_len + pad));
  glb.append(size - declared, '\0');
  return glb;
}

}  // namespace zv::testing_assets
