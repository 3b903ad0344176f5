// Builds a GL program from GLSL ES 3.00 vertex and fragment sources.
#pragma once

#include <cstdint>

namespace zv::gfx {

// The linked program, or 0 (and one logged error under `tag`) when a stage fails.
uint32_t make_gl_program(const char* vs_src, const char* fs_src, const char* tag);
// Programs made so far (by every renderer of the process).
uint32_t gl_programs_made();

}  // namespace zv::gfx
