/*
 * Compiles a vertex and a fragment source, links them, and turns a failure into a RenderError
 * carrying one line of the GL log. The constructor runs compile() for each stage and then links,
 * so a constructed object holds a linked program for use() and uniform(). A constructor that
 * throws never reaches the destructor, so its failing paths delete their GL objects themselves.
 */
#include "render/ShaderProgram.h"

#include <vector>

#include "render/GlApi.h"
#include "render/RenderError.h"

namespace render {
namespace {

// Trailing breaks and NULs are stripped before the search, so "bad\n\n" gives "bad"; an empty log
// stays empty.
std::string firstLine(std::string log) {
  while (!log.empty() && (log.back() == '\n' || log.back() == '\r' || log.back() == '\0')) log.pop_back();
  const auto newline = log.find('\n');
  return newline == std::string::npos ? log : log.substr(0, newline);
}

GLuint compile(const std::string& name, GLenum type, const char* source) {
  const GLuint shader = glCreateShader(type);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // One zeroed byte is the minimum, so a reported length of 0 still yields a terminated, empty
    // string.
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    throw RenderError("shader '" + name + "' (" + (type == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                      ") does not compile: " + firstLine(log.data()));
  }
  return shader;
}

}  // namespace

ShaderProgram::ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource)
    : name_(name) {
  const GLuint vs = compile(name_, GL_VERTEX_SHADER, vertexSource);
  GLuint fs = 0;
  try {
    fs = compile(name_, GL_FRAGMENT_SHADER, fragmentSource);
  } catch (...) {
    glDeleteShader(vs);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vs);
  glAttachShader(program_, fs);
  glLinkProgram(program_);
  // An attached shader is only flagged for deletion here; GL frees it once the program goes.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = GL_FALSE;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    GLint length = 0;
    glGetProgramiv(program_, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 1 ? length : 1), '\0');
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program_);
    program_ = 0;
    throw RenderError("shader '" + name_ + "' does not link: " + firstLine(log.data()));
  }
}

ShaderProgram::~ShaderProgram() {
  if (program_ != 0) glDeleteProgram(program_);
}

void ShaderProgram::use() const {
  glUseProgram(program_);
}

int ShaderProgram::uniform(const char* uniformName) const {
  const GLint location = glGetUniformLocation(program_, uniformName);
  // GL also answers -1 for a declared uniform that was dropped as unused.
  if (location < 0) throw RenderError("shader '" + name_ + "' has no uniform '" + uniformName + "'");
  return location;
}

}  // namespace render
