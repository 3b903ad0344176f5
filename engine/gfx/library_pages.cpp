#include "engine/gfx/library_pages.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#include <unistd.h>
#define ZV_HAS_PROC_MAPS 1
#endif

namespace zv::gfx {

namespace {

// One mapping as the map describes it: its header line and the counters under it.
struct Mapping {
  uintptr_t begin = 0, end = 0;
  bool writable = true;
  bool named = false;  // the file's name contains the library's
  uint64_t rss_kb = 0;
  bool unclean = false;    // some counter says a page is not a plain copy of the file
  bool anon_read = false;  // the map said how much of it is anonymous (older systems may not)
};

bool parse_header(std::string_view line, std::string_view library, Mapping& m) {
  // "7f0b3d000000-7f0b3e000000 r-xp 00000000 fe:01 123456    /usr/lib/.../libLLVM-15.so.1"
  const size_t dash = line.find('-'), sp = line.find(' ');
  if (dash == std::string_view::npos || sp == std::string_view::npos || dash > sp) return false;
  const std::string lo(line.substr(0, dash)), hi(line.substr(dash + 1, sp - dash - 1));
  char* e1 = nullptr;
  char* e2 = nullptr;
  const unsigned long long b = std::strtoull(lo.c_str(), &e1, 16);
  const unsigned long long e = std::strtoull(hi.c_str(), &e2, 16);
  if (lo.empty() || hi.empty() || *e1 || *e2 || e <= b) return false;
  const std::string_view perms = line.substr(sp + 1, 4);
  if (perms.size() < 4) return false;
  m = Mapping{};
  m.begin = uintptr_t(b);
  m.end = uintptr_t(e);
  m.writable = perms[1] == 'w';
  // The path is the last field; a name containing the library's, not just any text after it.
  const size_t slash = line.rfind('/');
  m.named = slash != std::string_view::npos &&
            line.substr(slash + 1).find(library) != std::string_view::npos;
  return true;
}

// "Anonymous:      12 kB" -> true with the number, for a counter line.
bool counter(std::string_view line, std::string_view key, uint64_t& kb) {
  if (line.size() <= key.size() || line.substr(0, key.size()) != key || line[key.size()] != ':')
    return false;
  kb = std::strtoull(std::string(line.substr(key.size() + 1)).c_str(), nullptr, 10);
  return true;
}

// Calls done(m) for each mapping of the map, its counters read; only the mappings whose file's
// name contains `library` are marked named.
template <typename Done>
void walk_map(std::string_view smaps, std::string_view library, Done done) {
  Mapping m;
  bool open = false;  // a mapping's counters are being read
  size_t at = 0;
  while (at < smaps.size()) {
    size_t nl = smaps.find('\n', at);
    if (nl == std::string_view::npos) nl = smaps.size();
    const std::string_view line = smaps.substr(at, nl - at);
    at = nl + 1;
    // A header starts with the range's lower-case hex digits; a counter with a capitalised key.
    if (!line.empty() &&
        ((line[0] >= '0' && line[0] <= '9') || (line[0] >= 'a' && line[0] <= 'f'))) {
      if (open) done(m);
      open = parse_header(line, library, m);
      continue;
    }
    if (!open) continue;
    uint64_t kb = 0;
    if (counter(line, "Rss", kb)) {
      m.rss_kb = kb;
    } else if (counter(line, "Anonymous", kb)) {
      m.anon_read = true;
      if (kb) m.unclean = true;
    } else if (counter(line, "Private_Dirty", kb) || counter(line, "Shared_Dirty", kb) ||
               counter(line, "Swap", kb) || counter(line, "Locked", kb)) {
      if (kb) m.unclean = true;
    }
  }
  if (open) done(m);
}

}  // namespace

std::vector<PageRange> clean_library_ranges(std::string_view smaps, std::string_view library) {
  std::vector<PageRange> out;
  if (library.empty()) return out;
  walk_map(smaps, library, [&](const Mapping& m) {
    if (m.named && !m.writable && !m.unclean && m.anon_read && m.rss_kb > 0)
      out.push_back({m.begin, m.end, m.rss_kb * 1024});
  });
  return out;
}

uint64_t library_resident(std::string_view smaps, std::string_view library) {
  uint64_t kb = 0;
  if (!library.empty())
    walk_map(smaps, library, [&](const Mapping& m) {
      if (m.named) kb += m.rss_kb;
    });
  return kb * 1024;
}

std::string read_process_map() {
  std::string text;
#ifdef ZV_HAS_PROC_MAPS
  if (FILE* f = std::fopen("/proc/self/smaps", "r")) {
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
  }
#endif
  return text;
}

uint64_t release_library_pages(std::string_view library) {
#ifdef ZV_HAS_PROC_MAPS
  uint64_t bytes = 0;
  for (const PageRange& r : clean_library_ranges(read_process_map(), library))
    if (madvise(reinterpret_cast<void*>(r.begin), r.end - r.begin, MADV_DONTNEED) == 0)
      bytes += r.resident;
  return bytes;
#else
  (void)library;
  return 0;
#endif
}

bool pages_regrown(uint64_t resident_now, uint64_t resident_after_release) {
  return resident_after_release > 0 && resident_now >= resident_after_release + PAGES_REGROWN_BYTES;
}

uint64_t resident_bytes() {
#ifdef ZV_HAS_PROC_MAPS
  unsigned long long size = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return 0;
  const int n = std::fscanf(f, "%llu %llu", &size, &resident);
  std::fclose(f);
  const long page = sysconf(_SC_PAGESIZE);
  return n == 2 && page > 0 ? uint64_t(resident) * uint64_t(page) : 0;
#else
  return 0;
#endif
}

}  // namespace zv::gfx
