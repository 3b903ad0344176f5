// zorvik_test_server --port N [--packs DIR] [--web DIR] [--data DIR]: the local test server as a
// program, for running the client by hand against 127.0.0.1; --web serves the browser client's
// page under /web/; --data keeps the accounts in DIR/accounts.json across restarts. Serves until
// killed; exits with 1 when the port cannot be listened on.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>

#include "tools/test_server/lib/auction_model.h"
#include "tools/test_server/lib/bug_reports.h"
#include "tools/test_server/lib/clans_model.h"
#include "tools/test_server/lib/economy.h"
#include "tools/test_server/lib/events_model.h"
#include "tools/test_server/lib/finish_cards.h"
#include "tools/test_server/lib/progression_model.h"
#include "tools/test_server/lib/race_server.h"
#include "tools/test_server/lib/social_model.h"
#include "tools/test_server/lib/test_server.h"
#include "tools/test_server/lib/trade_model.h"
#include "tools/test_server/lib/treasure_model.h"
#include "tools/test_server/lib/trials_model.h"
#include "tools/test_server/lib/tuning_model.h"
#include "tools/test_server/lib/tutorial.h"
#include "tools/test_server/lib/vip_model.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

void on_signal(int) { g_stop = 1; }

int usage() {
  std::fprintf(stderr,
               "usage: zorvik_test_server --port N [--packs DIR] [--web DIR] [--data DIR]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  zv::testsrv::TestServerOptions opts;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--port" && i + 1 < argc) {
      char* end = nullptr;
      long port = std::strtol(argv[++i], &end, 10);
      if (!end || *end != '\0' || port < 0 || port > 65535) return usage();
      opts.port = static_cast<uint16_t>(port);
    } else if (arg == "--packs" && i + 1 < argc) {
      opts.packs_dir = argv[++i];
    } else if (arg == "--web" && i + 1 < argc) {
      opts.web_dir = argv[++i];
    } else if (arg == "--data" && i + 1 < argc) {
      opts.data_dir = argv[++i];
    } else {
      return usage();
    }
  }
  std::signal(SIGINT, on_signal);
  std::signal(SIGTERM, on_signal);
  zv::testsrv::TestServer server(opts);
  if (!server.ok()) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%u\n", static_cast<unsigned>(opts.port));
    return 1;
  }
  // Races of the rooms, with bots filling the grid so that one player has someone to race.
  zv::testsrv::RaceServer races(
      server, {.seed = static_cast<uint64_t>(std::time(nullptr)), .fill_bots_to = 4});
  races.attach_to_rooms();
  zv::testsrv::install_finish_cards(server, static_cast<uint64_t>(std::time(nullptr)));
  zv::testsrv::install_bug_reports(server);
  auto clans = zv::testsrv::install_clans(server, &races);
  zv::testsrv::install_progression(server, &races, clans->progression_links());
  auto auctions = zv::testsrv::install_auctions(server);
  auto trades = zv::testsrv::install_trades(server);
  zv::testsrv::install_trials(server, races);
  zv::testsrv::install_tutorial(server, races);
  zv::testsrv::install_economy(server);  // gold, shop, garage and the test top-up
  zv::testsrv::install_events(server);   // rookie, first top-up, chests, fund, pass, daily
  zv::testsrv::install_treasure(server, {.seed = static_cast<uint64_t>(std::time(nullptr))});
  zv::testsrv::install_tuning(server, {.seed = static_cast<uint64_t>(std::time(nullptr))});
  zv::testsrv::install_vip(server);  // after the economy: it takes the shop's tier step
  auto social = zv::testsrv::install_social(server);
  std::printf("listening on 127.0.0.1:%u\n", static_cast<unsigned>(server.port()));
  std::fflush(stdout);
  while (!g_stop) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  return 0;
}
