/*
 * Turns a pair of GLSL sources into a linked program that one ShaderProgram owns. Both stages are
 * compiled, then linked; the first step to fail ends the build with the driver's log in the error
 * text, and the GL objects made so far are deleted. Moving hands the program over and leaves 0
 * behind, which the destructor skips.
 */
#include "platform/gl/objects/shader_program.h"

#include <utility>
#include <vector>

namespace sr {
namespace {

std::string infoLog(GLuint object, bool isProgram) {
  GLint length = 0;
  if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // The reported length counts the terminating null, so 1 means an empty log.
  if (length <= 1) return "(no log from the driver)";
  std::vector<char> text(static_cast<std::size_t>(length));
  if (isProgram) glGetProgramInfoLog(object, length, nullptr, text.data());
  else glGetShaderInfoLog(object, length, nullptr, text.data());
  std::string s(text.data());
  while (!s.empty() && (s.back() == '\n' || s.back() == '\0')) s.pop_back();
  return s;
}

// Returns 0 after a failed compile, with the reason in `log`, which must not be null. On success
// the caller owns the shader.
GLuint compile(GLenum stage, const char* source, std::string* log) {
  GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    *log = infoLog(shader, false);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::build(std::string_view name, const char* vertexSource,
                                                  const char* fragmentSource, std::string* error) {
  std::string log;
  // Captures the log by reference, so the log must be filled before this is called.
  auto fail = [&](const char* stage) -> std::optional<ShaderProgram> {
    if (error) *error = "shader " + std::string(name) + ": " + stage + ": " + log;
    return std::nullopt;
  };
  GLuint vertex = compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vertex) return fail("vertex stage");
  GLuint fragment = compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fragment) {
    // The vertex shader is a bare name with no owner, so this path has to delete it.
    glDeleteShader(vertex);
    return fail("fragment stage");
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, vertex);
  glAttachShader(program, fragment);
  glLinkProgram(program);
  // Deleting an attached shader only marks it; GL frees it once the program is gone.
  glDeleteShader(vertex);  // the program keeps them while it lives
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    // The log belongs to the program, so it is copied out before the delete.
    log = infoLog(program, true);
    glDeleteProgram(program);
    return fail("link");
  }
  return ShaderProgram(program);
}

ShaderProgram::ShaderProgram(ShaderProgram&& o) noexcept : program_(std::exchange(o.program_, 0)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& o) noexcept {
  // Without this check a self-move would delete the program it is meant to keep.
  if (this != &o) {
    if (program_) glDeleteProgram(program_);
    program_ = std::exchange(o.program_, 0);
  }
  return *this;
}

ShaderProgram::~ShaderProgram() {
  if (program_) glDeleteProgram(program_);
}

}  // namespace sr
