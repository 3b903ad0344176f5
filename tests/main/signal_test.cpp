// Signals stay sound while a listener changes the listener list of the signal that is calling it:
// connecting more listeners (the list reallocates), disconnecting itself or others, emitting
// again, or ending the signal's owner. Run under ASan to see the difference.
#include "engine/util/signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace zv {
namespace {

TEST(Signal, ListenerConnectingManyWhileRunningKeepsItsCaptures) {
  Signal<int> sig;
  std::string trace;
  // Two references: small enough that the function object sits inside the list's element.
  sig.connect([&sig, &trace](int v) {
    // Enough connects to reallocate the list under this very call.
    for (int i = 0; i < 64; ++i) sig.connect([&trace](int) { trace += "n"; });
    trace += "captured state" + std::to_string(v);  // reads its own capture after that
  });
  sig.emit(1);
  EXPECT_EQ(trace, "captured state1");  // the new listeners wait for the next emit
  EXPECT_EQ(sig.listener_count(), 65u);
  trace.clear();
  sig.emit(2);
  // The 64 from the first emit run; the 64 added now wait again.
  EXPECT_EQ(trace, std::string(64, 'n').insert(0, "captured state2"));
}

TEST(Signal, ListenerDisconnectingItselfAndOthersWhileRunning) {
  Signal<> sig;
  std::string trace;
  uint64_t self = 0, later = 0;
  auto cap = std::make_shared<std::string>("self");
  sig.connect([&] { trace += "a"; });
  self = sig.connect([&sig, &trace, &self, &later, cap] {
    sig.disconnect(self);   // drops the function that is running now
    sig.disconnect(later);  // and one that has not run yet in this emit
    trace += *cap;          // its captures stay valid until it returns
  });
  later = sig.connect([&] { trace += "never"; });
  sig.connect([&] { trace += "z"; });
  sig.emit();
  EXPECT_EQ(trace, "aselfz");
  EXPECT_EQ(sig.listener_count(), 2u);
  trace.clear();
  sig.emit();
  EXPECT_EQ(trace, "az");
}

TEST(Signal, NestedEmitAndOwnerEndedByAListener) {
  auto sig = std::make_unique<Signal<int>>();
  int calls = 0;
  sig->connect([&](int depth) {
    ++calls;
    if (depth < 3) sig->emit(depth + 1);
  });
  sig->emit(0);
  EXPECT_EQ(calls, 4);
  // A listener that destroys the signal (its owner went away) ends the emit cleanly.
  sig->connect([&](int) { sig.reset(); });
  sig->connect([&](int) { ++calls; });
  calls = 0;
  sig->emit(3);
  EXPECT_FALSE(sig);
  EXPECT_EQ(calls, 2);  // the listener after the reset still ran: the list was kept alive
}

TEST(Signal, ScopedConnectionDisconnectsAndMayOutliveTheSignal) {
  int calls = 0;
  Signal<> sig;
  {
    ScopedConnection c = sig.connect_scoped([&] { ++calls; });
    sig.emit();
    EXPECT_TRUE(c.connected());
    ScopedConnection moved = std::move(c);
    EXPECT_FALSE(c.connected());
    sig.emit();
  }
  sig.emit();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(sig.listener_count(), 0u);

  ScopedConnection outliving;
  {
    Signal<> short_lived;
    outliving = short_lived.connect_scoped([&] { ++calls; });
    // A scoped listener that resets its own connection while running.
    short_lived.connect([&] { outliving.reset(); });
    short_lived.emit();
    short_lived.emit();
  }
  EXPECT_EQ(calls, 3);
  EXPECT_FALSE(outliving.connected());
  outliving.reset();  // the signal is gone: nothing to do, nothing touched
}

}  // namespace
}  // namespace zv
