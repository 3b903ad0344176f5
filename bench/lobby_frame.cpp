// One lobby frame with the whole lobby built (top bar, dock, lobby screen, news ticker and the
// chat dock open with 60 lines of history) on the headless backend: the per-frame update (the
// ticker and the dots), tweens, UI layout and the UI draw list (Main::frame). The second case also
// takes one new chat line in the frame, which redraws the whole log from the buffer.
#include <benchmark/benchmark.h>

#include "bench/support/lobby_chat.h"
#include "lobby/chat.h"

namespace {

using namespace zv;
using bench::chat_line;
using bench::LobbyChatFrame;

void BM_LobbyFrameChatOpen(benchmark::State& state) {
  LobbyChatFrame l;
  for (auto _ : state) l.frame();
}
BENCHMARK(BM_LobbyFrameChatOpen)->Unit(benchmark::kMicrosecond);

void BM_LobbyFrameWithNewChatLine(benchmark::State& state) {
  LobbyChatFrame l;
  for (auto _ : state) {
    l.main->chat._push_world_chat_entry(chat_line(l.next++));
    l.frame();
  }
}
BENCHMARK(BM_LobbyFrameWithNewChatLine)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
