// The catalog reader: any text as data/game_catalog.json, then every lookup the game makes of
// the records it holds, track packs included (their downloads go to a scripted client).
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/asset_mgr.h"
#include "engine/audio/recording_audio.h"
#include "fuzz/silence_log.h"
#include "support/net_fakes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zv;
  zv::silence_log();
  const std::string text(reinterpret_cast<const char*>(data), size);
  audio::RecordingAudio audio;
  nettest::FakeHttp http;
  platform::MemoryStorage storage;
  platform::ManualClock clock;
  AssetMgr assets(
      AssetMgrDeps{.audio = audio,
                   .http = http,
                   .storage = storage,
                   .clock = clock,
                   .read_asset = [&](std::string_view path) -> std::optional<std::string> {
                     if (path == AssetMgr::CATALOG_PATH) return text;
                     return std::nullopt;
                   },
                   .native = true,
                   .pack_timeout_ms = 45000});
  assets.init_asset_mgr();
  for (const Json& k : jarr(assets.catalog, "karts")) {
    Json e = assets.find_kart(jint(k, "id", 0));
    assets.has_asset(jstr(e, "modelPath"));
  }
  for (const Json& p : jarr(assets.catalog, "pets")) assets.find_pet(jint(p, "id", 0));
  int packs = 0;
  for (const Json& t : jarr(assets.catalog, "tracks")) {
    Json e = assets.find_track(jstr(t, "id", std::to_string(jint(t, "id", 0))));
    std::string pack = jstr(e, "packName");
    if (!pack.empty() && ++packs <= 4)
      assets.ensure_track_pack(pack, "https://play.zorvik.net", [](bool) {});
  }
  // The downloads fail, as an outage would end them.
  for (int i = 0; i < 8 && http.active_count() > 0; ++i) http.fail(net::HttpResult::cant_connect);
  return 0;
}
