// Layout and draw-list build of a lobby-sized screen of about 500 controls.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/support/alloc_counter.h"
#include "engine/ui/containers.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/screen.h"
#include "engine/ui/theme.h"
#include "engine/ui/widgets.h"

using zv::bench::count_allocs;
using zv::bench::g_allocs;

namespace {

using namespace zv::ui;

// The packaged fonts as the default theme.
void use_packaged_fonts() {
  // Reached only from set-up code ahead of the timed loops, so reading the font files is in none
  // of the timings.
  static zv::text::FontSet fonts =
      zv::text::load_font_set(std::string(ZV_ASSET_DIR) + "/assets/fonts");
  set_default_theme(Theme::make_default(fonts));
}

// Shared set-up of the three frame benchmarks. The controls added here come to 500 with the root:
// 360 in the cards (45 x 8), 132 buttons outside them, and 8 others, namely the root, six
// containers and the chat text.
struct Screen500 {
  UiScreen s{{1280, 720}};
  // Borrowed pointers to the first label of each card, 45 in all. The control tree owns the
  // labels, so the pointers must not outlive s.
  std::vector<Label*> labels;
  int controls = 0;
  Screen500() {
    use_packaged_fonts();
    auto* root = s.root().add<VBoxContainer>();
    root->set_anchors_and_offsets_preset(LayoutPreset::full_rect);
    auto* top = root->add<HBoxContainer>();
    for (int i = 0; i < 12; ++i) top->add<Button>("Nút " + std::to_string(i));
    auto* body = root->add<HBoxContainer>();
    body->set_v_size_flags(SIZE_EXPAND_FILL);
    auto* sc = body->add<ScrollContainer>();
    sc->set_h_size_flags(SIZE_EXPAND_FILL);
    auto* list = sc->add<VBoxContainer>();
    list->set_h_size_flags(SIZE_EXPAND_FILL);
    // 45 rows of a card: panel, row, icon, two labels, progress bar, button = 8 controls each.
    for (int i = 0; i < 45; ++i) {
      auto* card = list->add<PanelContainer>();
      auto* row = card->add<HBoxContainer>();
      row->add<ColorRect>(Color{0.2f, 0.4f, 0.8f, 1})->set_custom_minimum_size({32, 32});
      auto* texts = row->add<VBoxContainer>();
      texts->set_h_size_flags(SIZE_EXPAND_FILL);
      labels.push_back(texts->add<Label>("Phòng " + std::to_string(i) + " • Đường đua Việt Nam"));
      texts->add<Label>("Chủ phòng: Tay đua " + std::to_string(i))->set_font_size(12);
      auto* pb = row->add<ProgressBar>();
      pb->set_custom_minimum_size({80, 12});
      pb->set_value(i * 2.5);
      row->add<Button>("Vào");
    }
    auto* side = body->add<GridContainer>();
    side->set_columns(4);
    for (int i = 0; i < 120; ++i) side->add<Button>(std::to_string(i));
    auto* chat = root->add<RichText>();
    chat->set_fit_content(true);
    chat->set_text("[b]Hệ thống:[/b] [color=yellow]Chào mừng[/color] đến với [url=x]Zorvik[/url]!");
    // Walks the finished tree with an explicit stack, the root included, so the count follows what
    // children() really holds, not the sums of the loops above.
    std::vector<Control*> st{&s.root()};
    while (!st.empty()) {
      Control* c = st.back();
      st.pop_back();
      ++controls;
      for (auto& ch : c->children()) st.push_back(ch.get());
    }
    // The first build happens here, so the initial layout of the whole tree is not charged to a
    // benchmark's first pass.
    s.build_draw_list();
  }
};

// Nothing changed: layout is cached, only the draw list is rebuilt.
void BM_UiFrameStatic(benchmark::State& state) {
  Screen500 sc;
  // Read after the screen is built: the allocations of the set-up stay out of the count.
  const uint64_t allocs0 = g_allocs.load();
  for (auto _ : state) benchmark::DoNotOptimize(sc.s.build_draw_list().cmds.size());
  count_allocs(state, allocs0);
  state.counters["controls"] = sc.controls;
  state.counters["cmds"] = static_cast<double>(sc.s.draw_list().cmds.size());
}
BENCHMARK(BM_UiFrameStatic)->Unit(benchmark::kMicrosecond);

// One label's text changes every frame: its parents lay out again.
void BM_UiFrameOneLabelChanges(benchmark::State& state) {
  Screen500 sc;
  int n = 0;
  const uint64_t allocs0 = g_allocs.load();
  for (auto _ : state) {
    // Cycles through the first 40 of the 45 labels. A label gets a new number each time its turn
    // comes (label 3 gets 3, then 43, then 83), so its text really differs. Building the string is
    // part of the measured time and allocations.
    sc.labels[static_cast<size_t>(n % 40)]->set_text("Phòng " + std::to_string(n) + " • Đường đua");
    ++n;
    benchmark::DoNotOptimize(sc.s.build_draw_list().cmds.size());
  }
  count_allocs(state, allocs0);
}
BENCHMARK(BM_UiFrameOneLabelChanges)->Unit(benchmark::kMicrosecond);

// The window resizes every frame: the whole tree lays out again.
void BM_UiFrameFullRelayout(benchmark::State& state) {
  Screen500 sc;
  int n = 0;
  const uint64_t allocs0 = g_allocs.load();
  for (auto _ : state) {
    // The width alternates 1280, 1320, 1280, so from the second pass on each size differs from the
    // one before it.
    sc.s.set_window_size({1280.0f + static_cast<float>(n++ % 2) * 40, 720});
    benchmark::DoNotOptimize(sc.s.build_draw_list().cmds.size());
  }
  count_allocs(state, allocs0);
}
BENCHMARK(BM_UiFrameFullRelayout)->Unit(benchmark::kMicrosecond);

// A chat line whose sender name is one 100 KB word, laid out in a 300 px log.
void BM_RichTextOverWideWord(benchmark::State& state) {
  use_packaged_fonts();
  UiScreen s({800, 600});
  auto* r = s.root().add<RichText>();
  r->set_size({300, 600});
  s.update_layout();
  // Built once outside the loop, so the timing holds set_text and line_count but not the making of
  // the 100,000-letter word. No draw list is built in this benchmark either.
  const std::string line = "[b]" + std::string(100000, 'x') + "[/b]: xin chào";
  for (auto _ : state) {
    r->set_text(line);
    benchmark::DoNotOptimize(r->line_count());
  }
  state.counters["lines"] = r->line_count();
}
BENCHMARK(BM_RichTextOverWideWord)->Unit(benchmark::kMillisecond);

// One new line appended to a 200-line log that is already laid out.
void BM_RichTextAppendToLog(benchmark::State& state) {
  use_packaged_fonts();
  UiScreen s({800, 600});
  auto* r = s.root().add<RichText>();
  r->set_size({300, 600});
  s.update_layout();
  std::string log;
  for (int i = 0; i < 200; ++i)
    log += "[b][color=#7dd3fc]Tay Đua " + std::to_string(i) + "[/color][/b]: xin chào cả nhà\n";
  r->set_text(log);
  s.build_draw_list();
  int n = 0;
  for (auto _ : state) {
    // Keeps the log from growing with the number of passes: it holds 200 to 600 messages, since
    // the reset at pass 400 is followed by 400 appends, passes 400 to 799, before the next one.
    if (++n % 400 == 0) {
      state.PauseTiming();
      r->set_text(log);
      // Builds once while the clock is stopped; otherwise the next timed append would also pay for
      // laying out the restored log.
      s.build_draw_list();
      state.ResumeTiming();
    }
    r->append_text("[b]Bạn[/b]: dòng mới " + std::to_string(n) + "\n");
    benchmark::DoNotOptimize(s.build_draw_list().cmds.size());
  }
  state.counters["lines"] = r->line_count();
}
BENCHMARK(BM_RichTextAppendToLog)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
