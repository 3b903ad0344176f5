// Net over the real HTTP and WebSocket clients, with the driven clock deciding every timer,
// in-memory storage and the key-file vault. start() points it at a server's endpoints.
#pragma once

#include <memory>
#include <string>

#include "core/net.h"

namespace zv::nettest {

struct LiveNet {
  platform::ManualClock clock;
  std::unique_ptr<net::HttpClient> http = net::make_http_client();
  platform::MemoryStorage storage;
  std::unique_ptr<platform::PasswordVault> vault =
      platform::make_native_vault(storage, platform::VaultKeyStore::key_file);
  std::unique_ptr<Net> net;

  void start(const NetEndpoints& ep) {
    clock.set_ticks_msec(10000);
    net = std::make_unique<Net>(NetDeps{.clock = clock,
                                        .http = *http,
                                        .make_socket = [] { return net::make_websocket(); },
                                        .storage = storage,
                                        .vault = *vault,
                                        .endpoints = ep,
                                        .lang = [] { return std::string("en"); },
                                        .sync_profile_lang = {},
                                        .open_url = [](const std::string&) { return true; }});
    net->init_net();
  }
  // One frame's polling with no time passing: HTTP, then the socket, as the frame does.
  void poll() {
    http->poll();
    net->poll_connection(0.0);
  }
};

}  // namespace zv::nettest
