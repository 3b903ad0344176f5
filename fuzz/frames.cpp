// The incoming frame path: text from the socket through Net's decode and dispatch, batches and
// all. Each input is one or more frames, one per line, read by a signed-in session whose
// listeners do what the game's do: end the session on an auth error, replace the socket on a
// kick, send an op back on anything else; race snapshots go through the text decoder.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/net.h"
#include "fuzz/silence_log.h"
#include "race/snapshot_decode.h"
#include "support/net_fakes.h"

namespace {

using namespace zv;

// Seals by prefixing, so a stored guest opens without a key store.
class PlainVault final : public platform::PasswordVault {
 public:
  std::string seal(std::string_view plain) override { return "zvs1:" + std::string(plain); }
  std::optional<std::string> open(std::string_view stored) override {
    if (stored.rfind("zvs1:", 0) != 0) return std::string(stored);
    return std::string(stored.substr(5));
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::silence_log();
  platform::ManualClock clock;
  clock.set_ticks_msec(50000);
  nettest::FakeHttp http;
  nettest::FakeSocketHub hub;
  platform::MemoryStorage storage;
  PlainVault vault;
  Net net(NetDeps{.clock = clock,
                  .http = http,
                  .make_socket = hub.factory(),
                  .storage = storage,
                  .vault = vault,
                  .host = nullptr,
                  .endpoints = {},
                  .lang = [] { return std::string("en"); },
                  .sync_profile_lang = [](const std::string&) {},
                  .open_url = [](const std::string&) { return true; }});
  net.init_net();
  size_t ops_seen = 0;
  net.packet_received.connect([&](const std::string& op, const Json& d) {
    ++ops_seen;
    if (op == "S2C_AUTH_ERROR") {
      net.end_session();
    } else if (op == "S2C_KICKED") {
      net.connect_ws(jbool(d, "resume", false));
    } else if (ops_seen % 7 == 0) {
      net.send_op("C2S_ACK", Json{{"op", op}, {"n", jint(d, "n", 0)}});
    }
  });

  // The race snapshot takes the raw path: decoded from the frame's text, batches included.
  RaceSnapshot snap;
  net.set_raw_op_handler({"S2C_RACE_SNAPSHOT"}, [&](const std::string&, std::string_view d) {
    if (!decode_race_snapshot(d, snap)) return false;
    ++ops_seen;
    return true;
  });

  net.auth_token = "t1";
  net.resume_token = "r1";
  net.connect_ws(false);
  hub.last().state = net::ReadyState::open;
  net.poll_connection(0.016);

  // One frame per line, at most 64, all waiting before the next poll as a burst would.
  std::string_view text(reinterpret_cast<const char*>(data), size);
  for (int n = 0; n < 64 && !text.empty(); ++n) {
    size_t end = text.find('\n');
    if (!hub.made.empty()) hub.last().inbox.emplace_back(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
  }
  for (int frame = 0; frame < 3; ++frame) {
    clock.advance_sec(0.016);
    if (!hub.made.empty() && hub.last().state == net::ReadyState::connecting)
      hub.last().state = net::ReadyState::open;
    net.poll_connection(0.016);
  }
  return 0;
}
