// The host-page bridge over the scripted page: arguments as JSON values and safe script
// literals, undefined functions never called, results of the wrong kind dropped, device
// detection, the keyboard bridge's request ids, and the voice rules.
#include "core/page_bridge.h"

#include <gtest/gtest.h>

#include <memory>

namespace zv {
namespace {

using platform::FakeHostPage;

// Texts that would break out of a script or a string if they were pasted into one.
const char* const HOSTILE = "a\"b\\c\nd</script><script>alert(1)</script>\u2028e'f&g";

TEST(PageScript, ArgumentsAreJsonLiteralsSafeInAScriptElement) {
  Json args = Json::array({HOSTILE, 42, true, Json::object({{"k", "</SCRIPT>"}})});
  const std::string enc = platform::page_json_text(args);
  EXPECT_EQ(json_parse(enc), args);  // the page reads back exactly what was sent
  EXPECT_EQ(enc.find('\n'), std::string::npos);
  EXPECT_EQ(enc.find('<'), std::string::npos);
  EXPECT_EQ(enc.find('>'), std::string::npos);
  EXPECT_EQ(enc.find("\xE2\x80\xA8"), std::string::npos);
  EXPECT_NE(enc.find("\\\"b\\\\c\\nd\\u003c/script\\u003e"), std::string::npos) << enc;

  const std::string script = platform::page_call_script("__zvVoicePlayChunk", args);
  EXPECT_EQ(script.find("</script"), std::string::npos);
  EXPECT_EQ(script.find('\n'), std::string::npos);
  // The name is looked up as a string and called only when it is a function.
  EXPECT_NE(script.find("window[\"__zvVoicePlayChunk\"]"), std::string::npos);
  EXPECT_NE(script.find("typeof f!==\"function\""), std::string::npos);
  EXPECT_NE(script.find(enc), std::string::npos);
  // A hostile function name is a string literal too, never code.
  const std::string odd = platform::page_call_script("x\"];alert(1);//", Json::array());
  EXPECT_NE(odd.find("window[\"x\\\"];alert(1);//\"]"), std::string::npos) << odd;
}

TEST(PageBridge, CallsOnlyDefinedFunctionsAndChecksResultKinds) {
  FakeHostPage page;
  page.functions = {"__zvConsumeMobileInput", "__zvVoicePopOutgoing", "__triggerHaptic"};
  page.results = {{"__zvConsumeMobileInput", 17}, {"__zvVoicePopOutgoing", "chunk-1"}};
  PageBridge b(&page);
  b.call("__zvVoiceToggleMic", Json::array({true}));  // undefined: not called
  b.call("__triggerHaptic", Json::array({HOSTILE}));
  EXPECT_EQ(b.call_text("__zvVoiceGetState"), "");       // undefined
  EXPECT_EQ(b.call_text("__zvConsumeMobileInput"), "");  // a number where a text belongs
  EXPECT_EQ(b.call_text("__zvVoicePopOutgoing"), "chunk-1");
  ASSERT_EQ(page.calls.size(), 3u);
  EXPECT_EQ(page.calls[0].name, "__triggerHaptic");
  EXPECT_EQ(page.calls[0].args, Json::array({HOSTILE}));
  EXPECT_EQ(json_parse(page.calls[0].encoded), Json::array({HOSTILE}));
  EXPECT_EQ(page.calls[0].encoded.find("</script"), std::string::npos);
  for (auto& c : page.calls) EXPECT_TRUE(page.has_function(c.name)) << c.name;

  page.globals = {{"flag_true", true}, {"flag_text", "true"}, {"num", 0.5},
                  {"num_text", "0.5"}, {"txt", "MAP12"},      {"flag_one", 1}};
  EXPECT_TRUE(b.global_is_true("flag_true"));
  EXPECT_FALSE(b.global_is_true("flag_text"));
  EXPECT_FALSE(b.global_is_true("flag_one"));
  EXPECT_FALSE(b.global_is_true("absent"));
  EXPECT_EQ(b.global_number("num"), 0.5);
  EXPECT_EQ(b.global_number("num_text"), std::nullopt);
  EXPECT_EQ(b.global_number("flag_true"), std::nullopt);
  EXPECT_EQ(b.global_text("txt"), "MAP12");
  EXPECT_EQ(b.global_text("num"), std::nullopt);
}

TEST(PageBridge, NativeHasNoPage) {
  PageBridge b(nullptr);
  EXPECT_FALSE(b.on_web());
  b.call("__triggerHaptic", Json::array({"light"}));
  EXPECT_EQ(b.call_text("__zvConsumeMobileInput"), "");
  EXPECT_FALSE(b.global_is_true("__KESTROM_IS_MOBILE__"));
}

TEST(DeviceDetection, Table) {
  struct Case {
    DeviceProbe probe;
    bool mobile;
    float safe_x, safe_bot, scale;
  } cases[] = {
      {{false, false, false}, false, 16, 8, 1.0f},
      {{true, false, false}, true, 30, 10, 1.24f},  // Android or iOS
      {{false, true, false}, true, 30, 10, 1.24f},  // a touch screen
      {{false, false, true}, true, 30, 10, 1.24f},  // a desktop page that says mobile
      {{true, true, true}, true, 30, 10, 1.24f},
  };
  for (const Case& c : cases) {
    DeviceSetup s = detect_device(c.probe);
    EXPECT_EQ(s.is_mobile_device, c.mobile);
    EXPECT_EQ(s.show_touch_controls, c.mobile);
    EXPECT_EQ(s.auto_gas_latched, c.mobile);
    EXPECT_FALSE(s.tilt_steer_enabled);
    EXPECT_FLOAT_EQ(s.safe_x, c.safe_x);
    EXPECT_FLOAT_EQ(s.safe_bot, c.safe_bot);
    EXPECT_FLOAT_EQ(s.content_scale, c.scale);
  }
  // The page's global counts only as the flag true, never as the text "true".
  FakeHostPage page;
  page.globals = {{"__KESTROM_IS_MOBILE__", "true"}};
  EXPECT_FALSE(PageBridge(&page).global_is_true("__KESTROM_IS_MOBILE__"));
}

struct KbRig {
  FakeHostPage page;
  PageBridge bridge{&page};
  MobileKeyboard kb{bridge};
  KbRig() { page.functions = {"__zvOpenMobileInput", "__zvConsumeMobileInput"}; }
  void outcome(const Json& o) { page.results["__zvConsumeMobileInput"] = json_dump(o); }
  size_t consumes() const {
    size_t n = 0;
    for (auto& c : page.calls) n += c.name == "__zvConsumeMobileInput";
    return n;
  }
};

TEST(MobileKeyboard, OpensWithTheFieldsStateAndIds) {
  KbRig rig;
  ui::LineEdit pass;
  pass.set_placeholder("Mật khẩu \"x\"");
  pass.set_text("pw\\1");
  pass.set_secret(true);
  rig.kb._open_mobile_kb_for(&pass, nullptr, "OK");
  ASSERT_EQ(rig.page.calls.size(), 1u);
  EXPECT_EQ(rig.page.calls[0].name, "__zvOpenMobileInput");
  EXPECT_EQ(rig.page.calls[0].args, Json::array({1, "Mật khẩu \"x\"", "pw\\1", true, "OK"}));
  ui::LineEdit user;
  rig.kb._open_mobile_kb_for(&user, nullptr, "OK");
  EXPECT_EQ(rig.page.calls[1].args[0], 2);
  EXPECT_EQ(rig.page.calls[1].args[3], false);
  EXPECT_EQ(rig.kb._kb_active_req_id, 2);
  rig.kb._open_mobile_kb_for(nullptr, nullptr, "OK");  // a field that is gone: nothing
  EXPECT_EQ(rig.page.calls.size(), 2u);
  EXPECT_EQ(rig.kb._kb_req_seq, 2);
}

TEST(MobileKeyboard, OnlyTheOpenRequestsOutcomeApplies) {
  KbRig rig;
  auto first = std::make_unique<ui::LineEdit>();
  ui::LineEdit second;
  std::vector<std::string> submitted;
  rig.kb._open_mobile_kb_for(
      first.get(), [&](const std::string& t) { submitted.push_back(t); }, "OK");
  rig.kb._open_mobile_kb_for(
      &second, [&](const std::string& t) { submitted.push_back("2:" + t); }, "Go");
  // The first field's outcome arrives after the second tap: dropped, the request stays open.
  rig.outcome({{"reqId", 1}, {"submitted", true}, {"text", "late"}});
  rig.kb.poll();
  EXPECT_TRUE(rig.kb.request_open());
  EXPECT_EQ(first->text(), "");
  // Not JSON, not an object, another kind: dropped too.
  for (const char* junk : {"{oops", "[2]", "\"2\""}) {
    rig.page.results["__zvConsumeMobileInput"] = junk;
    rig.kb.poll();
    EXPECT_TRUE(rig.kb.request_open()) << junk;
  }
  rig.page.results["__zvConsumeMobileInput"] = 2;
  rig.kb.poll();
  EXPECT_TRUE(rig.kb.request_open());
  rig.outcome({{"reqId", 2}, {"submitted", true}, {"text", "Đua xe \"</script>\""}});
  rig.kb.poll();
  EXPECT_FALSE(rig.kb.request_open());
  EXPECT_EQ(second.text(), "Đua xe \"</script>\"");
  EXPECT_EQ(submitted, (std::vector<std::string>{"2:Đua xe \"</script>\""}));
  // With no request open the page is not polled at all.
  const size_t polled = rig.consumes();
  rig.kb.poll();
  EXPECT_EQ(rig.consumes(), polled);
}

TEST(MobileKeyboard, CancelledOrFieldGone) {
  KbRig rig;
  ui::LineEdit field;
  field.set_text("keep");
  bool ran = false;
  rig.kb._open_mobile_kb_for(
      &field, [&](const std::string&) { ran = true; }, "OK");
  rig.outcome({{"reqId", 1}, {"submitted", false}, {"text", "changed"}});
  rig.kb.poll();
  EXPECT_FALSE(rig.kb.request_open());
  EXPECT_EQ(field.text(), "keep");
  EXPECT_FALSE(ran);

  auto gone = std::make_unique<ui::LineEdit>();
  rig.kb._open_mobile_kb_for(
      gone.get(), [&](const std::string&) { ran = true; }, "OK");
  gone.reset();
  rig.outcome({{"reqId", 2}, {"submitted", true}, {"text", "x"}});
  rig.kb.poll();
  EXPECT_FALSE(rig.kb.request_open());
  EXPECT_FALSE(ran);
}

TEST(MobileKeyboard, NativeOpensNothing) {
  PageBridge native(nullptr);
  MobileKeyboard kb(native);
  ui::LineEdit f;
  kb._open_mobile_kb_for(&f, nullptr, "OK");
  EXPECT_FALSE(kb.request_open());
  EXPECT_EQ(kb._kb_req_seq, 0);
}

TEST(VoicePoll, CadenceAt60AndUnevenFrames) {
  VoicePollClock c;
  std::vector<int> polled_frames;
  for (int f = 1; f <= 40; ++f)
    if (c.step(1.0 / 60.0)) polled_frames.push_back(f);
  // Every 8th frame: 7 frames gather 0.1167 s, the 8th reaches 0.133 s and resets to 0.
  EXPECT_EQ(polled_frames, (std::vector<int>{8, 16, 24, 32, 40}));
  VoicePollClock d;
  EXPECT_FALSE(d.step(0.119));
  EXPECT_TRUE(d.step(0.001));  // 0.12 exactly polls
  EXPECT_DOUBLE_EQ(d._voice_poll_accum, 0.0);
  EXPECT_TRUE(d.step(0.5));  // a long frame polls once, with nothing carried over
  EXPECT_FALSE(d.step(0.05));
}

TEST(VoiceState, OnlyDeniedOrUnsupportedStopTheMic) {
  EXPECT_TRUE(voice_state_stops_mic(R"({"status":"denied"})"));
  EXPECT_TRUE(voice_state_stops_mic(R"({"status":"unsupported","x":1})"));
  for (const char* s : {"", "denied", R"({"status":"live"})", R"({"status":5})", R"(["denied"])",
                        R"("{\"status\":\"denied\"}")", "{"})
    EXPECT_FALSE(voice_state_stops_mic(s)) << s;
}

TEST(VoiceChunk, ReadFilteredAndCapped) {
  auto c =
      read_voice_chunk({{"uid", 77}, {"nickname", " Ace\xF0\x9F\x8E\xA4 "}, {"chunk", "b64data"}});
  ASSERT_TRUE(c);
  EXPECT_EQ(c->uid, 77);
  EXPECT_EQ(c->nickname, "Ace");
  EXPECT_EQ(c->chunk, "b64data");
  EXPECT_EQ(read_voice_chunk({{"chunk", "x"}})->nickname, "Racer");
  EXPECT_EQ(read_voice_chunk({{"uid", "77"}, {"chunk", "x"}})->uid, 0);
  EXPECT_FALSE(read_voice_chunk({{"uid", 1}, {"chunk", ""}}));
  EXPECT_FALSE(read_voice_chunk({{"uid", 1}, {"chunk", 5}}));
  EXPECT_FALSE(read_voice_chunk(Json("not an object")));
  EXPECT_TRUE(read_voice_chunk({{"chunk", std::string(MAX_VOICE_CHUNK_BYTES, 'a')}}));
  EXPECT_FALSE(read_voice_chunk({{"chunk", std::string(MAX_VOICE_CHUNK_BYTES + 1, 'a')}}));
}

}  // namespace
}  // namespace zv
