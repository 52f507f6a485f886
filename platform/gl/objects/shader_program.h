#pragma once
// A linked GLSL ES 3.00 program. Built once when the renderer starts; a compile or link
// failure is reported with the program's name, the stage and the driver's log, so a shader
// typo reads as a message, not a black window.

#include "platform/gl/objects/gl_api.h"

#include <optional>
#include <string>
#include <string_view>

namespace sr {

class ShaderProgram {
 public:
  // Compiles and links. On failure returns nullopt and sets `error`
  // ("shader sprite: fragment stage: 0:12: 'colr' undeclared").
  static std::optional<ShaderProgram> build(std::string_view name, const char* vertexSource,
                                            const char* fragmentSource, std::string* error);

  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;
  ShaderProgram(ShaderProgram&& o) noexcept;
  ShaderProgram& operator=(ShaderProgram&& o) noexcept;
  ~ShaderProgram();

  void use() const { glUseProgram(program_); }
  // A uniform's location; -1 when the driver optimised it away (setting it is then a no-op).
  GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

 private:
  explicit ShaderProgram(GLuint program) : program_(program) {}
  GLuint program_ = 0;
};

}  // namespace sr
