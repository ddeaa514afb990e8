#pragma once

// The one place that brings in the GL ES 3 declarations; only files of the render layer include it.
#include <GLES3/gl3.h>

#include <string>

namespace airport::render {

// Compiles and links a program from GLSL ES 3.00 sources; 0 with the driver's log in `error`.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource, std::string& error);

}  // namespace airport::render
