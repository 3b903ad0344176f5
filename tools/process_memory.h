// The process's memory as the measuring tools report it (native Linux, glibc).
#pragma once

#include <malloc.h>

#include <cstdio>

namespace zv::tools {

// Resident memory of the process (VmRSS), MB; 0 when /proc cannot be read.
inline double rss_mb() {
  FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  while (std::fgets(line, sizeof line, f))
    if (std::sscanf(line, "VmRSS: %lf kB", &kb) == 1) break;
  std::fclose(f);
  return kb / 1024;
}

// Bytes the allocator has handed out (the GL driver's CPU-side buffers included), MB.
inline double heap_mb() {
  const struct mallinfo2 mi = mallinfo2();
  return static_cast<double>(mi.uordblks + mi.hblkhd) / (1024 * 1024);
}

}  // namespace zv::tools
