// core/asset_mgr.h: the AssetMgr service. It owns the content catalog and its lookups, the model
// and texture caches, every audio player (music, six effects, drift, engine) and the track packs
// that are downloaded from the server and cached in the per-user folder.
//
// Everything runs on the game thread. Packaged paths ("assets/...", "data/...") are resolved only
// inside the packaged-asset root: an absolute path, a ".." segment or a backslash reads as not
// found, whoever supplied it. Nothing is evicted: caches last for the run.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/gfx/image.h"
#include "engine/gfx/node.h"
#include "engine/net/http.h"
#include "engine/platform/clock.h"
#include "engine/platform/storage.h"
#include "engine/util/json.h"

namespace zv {

// Reads a packaged file by its packaged path; nullopt when absent. platform::read_asset natively.
using AssetReader = std::function<std::optional<std::string>(std::string_view path)>;

// What AssetMgr is built from; tests pass a recording audio device, a ManualClock, memory storage
// and a reader over their own files.
struct AssetMgrDeps {
  audio::AudioDevice& audio;
  net::HttpClient& http;           // shared with Net; polled by the frame
  platform::UserStorage& storage;  // the per-user data folder (track-pack cache "packs/")
  platform::Clock& clock;
  AssetReader read_asset;       // unset: platform::read_asset
  bool native = true;           // false on the web: no pack cache file, the page's autoplay lock
  int pack_timeout_ms = 45000;  // track-pack download time-out (tests shorten it)
};

// Called once with true when the pack's model can be instantiated through the track's modelPath.
using PackCallback = std::function<void(bool ok)>;
// Tells whether a callback's owner still exists; unset means it always does.
using OwnerAlive = std::function<bool()>;

class AssetMgr {
 public:
  static constexpr int64_t STARTER_KART_ID = 10020;
  static constexpr const char* DEFAULT_TRACK_ID = "MAP12";
  static constexpr const char* CATALOG_PATH = "data/game_catalog.json";
  static constexpr int SFX_POOL_SIZE = 6;
  static constexpr size_t MIN_PACK_BYTES = 10000;      // a body this size or smaller is no pack
  static constexpr size_t MAX_PACK_BYTES = 64u << 20;  // larger downloads are cut off
  static constexpr float MUTED_DB = -80.0f;
  static constexpr float BGM_MIX = 0.56f;  // the music level, as a share of the music volume

  explicit AssetMgr(AssetMgrDeps deps);
  ~AssetMgr();
  AssetMgr(const AssetMgr&) = delete;
  AssetMgr& operator=(const AssetMgr&) = delete;

  // Start-up
  // Once, before the main scene: the audio players, then the catalog (empty when missing,
  // malformed or not an object).
  void init_asset_mgr();

  // Catalog lookups (copies of the records; the fallbacks are new records on every call)
  Json find_kart(int64_t id) const;              // the entry with that id, else the starter kart
  Json find_pet(int64_t id) const;               // the entry with that id, else {}
  Json find_track(const std::string& id) const;  // the entry whose id as text matches, else MAP12
  static Json starter_kart();
  static Json default_track();
  Json catalog = Json::object();  // the parsed catalog; read by the lists of tracks and items

  // Models and textures
  // A new, unparented copy of the model at a packaged path (parsed once, then copied; copies
  // share meshes and materials); null when empty, unsafe, missing or not a GLB.
  std::unique_ptr<gfx::Node3D> instantiate_3d(const std::string& path);
  // The shared texture of a packaged image; ".jpg"/".jpeg" paths decode as JPEG only, others as
  // PNG then JPEG. Invalid id when empty, unsafe, missing or undecodable (not cached).
  gfx::TextureId load_tex(const std::string& path);
  // Frees the cached texture of a packaged image that nothing draws any more (ids of it turn
  // invalid); a later load_tex decodes it again.
  void release_tex(const std::string& path);
  // True when the packaged assets hold a file at the path (or its model is already cached).
  bool has_asset(const std::string& path);

