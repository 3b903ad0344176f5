/*
 * Runs a Net over scripted fakes and turns its signals into plain vectors and counters that a test
 * reads back. The constructor sets the clock, makes the vault and runs init_net before it connects
 * the listeners, so a signal emitted inside init_net is not recorded. sign_in_and_open then
 * returns the newest socket's state, the same one that push feeds, and sent_ops lists what Net
 * wrote to it.
 */
#include "support/net_fakes.h"

namespace zv::nettest {

std::string FakeHttp::Pending::path() const {
  size_t scheme = req.url.find("://");
  size_t slash = req.url.find('/', scheme == std::string::npos ? 0 : scheme + 3);
  return slash == std::string::npos ? "" : req.url.substr(slash);
}

NetRig::NetRig(platform::FakeHostPage* page, NetEndpoints ep) : host(page) {
  clock.set_ticks_msec(50000);
  vault = platform::make_native_vault(storage, platform::VaultKeyStore::key_file);
  NetDeps deps{.clock = clock,
               .http = http,
               .make_socket = hub.factory(),
               .storage = storage,
               .vault = *vault,
               .host = page,
               .endpoints = ep,
               .lang = [this] { return lang; },
               .sync_profile_lang = [this](const std::string& l) { langs_synced.push_back(l); },
               .open_url =
                   [this](const std::string& u) {
                     opened_urls.push_back(u);
                     return true;
                   }};
  net = std::make_unique<Net>(std::move(deps));
  net->init_net();
  // Profile and token are copied as the signal fires, which shows whether Net updated them before
  // it told its listeners.
  net->packet_received.connect([this](const std::string& op, const Json& d) {
    packets.push_back({op, d, net->profile, net->resume_token});
  });
  net->auth_result.connect([this](bool ok, const Json& d) { auths.push_back({ok, d}); });
  net->account_action_result.connect([this](const std::string& a, bool ok, const Json& d) {
    actions.push_back({a, ok, d});
  });
  net->ws_connected.connect([this] { ++connected; });
  net->ws_disconnected.connect([this] { ++disconnected; });
}

FakeSocketState& NetRig::sign_in_and_open(const std::string& resume) {
  net->auth_token = "t1";
  net->resume_token = resume;
  net->connect_ws(false);
  // last() takes the back of hub.made, so connect_ws must have made a socket by now.
  FakeSocketState& s = hub.last();
  s.state = net::ReadyState::open;
  step(0.016);
  return s;
}

std::vector<std::string> NetRig::sent_ops(const FakeSocketState& s) const {
  std::vector<std::string> ops;
  for (size_t i = 0; i < s.sent.size(); ++i) ops.push_back(s.sent_op(i));
  return ops;
}

}  // namespace zv::nettest
