// The process's memory as the measuring tools report it (native Linux, glibc).
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstring>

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

// Resident memory of the GL driver's own files (its library and the shader compiler's), MB: the
// part of the resident size that is code and tables of the driver rather than the client's data.
inline double driver_mb() {
  FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return 0;
  char line[512];
  bool driver = false;  // the mapping being read is one of the driver's files
  double kb = 0, total = 0;
  while (std::fgets(line, sizeof line, f)) {
    const char c = line[0];
    if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')) {  // a mapping's header line
      driver = std::strstr(line, "_dri.so") || std::strstr(line, "libLLVM") ||
               std::strstr(line, "libgallium") || std::strstr(line, "libglapi");
    } else if (driver && std::sscanf(line, "Rss: %lf kB", &kb) == 1) {
      total += kb;
    }
  }
  std::fclose(f);
  return total / 1024;
}

}  // namespace zv::tools