  // Audio
  void play_bgm(const std::string& file);  // switches the music (restarts it from the top)
  void set_bgm_pitch(float pitch);         // clamped to 0.75..1.35
  // One effect, gated per file (450 ms hits, 900 ms drifts, 160 ms others); drifts go to their
  // own player, the rest to the pool of six in turn, cutting off the oldest.
  void play_sfx(const std::string& file, float pitch = 1.0f, float volume_factor = 1.0f);
  void set_volumes(float music, float effects);  // both clamped to 0..1
  void unlock_audio_on_input();                  // on every key, button or touch press
  void start_engine_loop();                      // the race load
  // The race frame: pitch and level follow the own kart's speed (km/h) and boost mode.
  void update_engine_rpm(float speed_kmh, const std::string& boost_mode, float dt);
  void stop_engine_loop();
  float bgm_volume_linear = 0.65f;  // 0..1, read by the settings sliders
  float sfx_volume_linear = 0.85f;  // 0..1, also drives the drift and engine sounds

  // Track packs
  // Makes the pack's model available (packaged, cached in memory, in "packs/", or downloaded from
  // base_url + "/packs/" + file) and calls back once; concurrent calls share one download. A
  // name holding "/", "\" or ".." is refused (false at once), and so is a pack whose download
  // arrived whole but did not build, for the rest of the run (it is neither fetched nor parsed
  // again); a failed or refused download is tried again at the next call.
  void ensure_track_pack(const std::string& pack_name, const std::string& base_url,
                         PackCallback callback, OwnerAlive owner_alive = {});
  static std::string pack_file_name(const std::string& pack_name);  // ".pck" -> ".glb"
  bool is_pack_ready(const std::string& pack_name) const {
    return ready_packs_.count(pack_name) > 0;
  }
  bool is_pack_in_flight(const std::string& pack_name) const {
    return packs_in_flight_.count(pack_name) > 0;
  }
  bool is_pack_unusable(const std::string& pack_name) const {
    return unusable_packs_.count(pack_name) > 0;
  }

  // For tests and the settings screen
  audio::PlayerId music_player() const { return music_player_; }
  audio::PlayerId pool_player(int i) const { return pool_[size_t(i) % pool_.size()]; }
  audio::PlayerId drift_player() const { return drift_player_; }
  audio::PlayerId engine_player() const { return engine_player_; }
  const std::string& current_bgm() const { return current_bgm_; }
  int pool_cursor() const { return pool_cursor_; }
  float engine_pitch() const { return engine_pitch_; }
  size_t model_parse_count() const { return model_parses_; }  // GLB parses so far

  // dB(x) = 20 log10(x) of a linear level, after flooring it.
  static float db_of(float linear, float floor);

 private:
  struct Stream {
    audio::SoundId sound;
    bool loop = false;
  };
  std::optional<std::string> read_packaged(const std::string& path) const;
  // Outside text made safe for one log line: control bytes as '?', cut to 160 bytes.
  static std::string loggable(std::string_view text);
  std::optional<Stream> load_stream(const std::string& file, bool loop);
  float music_level_db() const;
  void set_engine_level(float mix);
  gfx::Node3D* parse_template(const std::string& key, std::string_view bytes);
  void finish_pack(const std::string& pack_name, bool ok);
  void on_pack_download(const std::string& pack_name, const std::string& file,
                        const net::HttpResponse& r);

  AssetMgrDeps deps_;

  // Models and textures, by packaged path
  std::map<std::string, std::unique_ptr<gfx::Node3D>> templates_;
  std::map<std::string, gfx::TextureId> textures_;
  std::map<std::string, bool> exists_;  // has_asset answers; packaged files never change
  size_t model_parses_ = 0;

  // Audio
  audio::PlayerId music_player_, drift_player_, engine_player_;
  std::array<audio::PlayerId, SFX_POOL_SIZE> pool_{};
  int pool_cursor_ = 0;                           // next pool player, 0..5
  std::string current_bgm_;                       // the file last passed to play_bgm
  bool unlocked_ = false;                         // set by the first press
  std::map<std::string, Stream> streams_;         // file + "_L" or "_1"
  std::map<std::string, uint64_t> last_play_ms_;  // effect file -> clock ms of its last play
  bool engine_has_stream_ = false;
  bool engine_load_failed_ = false;  // tried once and found missing or undecodable
  float engine_pitch_ = 0.76f;       // the engine player's current pitch

  // Track packs
  struct Waiter {
    PackCallback callback;
    OwnerAlive alive;
  };
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // downloads outliving us see it go
  std::set<std::string> ready_packs_;                           // entered on success, never left
  std::set<std::string>
      unusable_packs_;  // arrived whole but did not build; never left, never ready
  std::map<std::string, std::vector<Waiter>> packs_in_flight_;  // callbacks in call order
};

}  // namespace zv
