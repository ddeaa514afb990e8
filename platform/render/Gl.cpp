/*
 * Builds shader programs from source, stage by stage. BuildProgram compiles both stages, links
 * them and gathers the driver's log from whichever step failed into one message; the caller owns
 * the program it returns.
 */
#include "platform/render/Gl.h"

#include <vector>

namespace airport::render {
namespace {

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length) : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  // At least one zero byte, so an empty log still reads as a terminated string.
  std::vector<char> text(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
  program ? glGetProgramInfoLog(object, length, nullptr, text.data()) : glGetShaderInfoLog(object, length, nullptr, text.data());
  return text.data();
}

GLuint Compile(GLenum stage, const char* source, std::string& error) {
  const GLuint shader = glCreateShader(stage);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok) return shader;
  error = Log(shader, false);
  glDeleteShader(shader);
  return 0;
}

}  // namespace

GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error) {
  std::string log;
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
  // Skipped when the vertex stage failed, which keeps that stage's log as the one reported.
  const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
  GLuint program = 0;
  if (vs && fs) {
    program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
      log = Log(program, true);
      glDeleteProgram(program);
      program = 0;
    }
  }
  // A linked program keeps its attached shaders alive: deleting them here only marks them to go
  // when the program does.
  if (vs) glDeleteShader(vs);
  if (fs) glDeleteShader(fs);
  if (!program) error = std::string("the ") + name + " shader does not build: " + log;
  return program;
}

}  // namespace airport::render
