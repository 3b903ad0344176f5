// A server that floods the socket with large frames faster than the game takes them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "platform/test_server_util.h"
#include "support/under_asan.h"

namespace zv::testing {
namespace {

// Resident memory of this process in bytes, from /proc.
size_t resident_bytes() {
  long pages_total = 0, pages_resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  if (std::fscanf(f, "%ld %ld", &pages_total, &pages_resident) != 2) pages_resident = 0;
  std::fclose(f);
  return size_t(pages_resident) * size_t(sysconf(_SC_PAGESIZE));
}

#if ZV_UNDER_ASAN
// AddressSanitizer keeps freed blocks in a quarantine of its own (256 MiB by default).
constexpr size_t GROWTH_BOUND = 512u << 20;
#else
constexpr size_t GROWTH_BOUND = 64u << 20;
#endif

// 1.5 GiB in 1536 frames of 1 MiB, read by a frame loop that takes only two frames per frame.
// Without a bound the socket would read the whole flood into memory inside one poll.
TEST(WebSocketFlood, StaysInItsMemoryBoundDeliversEveryFrameInOrderAndKeepsTheLoopRunning) {
  constexpr size_t COUNT = 1536, PAD = (1u << 20) - 64;
  testsrv::TestServer server;
  WsProbe client;
  ASSERT_TRUE(client.open(server.ws_url()));
  testsrv::ClientId id = server.wait_for_client(milliseconds(3000), client.pumper());
  ASSERT_NE(id, 0u);
  // Each frame is a copy of one template with its number written in, so the server sends as
  // fast as the socket takes them.
  const std::string head = R"({"op":"S2C_FLOOD","d":{"n":)";
  const std::string frame = head + "000000" + R"(,"pad":")" + std::string(PAD, 'x') + "\"}}";
  auto number = [](size_t i) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%06zu", i);
    return std::string(digits);
  };
  ASSERT_TRUE(server.send_generated(
      id, COUNT, [&](size_t i) { return std::string(frame).replace(head.size(), 6, number(i)); }));

  const size_t start_rss = resident_bytes();
  size_t peak_rss = start_rss, next = 0, frames = 0;
  double longest_poll_ms = 0;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  std::string text;
  while (next < COUNT && std::chrono::steady_clock::now() < deadline) {
    auto t0 = std::chrono::steady_clock::now();
    client.ws->poll();
    longest_poll_ms = std::max(
        longest_poll_ms,
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    ++frames;
    for (int taken = 0; taken < 2 && client.ws->pop_message(text); ++taken, ++next) {
      ASSERT_EQ(text.compare(head.size(), 6, number(next)), 0)
          << "frame " << next << " out of order";
      ASSERT_EQ(text.size(), frame.size()) << "frame " << next;
    }
    // The rest of a frame's work: the game takes a frame or two per millisecond here.
    std::this_thread::sleep_for(milliseconds(1));
    if (frames % 16 == 0) peak_rss = std::max(peak_rss, resident_bytes());
  }
  std::printf("flood: peak growth %zu MiB, longest poll %.1f ms, %zu frames\n",
              (peak_rss - start_rss) >> 20, longest_poll_ms, frames);
  EXPECT_EQ(next, COUNT);
  EXPECT_EQ(client.ws->ready_state(), net::ReadyState::open);
  EXPECT_LT(peak_rss - start_rss, GROWTH_BOUND)
      << "peak " << (peak_rss >> 20) << " MiB from " << (start_rss >> 20) << " MiB";
  EXPECT_LT(longest_poll_ms, 1000.0);
  EXPECT_GE(frames, COUNT / 2);
}

}  // namespace
}  // namespace zv::testing
