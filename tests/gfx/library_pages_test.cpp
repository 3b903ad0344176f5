// Giving back a library's resident pages: which mappings are safe to drop, and that dropping
// them changes nothing the process reads.
#include "engine/gfx/library_pages.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zv::gfx {
namespace {

// A mapping's block as the map prints it, with the counters that decide.
std::string mapping(const char* range, const char* perms, const char* path, int rss_kb,
                    int anon_kb = 0, const char* extra = "") {
  char head[256];
  std::snprintf(head, sizeof head, "%s %s 00000000 fe:01 1234567    %s\n", range, perms, path);
  std::string s = head;
  s += "Size:              64 kB\nKernelPageSize:        4 kB\n";
  s += "Rss:            " + std::to_string(rss_kb) + " kB\n";
  s += "Pss:              10 kB\nShared_Clean:          0 kB\nShared_Dirty:          0 kB\n";
  s += "Private_Clean:         0 kB\nPrivate_Dirty:         0 kB\n";
  s += "Anonymous:      " + std::to_string(anon_kb) + " kB\n";
  s += extra;
  s += "Swap:                  0 kB\nLocked:                0 kB\nTHPeligible:    0\n";
  s += "VmFlags: rd ex mr mw me sd\n";
  return s;
}

constexpr const char* LLVM = "/usr/lib/x86_64-linux-gnu/libLLVM-15.so.1";

TEST(LibraryPages, OnlyPlainCopiesOfTheNamedFileAreTaken) {
  struct Case {
    const char* what;
    std::string block;
    bool taken;
  } cases[] = {
      {"its code, resident", mapping("7f0000000000-7f0000010000", "r-xp", LLVM, 48), true},
      {"its read-only data", mapping("7f0000010000-7f0000020000", "r--p", LLVM, 8), true},
      {"relocated data (copy-on-write pages)",
       mapping("7f0000020000-7f0000030000", "r--p", LLVM, 8, 8), false},
      {"writable data", mapping("7f0000030000-7f0000040000", "rw-p", LLVM, 8), false},
      {"nothing resident", mapping("7f0000040000-7f0000050000", "r-xp", LLVM, 0), false},
      {"dirty pages",
       mapping("7f0000050000-7f0000060000", "r-xp", LLVM, 8, 0, "Private_Dirty:         4 kB\n"),
       false},
      {"another library", mapping("7f0000060000-7f0000070000", "r-xp", "/usr/lib/libc.so.6", 8),
       false},
      {"the name in a folder only",
       mapping("7f0000070000-7f0000080000", "r-xp", "/opt/libLLVM/lib/other.so", 8), false},
      {"anonymous memory", mapping("7f0000080000-7f0000090000", "r-xp", "", 8), false},
      {"a reversed range", mapping("7f00000a0000-7f0000090000", "r-xp", LLVM, 8), false},
  };
  std::string all;
  for (const Case& c : cases) {
    const std::vector<PageRange> got = clean_library_ranges(c.block, "libLLVM");
    EXPECT_EQ(got.size(), c.taken ? 1u : 0u) << c.what;
    all += c.block;
  }
  // Read as one map, the same two are taken, with their bounds and resident bytes.
  const std::vector<PageRange> got = clean_library_ranges(all, "libLLVM");
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].begin, uintptr_t(0x7f0000000000));
  EXPECT_EQ(got[0].end, uintptr_t(0x7f0000010000));
  EXPECT_EQ(got[0].resident, 48u * 1024);
  EXPECT_EQ(got[1].resident, 8u * 1024);
  // What the library holds resident counts every mapping of its file, clean or not: 48 + 8 + 8
  // (relocated) + 8 (writable) + 8 (dirty); not the other library's, the folder's or anonymous.
  EXPECT_EQ(library_resident(all, "libLLVM"), 80u * 1024);
  EXPECT_EQ(library_resident(all, "libc.so"), 8u * 1024);
  EXPECT_EQ(library_resident(all, ""), 0u);
  // A swapped or locked page anywhere in a mapping rules it out too.
  for (const char* late : {"Swap:                  4 kB\n", "Locked:                4 kB\n"}) {
    std::string b = mapping("7f0000000000-7f0000010000", "r-xp", LLVM, 48);
    b.insert(b.find("THPeligible"), late);
    EXPECT_TRUE(clean_library_ranges(b, "libLLVM").empty()) << late;
  }
}

TEST(LibraryPages, BrokenMapsTakeNothing) {
  for (const char* text : {"", "\n\n", "garbage line\nRss: 12 kB\n", "-\n", "7f00-\n",
                           "zz-yy r-xp 0 0 0 /usr/lib/libLLVM.so\nRss: 4 kB\n",
                           "7f0000000000-7f0000010000\nRss: 4 kB\n",
                           // Whether any page is anonymous is not said: kept.
                           "7f0000000000-7f0000010000 r-xp 0 0 0 /usr/lib/libLLVM.so\nRss: 4 kB\n"})
    EXPECT_TRUE(clean_library_ranges(text, "libLLVM").empty()) << text;
  EXPECT_TRUE(
      clean_library_ranges(mapping("7f0000000000-7f0000010000", "r-xp", LLVM, 48), "").empty())
      << "an empty name matches nothing";
}

TEST(LibraryPages, GivenBackAgainOnceTheProcessGrew) {
  constexpr uint64_t MB = 1u << 20;
  struct Case {
    uint64_t now, after;
    bool due;
  } cases[] = {
      {100 * MB, 100 * MB, false}, {104 * MB - 1, 100 * MB, false},
      {104 * MB, 100 * MB, true},  {90 * MB, 100 * MB, false},  // smaller than after the release
      {500 * MB, 0, false},  // never given back (or no figure): nothing to redo
  };
  for (const Case& c : cases)
    EXPECT_EQ(pages_regrown(c.now, c.after), c.due) << c.now << " after " << c.after;
}

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// A file mapped read-only as a library's code is: its pages are resident after reading, given
// back by the release, and read the same afterwards.
TEST(LibraryPages, DroppedPagesReadTheSameAfterwards) {
  char path[] = "/tmp/zv_pages_XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const size_t size = 64 * 4096;
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(i * 7 + i / 4096);
  ASSERT_EQ(write(fd, bytes.data(), size), ssize_t(size));
  ASSERT_EQ(fsync(fd), 0);  // written back: the cached pages are clean copies of the file
  void* at = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  close(fd);
  ASSERT_NE(at, MAP_FAILED);
  const uint64_t untouched = resident_bytes();
  EXPECT_EQ(std::memcmp(at, bytes.data(), size), 0);  // every page resident now
  EXPECT_GE(resident_bytes(), untouched + size) << "the process's resident size counts them";
  const std::string name = std::strrchr(path, '/') + 1;
  EXPECT_GE(release_library_pages(name), uint64_t(size));
  EXPECT_EQ(release_library_pages(name), 0u) << "nothing resident is left to give";
  EXPECT_EQ(std::memcmp(at, bytes.data(), size), 0) << "read again from the file";
  munmap(at, size);
  unlink(path);
}
#endif

}  // namespace
}  // namespace zv::gfx
