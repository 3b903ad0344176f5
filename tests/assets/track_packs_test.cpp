// Track packs against the local test server over the real HTTP client: shared downloads, bad
// replies, the time-out, the native cache across runs, and refused names.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/gfx/glb_loader.h"
#include "tests/assets/asset_test_util.h"
#include "tools/test_server/lib/test_server.h"

namespace zv {
namespace {

using testing_assets::AssetRig;
using testing_assets::glb_of_exact_size;
using testing_assets::small_glb;
namespace fs = std::filesystem;

// Runs real asset managers against a real local server. A test may make several managers in turn:
// they share the server, the HTTP client and, unless given another store, the rig's in-memory
// storage, which is how one run's cache can meet the next. Managers borrow from the fixture, so
// they must not outlive it.
class TrackPackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.ok());
    // One byte over the minimum, because a body of exactly the minimum size is refused; the
    // assertion below checks that the built model really came out larger.
    pack = small_glb(AssetMgr::MIN_PACK_BYTES + 1);
    ASSERT_GT(pack.size(), AssetMgr::MIN_PACK_BYTES);
    server.set_pack("MAP11_NEON", pack);
  }
  // Polls the client until pred holds (or a few seconds pass).
  bool pump_until(const std::function<bool()>& pred, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    // The predicate is tested before the clock, so one that already holds returns true without a
    // poll. Callbacks of running downloads need these polls to arrive, which lets a test check the
    // state before the first one.
    while (!pred()) {
      if (std::chrono::steady_clock::now() > end) return false;
      http->poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  std::unique_ptr<AssetMgr> make(platform::UserStorage* store = nullptr, bool native = true,
                                 int timeout_ms = 45000) {
    AssetMgrDeps deps{rig.audio,
                      *http,
                      store ? *store : rig.storage,
                      rig.clock,
                      [this](std::string_view p) -> std::optional<std::string> {
                        // Looks in rig.files at the time of each call, so a test adds a packaged
                        // file by writing to that map. A missing file gives nullopt, which differs
                        // from an empty file.
                        auto it = rig.files.find(std::string(p));
                        if (it == rig.files.end()) return std::nullopt;
                        return it->second;
                      },
                      native,
                      timeout_ms};
    auto m = std::make_unique<AssetMgr>(std::move(deps));
    m->init_asset_mgr();
    return m;
  }
  // Counts every request the server has seen, whatever its path, so an unexpected one of another
  // kind shows up too.
  size_t pack_requests() const { return server.http_requests().size(); }

  // Members are destroyed in reverse order, so the client goes before the server it talks to.
  testsrv::TestServer server;
  std::unique_ptr<net::HttpClient> http = net::make_http_client();
  AssetRig rig;
  std::string pack;
};

TEST_F(TrackPackTest, ConcurrentCallersShareOneDownload) {
  auto mgr = make();
  std::vector<std::pair<int, bool>> results;
  for (int i = 0; i < 3; ++i)
    mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin() + "/", [&results, i](bool ok) {
      // i is captured by value, so each entry names the call it answers and the list also shows
      // the order of the answers.
      results.push_back({i, ok});
    });
  EXPECT_TRUE(results.empty());
  EXPECT_TRUE(mgr->is_pack_in_flight("MAP11_NEON.pck"));
  ASSERT_TRUE(pump_until([&] { return results.size() == 3; }));
  EXPECT_EQ(results, (std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {2, true}}));
  auto reqs = server.http_requests();
  ASSERT_EQ(reqs.size(), 1u);
  EXPECT_EQ(reqs[0].path, "/packs/MAP11_NEON.glb") << "'.pck' becomes '.glb', one '/'";
  EXPECT_TRUE(mgr->is_pack_ready("MAP11_NEON.pck"));
  EXPECT_FALSE(mgr->is_pack_in_flight("MAP11_NEON.pck"));
  EXPECT_NE(mgr->instantiate_3d("assets/tracks_pack/MAP11_NEON.glb"), nullptr);
  EXPECT_EQ(rig.storage.files.at("packs/MAP11_NEON.glb"), pack);

  bool again = false;
  // This origin has no trailing slash, unlike the first calls; the ready pack is found by its
  // name. No polling follows, so the flag can only be set during the call.
  mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { again = ok; });
  EXPECT_TRUE(again) << "a ready pack calls back at once";
  EXPECT_EQ(pack_requests(), 1u);
}

// The bodies fail at different stages: model_of_size probes the size limit with a valid model,
// while junk and cut_pack are long enough to pass it and fail when the model is built.
enum class Body { pack, cut_pack, model_of_size, junk };

// One row of the table, for accepted replies as well as refused ones: ok is both the expected
// callback value and whether the pack ends up ready and stored.
struct BadReply {
  const char* name;
  int status;
  Body body;
  size_t size;  // for all but the pack itself
  bool ok;
};

class PackReplyTest : public TrackPackTest, public ::testing::WithParamInterface<BadReply> {};

