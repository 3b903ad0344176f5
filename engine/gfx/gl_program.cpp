#include "engine/gfx/detail/gl_program.h"

#include <GLES3/gl3.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "engine/gfx/gl_renderer.h"
#include "engine/gfx/library_pages.h"
#include "engine/gfx/render_rules.h"
#include "engine/util/log.h"

namespace zv::gfx {

namespace {

uint32_t programs_made = 0;           // make_gl_program calls so far
uint32_t programs_seen = 0;           // the count release_idle_shader_compiler last saw
int compiler_idle_frames = 0;         // frames since then without a new program
bool compiler_released = true;        // nothing compiled since the last release
int pages_check_frames = 0;           // frames since the resident size was last read
uint64_t resident_after_release = 0;  // bytes resident just after the library's pages went back

GLuint compile(GLenum type, const char* src, const char* tag) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    log_error(tag, "shader compile failed: %s", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

// A software driver compiles shaders with this library and touches tens of megabytes of its code
// and tables doing it; idle, those pages are given back until the next build.
void give_back_compiler_pages() {
  if (const uint64_t bytes = release_library_pages("libLLVM"))
    log_debug("gfx", "shader compiler idle: %.1f MB of its library given back", bytes / 1048576.0);
  resident_after_release = resident_bytes();
  pages_check_frames = 0;
}

}  // namespace

uint32_t make_gl_program(const char* vs_src, const char* fs_src, const char* tag) {
  ++programs_made;
  compiler_released = false;
  GLuint vs = compile(GL_VERTEX_SHADER, vs_src, tag);
  GLuint fs = compile(GL_FRAGMENT_SHADER, fs_src, tag);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return 0;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // Detached, the shader objects (their source and compiled form) are freed at once instead of
  // living as long as the program: the linked program keeps its own code.
  glDetachShader(p, vs);
  glDetachShader(p, fs);
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetProgramInfoLog(p, sizeof(log), nullptr, log);
    log_error(tag, "shader link failed: %s", log);
    glDeleteProgram(p);
    return 0;
  }
  return p;
}

void release_idle_shader_compiler() {
  const bool made = programs_made != programs_seen;
  programs_seen = programs_made;
  if (compiler_released && !made) {
    if (++pages_check_frames >= PAGES_CHECK_FRAMES) {
      pages_check_frames = 0;
      if (pages_regrown(resident_bytes(), resident_after_release)) give_back_compiler_pages();
    }
    return;
  }
  if (!target_idle(compiler_idle_frames, made)) return;
  glReleaseShaderCompiler();
  compiler_released = true;
#ifdef __GLIBC__
  malloc_trim(0);  // what the compiler and the first frames of a screen freed, back to the system
#endif
  give_back_compiler_pages();
}

}  // namespace zv::gfx
