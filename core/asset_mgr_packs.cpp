// AssetMgr track packs: one self-contained GLB per pack, packaged, cached in "packs/" natively,
// or downloaded once per run with every concurrent caller waiting on the same request.
#include "core/asset_mgr.h"
#include "engine/util/log.h"

namespace zv {

namespace {

constexpr const char* PACK_DIR = "assets/tracks_pack/";
constexpr const char* CACHE_DIR = "packs/";

// Pack names arrive in catalog and room records: refuse anything that could leave its folder.
bool safe_pack_name(const std::string& name) {
  return name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
         name.find("..") == std::string::npos && name.find('\0') == std::string::npos;
}

}  // namespace

std::string AssetMgr::pack_file_name(const std::string& pack_name) {
  std::string out;
  for (size_t i = 0; i < pack_name.size();) {
    if (pack_name.compare(i, 4, ".pck") == 0) {
      out += ".glb";
      i += 4;
    } else {
      out += pack_name[i++];
    }
  }
  return out;
}

void AssetMgr::ensure_track_pack(const std::string& pack_name, const std::string& base_url,
                                 PackCallback callback, OwnerAlive owner_alive) {
  auto call = [&](bool ok) {
    if (callback && (!owner_alive || owner_alive())) callback(ok);
  };
  if (pack_name.empty() || ready_packs_.count(pack_name)) {
    call(true);
    return;
  }
  // Its bytes are as the server serves them: fetching and parsing them again at every race on
  // the track would only block those frames again.
  if (unusable_packs_.count(pack_name)) {
    call(false);
    return;
  }
  if (!safe_pack_name(pack_name)) {
    log_warn_once("asset", "pack:" + loggable(pack_name),
                  "refused the track pack name " + loggable(pack_name));
    call(false);
    return;
  }
  const std::string file = pack_file_name(pack_name);
  const std::string location = PACK_DIR + file;
  if (templates_.count(location) || has_asset(location)) {
    ready_packs_.insert(pack_name);
    call(true);
    return;
  }
  auto flight = packs_in_flight_.find(pack_name);
  if (flight != packs_in_flight_.end()) {
    flight->second.push_back({std::move(callback), std::move(owner_alive)});
    return;
  }
  packs_in_flight_[pack_name].push_back({std::move(callback), std::move(owner_alive)});

  if (deps_.native) {
    std::optional<std::string> cached = deps_.storage.read(CACHE_DIR + file);
    // A short or unparsable cache file is ignored: the download below replaces it.
    if (cached && cached->size() > MIN_PACK_BYTES && parse_template(location, *cached)) {
      ready_packs_.insert(pack_name);
      finish_pack(pack_name, true);
      return;
    }
  }

  std::string base = base_url;
  while (!base.empty() && base.back() == '/') base.pop_back();
  net::HttpRequest req;
  req.method = "GET";
  req.url = base + "/packs/" + file;
  req.timeout_ms = deps_.pack_timeout_ms;
  req.max_body_bytes = MAX_PACK_BYTES;
  std::weak_ptr<bool> alive = alive_;
  deps_.http.request(std::move(req), [this, alive, pack_name, file](const net::HttpResponse& r) {
    if (alive.lock()) on_pack_download(pack_name, file, r);
  });
}

void AssetMgr::on_pack_download(const std::string& pack_name, const std::string& file,
                                const net::HttpResponse& r) {
  const std::string location = PACK_DIR + file;
  bool ok = r.result == net::HttpResult::ok && (r.status == 200 || r.status == 206) &&
            r.body.size() > MIN_PACK_BYTES && r.body.size() <= MAX_PACK_BYTES;
  if (ok && !parse_template(location, r.body)) {
    ok = false;
    unusable_packs_.insert(pack_name);
  }
  if (!ok) {
    log_warn("asset", "track pack %s failed (%s, status %d, %zu bytes)",
             loggable(pack_name).c_str(), net::http_result_name(r.result), r.status, r.body.size());
    finish_pack(pack_name, false);
    return;
  }
  ready_packs_.insert(pack_name);
  // The storage writes through a temporary file and a rename, so a crash mid-write never leaves
  // a half pack that a later run would trust. A failed write only costs a download next run.
  if (deps_.native && !deps_.storage.write(CACHE_DIR + file, r.body))
    log_warn("asset", "cannot cache the track pack %s", loggable(file).c_str());
  finish_pack(pack_name, true);
}

void AssetMgr::finish_pack(const std::string& pack_name, bool ok) {
  auto it = packs_in_flight_.find(pack_name);
  if (it == packs_in_flight_.end()) return;
  std::vector<Waiter> waiters = std::move(it->second);
  packs_in_flight_.erase(it);
  for (Waiter& w : waiters)
    if (w.callback && (!w.alive || w.alive())) w.callback(ok);
}

}  // namespace zv