TEST_P(PackReplyTest, OnlyAFullModelBodySucceeds) {
  const BadReply& c = GetParam();
  std::string body;
  switch (c.body) {
    case Body::pack: body = pack; break;
    // substr gives the whole pack when size reaches its length, so the truncated row needs a pack
    // longer than its 12000 bytes.
    case Body::cut_pack: body = pack.substr(0, c.size); break;
    case Body::model_of_size:
      body = glb_of_exact_size(c.size);
      ASSERT_EQ(body.size(), c.size);
      ASSERT_TRUE(gfx::load_glb((const uint8_t*)body.data(), body.size()).root)
          << "the body is a model: only its size can refuse it";
      break;
    case Body::junk: body = std::string(c.size, 'x'); break;
  }
  // The handler reads c and body by reference, so both must stay alive while requests can still
  // arrive.
  server.set_http_route("/packs/*", [&](const testsrv::HttpRequestRecord&) {
    testsrv::HttpReply r;
    r.status = c.status;
    r.body = body;
    r.content_type = "model/gltf-binary";
    return r;
  });
  auto mgr = make();
  // An optional keeps "not called yet" apart from "called with false"; a plain bool could not end
  // the wait on a failure.
  std::optional<bool> result;
  mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { result = ok; });
  ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
  EXPECT_EQ(*result, c.ok);
  EXPECT_EQ(mgr->is_pack_ready("MAP11_NEON.pck"), c.ok);
  EXPECT_EQ(rig.storage.files.count("packs/MAP11_NEON.glb"), c.ok ? 1u : 0u);
  EXPECT_EQ(pack_requests(), 1u) << "no retry of its own";
  if (!c.ok) {
    // A reply that arrived whole but does not build is what the server serves: it is not
    // fetched (nor parsed) again this run. Any other failure is tried again.
    const bool unusable = c.body == Body::junk || c.body == Body::cut_pack;
    // For example, 20000 bytes of junk with status 200 are marked unusable and the count stays at
    // 1 request. The valid model of 10000 bytes is refused for its size alone and the 404 for its
    // status, so neither is marked and the second call makes a second request.
    EXPECT_EQ(mgr->is_pack_unusable("MAP11_NEON.pck"), unusable);
    // Taken before the second call, so an equal count afterwards shows the refusal came from
    // memory and not from parsing the body again.
    const size_t parses = mgr->model_parse_count();
    std::optional<bool> second;
    mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { second = ok; });
    ASSERT_TRUE(pump_until([&] { return second.has_value(); }));
    EXPECT_FALSE(*second);
    EXPECT_EQ(pack_requests(), unusable ? 1u : 2u) << "the next call tries again unless unusable";
    if (unusable) {
      EXPECT_EQ(mgr->model_parse_count(), parses);
    }
  }
}

// The pair 10000 and 10001 pins the size limit from both sides. The row names become test names,
// so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Replies, PackReplyTest,
    ::testing::Values(BadReply{"ok_200", 200, Body::pack, 0, true},
                      BadReply{"partial_content_206", 206, Body::pack, 0, true},
                      BadReply{"not_found_404", 404, Body::pack, 0, false},
                      BadReply{"server_error_500", 500, Body::pack, 0, false},
                      BadReply{"exactly_10000_bytes", 200, Body::model_of_size, 10000, false},
                      BadReply{"exactly_10001_bytes", 200, Body::model_of_size, 10001, true},
                      BadReply{"long_body_not_a_model", 200, Body::junk, 20000, false},
                      BadReply{"truncated_model", 200, Body::cut_pack, 12000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TrackPackTest, ATimeOutFinishesWithFalse) {
  server.set_http_route("/packs/*", [](const testsrv::HttpRequestRecord&) {
    testsrv::HttpReply r;
    r.never_answer = true;
    return r;
  });
  // 300 ms is well inside pump_until's 5 seconds; with the default of 45 seconds the wait would
  // give up first.
  auto mgr = make(nullptr, true, 300);
  std::optional<bool> result;
  mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { result = ok; });
  ASSERT_TRUE(pump_until([&] { return result.has_value(); }));
  EXPECT_FALSE(*result);
  EXPECT_FALSE(mgr->is_pack_in_flight("MAP11_NEON.pck"));
}

TEST_F(TrackPackTest, NativeCacheServesTheNextRunWithoutARequest) {
  fs::path dir = fs::temp_directory_path() / ("zv_pack_cache_" + std::to_string(::getpid()));
  // Clears what an earlier process with the same id may have left, which would otherwise answer
  // the first request from the cache.
  fs::remove_all(dir);
  platform::FolderStorage folder(dir.string());
  {
    // The scope destroys the first manager, so the second one can know the pack only from the
    // folder.
    auto first = make(&folder);
    std::optional<bool> r;
    first->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { r = ok; });
    ASSERT_TRUE(pump_until([&] { return r.has_value(); }));
    ASSERT_TRUE(*r);
  }
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir / "packs")) names.push_back(e.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{"MAP11_NEON.glb"}) << "no temporary file is left";

  auto second = make(&folder);
  bool called = false;
  second->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { called = ok; });
  EXPECT_TRUE(called) << "answered before returning";
  EXPECT_EQ(pack_requests(), 1u);
  EXPECT_NE(second->instantiate_3d("assets/tracks_pack/MAP11_NEON.glb"), nullptr);

  // A half-written or foreign cache file is not trusted: the pack is downloaded again.
  folder.write("packs/MAP11_NEON.glb", pack.substr(0, pack.size() - 100));
  // A new manager is needed: the second already holds the pack as ready and would not look at the
  // damaged file.
  auto third = make(&folder);
  std::optional<bool> r3;
  third->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { r3 = ok; });
  ASSERT_TRUE(pump_until([&] { return r3.has_value(); }));
  EXPECT_TRUE(*r3);
  EXPECT_EQ(pack_requests(), 2u);
  EXPECT_EQ(folder.read("packs/MAP11_NEON.glb"), pack) << "the download replaced it";
  fs::remove_all(dir);
}

