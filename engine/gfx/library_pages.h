// The resident pages of a shared library that the process only needs now and then (the
// driver's shader compiler between builds): found in the process's map and given back, so they
// stop counting as the client's memory. They stay in the system's file cache and come back on
// the next use as soft page faults.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zv::gfx {

struct PageRange {
  uintptr_t begin = 0, end = 0;  // [begin, end), page-aligned as the map gives them
  uint64_t resident = 0;         // bytes of it resident when read
};

// Reading a map (the text of /proc/<pid>/smaps)
// The mappings of files whose name contains `library` that hold nothing but copies of the file:
// not writable, no anonymous (copy-on-write or relocated) page, nothing dirty, swapped or locked.
// Those alone can be dropped without changing what the process reads there.
std::vector<PageRange> clean_library_ranges(std::string_view smaps, std::string_view library);
// Bytes resident in every mapping of files whose name contains `library`, clean or not.
uint64_t library_resident(std::string_view smaps, std::string_view library);
// This process's map; empty where the system offers none (the web build).
std::string read_process_map();

// Giving pages back
// Drops the resident pages of `library`'s clean mappings in this process; the bytes that were
// resident. 0 where the system offers no such map (the web build) or nothing is resident.
uint64_t release_library_pages(std::string_view library);

// Noticing that they came back
// The driver also builds on its own (a program drawn with a new blend or target format), which
// brings the library's pages back unseen: the process's resident size is read every
// PAGES_CHECK_FRAMES frames and the pages given back again once it grew by PAGES_REGROWN_BYTES
// since the last time (reading the map costs about 10 ms; the resident size, microseconds).
inline constexpr int PAGES_CHECK_FRAMES = 300;
inline constexpr uint64_t PAGES_REGROWN_BYTES = 4u << 20;
bool pages_regrown(uint64_t resident_now, uint64_t resident_after_release);
// The process's resident bytes; 0 where the system does not say.
uint64_t resident_bytes();

}  // namespace zv::gfx
