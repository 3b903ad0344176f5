// The process's memory as the measuring tools report it (native Linux, glibc).
#pragma once

#include <malloc.h>

#include <cstdio>
#include <string>

#include "engine/gfx/library_pages.h"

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
  const std::string map = gfx::read_process_map();
  uint64_t bytes = 0;
  for (const char* lib : {"_dri.so", "libLLVM", "libgallium", "libglapi"})
    bytes += gfx::library_resident(map, lib);
  return static_cast<double>(bytes) / (1024 * 1024);
}

}  // namespace zv::tools