TEST_F(TrackPackTest, TheWebKeepsNoCacheFile) {
  auto mgr = make(nullptr, /*native=*/false);
  std::optional<bool> r;
  mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { r = ok; });
  ASSERT_TRUE(pump_until([&] { return r.has_value(); }));
  EXPECT_TRUE(*r);
  // The same download with native set does write packs/MAP11_NEON.glb, so the flag alone decides
  // this.
  EXPECT_TRUE(rig.storage.files.empty());
}

TEST_F(TrackPackTest, ImmediateAnswersAndRefusedNames) {
  rig.files["assets/tracks_pack/MAP13_SUNSET.glb"] = pack;
  auto mgr = make();
  std::vector<bool> got;
  auto cb = [&](bool ok) { got.push_back(ok); };
  mgr->ensure_track_pack("", server.http_origin(), cb);
  mgr->ensure_track_pack("MAP13_SUNSET.pck", server.http_origin(), cb);
  for (const char* bad : {"../MAP11_NEON", "sub/MAP11_NEON", "..", "a\\b", "x..y"})
    mgr->ensure_track_pack(bad, server.http_origin(), cb);
  // Nothing is polled, so all seven answers came during the calls. An empty name succeeds, as
  // there is nothing to fetch, and so does a packaged track. "x..y" has no separator and is still
  // refused: two dots anywhere are enough.
  EXPECT_EQ(got, (std::vector<bool>{true, true, false, false, false, false, false}));
  EXPECT_TRUE(mgr->is_pack_ready("MAP13_SUNSET.pck"));
  EXPECT_EQ(pack_requests(), 0u);
}

TEST_F(TrackPackTest, CallbacksOfGoneOwnersAreSkipped) {
  auto mgr = make();
  bool owner_alive = true;
  int calls = 0;
  mgr->ensure_track_pack(
      "MAP11_NEON.pck", server.http_origin(), [&](bool) { ++calls; }, [&] { return owner_alive; });
  bool other = false;
  mgr->ensure_track_pack("MAP11_NEON.pck", server.http_origin(), [&](bool ok) { other = ok; });
  // The owner goes away after the request was made but before any poll, so the check has to happen
  // when the answer is delivered, not when the call is made.
  owner_alive = false;
  // Callbacks run in call order, so once the second has run the first has had its turn, and a
  // count of 0 means it was skipped, not late.
  ASSERT_TRUE(pump_until([&] { return other; }));
  EXPECT_EQ(calls, 0);
}

TEST(TrackPackRequest, AsksWithTheTimeOutAndTheBodyCap) {
  AssetRig rig;
  auto mgr = rig.make();
  std::optional<bool> r;
  mgr->ensure_track_pack("MAP85_PRO.pck", "https://play.example//", [&](bool ok) { r = ok; });
  ASSERT_EQ(rig.http.requests.size(), 1u);
  const net::HttpRequest& req = rig.http.requests[0];
  EXPECT_EQ(req.url, "https://play.example/packs/MAP85_PRO.glb");
  EXPECT_EQ(req.method, "GET");
  EXPECT_TRUE(req.headers.empty());
  EXPECT_EQ(req.timeout_ms, 45000);
  // 64 << 20 is 67,108,864 bytes, or 64 MiB.
  EXPECT_EQ(req.max_body_bytes, 64u << 20);
  rig.http.complete(net::HttpResult::body_too_large, 0, "");
  ASSERT_TRUE(r.has_value());
  EXPECT_FALSE(*r);
  mgr->ensure_track_pack("MAP99", "https://play.example", [](bool) {});
  EXPECT_EQ(rig.http.requests.back().url, "https://play.example/packs/MAP99")
      << "a name without .pck is used unchanged";
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(TrackPackRequest, ADownloadOutlivingTheServiceIsHarmless) {
  testing_assets::AssetRig rig;
  auto mgr = rig.make();
  bool called = false;
  mgr->ensure_track_pack("MAP85_PRO.pck", "https://play.example", [&](bool) { called = true; });
  mgr.reset();
  // The reply is a full, valid model with status 200, so only the manager's absence can keep the
  // callback from running. The completion must notice that without touching the destroyed manager.
  rig.http.complete(net::HttpResult::ok, 200, testing_assets::small_glb(20000));
  EXPECT_FALSE(called);
}

}  // namespace
}  // namespace zv
