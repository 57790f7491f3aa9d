#pragma once

#include <string>

namespace render {

/// A linked GLSL ES 3.00 program. Throws RenderError with the first line of the compiler's log.
class ShaderProgram {
 public:
  ShaderProgram(const char* name, const char* vertexSource, const char* fragmentSource);
  ~ShaderProgram();
  ShaderProgram(const ShaderProgram&) = delete;
  ShaderProgram& operator=(const ShaderProgram&) = delete;

  void use() const;
  /// The location of a uniform; throws RenderError when the program has no such active uniform.
  [[nodiscard]] int uniform(const char* uniformName) const;
  [[nodiscard]] unsigned id() const noexcept { return program_; }

 private:
  std::string name_;
  unsigned program_ = 0;
};

}  // namespace render
