// Builds a GL program from GLSL ES 3.00 vertex and fragment sources.
#pragma once

#include <cstdint>

namespace zv::gfx {

// The linked program, or 0 (and one logged error under `tag`) when a stage fails.
uint32_t make_gl_program(const char* vs_src, const char* fs_src, const char* tag);

}  // namespace zv::gfx
