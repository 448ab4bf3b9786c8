/*
 * Turns a pair of GLSL sources into a linked program held by one id, where 0 means none. Build
 * compiles both stages, binds the attribute names to slots, links, and logs the driver's message
 * at whichever step fails. The GL context must be current for building and for destruction.
 */
#include "render_gl/gl/gl_program.hpp"

#include <string>

#include "platform/log/log.hpp"

namespace kindling {
namespace {
// Returns 0 on failure, with the shader object already deleted, so the caller only has to delete
// what is non-zero.
GLuint Compile(std::string_view name, GLenum type, const char* source) {
  GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetShaderInfoLog(shader, sizeof info, nullptr, info);
    Log::Error(std::string("shader: ") + std::string(name) + " does not compile: " + info);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}
}  // namespace

GlProgram::~GlProgram() {
  if (_id) glDeleteProgram(_id);
}

bool GlProgram::Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
                      std::initializer_list<const char*> attributes) {
  GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
  // Both stages were compiled before this test, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  _id = glCreateProgram();
  glAttachShader(_id, vs);
  glAttachShader(_id, fs);
  GLuint slot = 0;
  // Slots count up from 0 in list order and take effect only at the next link. The passes address
  // them by number: {"aPosition", "aUv", "aColor"} become 0, 1 and 2.
  for (const char* attribute : attributes) glBindAttribLocation(_id, slot++, attribute);
  glLinkProgram(_id);
  // The program keeps attached shaders alive; they go when it is deleted.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(_id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char info[1024] = {};
    glGetProgramInfoLog(_id, sizeof info, nullptr, info);
    Log::Error(std::string("shader: ") + std::string(name) + " does not link: " + info);
    glDeleteProgram(_id);
    _id = 0;
    return false;
  }
  return true;
}

}  // namespace kindling
