// The race snapshot's text decoder against the document route. Every input is a payload: the
// decoder may take a text only when json_parse takes it, and what it reads from the text must
// equal what the j* readers read from the parsed document, key by key with their defaults
// (support/snapshot_doc_reader.h: key names, defaults, number classes, escapes, repeats).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/silence_log.h"
#include "race/snapshot_decode.h"
#include "support/snapshot_doc_reader.h"

using namespace zv;
using testrig::doc_snapshot;
using testrig::same_snapshot;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  zv::silence_log();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  RaceSnapshot fast, slow;
  const bool took = decode_race_snapshot(text, fast);
  const Json doc = json_parse(text);
  if (took && doc.is_discarded()) std::abort();  // took a text that is not JSON
  if (!took || !doc.is_object()) return 0;
  if (!same_snapshot(fast, doc_snapshot(doc))) std::abort();
  std::string keep;
  if (!decode_race_snapshot(doc, slow, keep)) std::abort();
  if (!same_snapshot(fast, slow)) std::abort();
  // Every record it kept is one object of the text.
  for (const RacerSnap& r : fast.racers)
    if (!json_parse(r.raw).is_object()) std::abort();
  return 0;
}
