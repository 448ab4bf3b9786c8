#pragma once
#include <string_view>

#include "render_gl/gl/gl_api.hpp"

namespace kindling {

// A linked GLSL ES 1.00 program; attributes are bound to fixed slots before linking.
class GlProgram {
 public:
  GlProgram() = default;
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  // Attribute names in slot order. False (and logged) when it does not compile or link.
  bool Build(std::string_view name, const char* vertexSource, const char* fragmentSource,
             std::initializer_list<const char*> attributes);
  GLint Uniform(const char* uniformName) const { return glGetUniformLocation(_id, uniformName); }
  void Use() const { glUseProgram(_id); }
  bool Valid() const { return _id != 0; }

 private:
  GLuint _id = 0;
};

}  // namespace kindling
