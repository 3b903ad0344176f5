#include "engine/gfx/detail/gl_program.h"

#include <GLES3/gl3.h>

#include "engine/util/log.h"

namespace zv::gfx {

namespace {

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

}  // namespace

uint32_t make_gl_program(const char* vs_src, const char* fs_src, const char* tag) {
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

}  // namespace zv::gfx
