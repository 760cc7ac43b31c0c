// Private to the OpenGL backend: the GLSL 3.30 sources of every pass and a helper that compiles
// and links them, reporting the driver's log. Uses GL through epoxy; never seen by game code.
#pragma once

#include <epoxy/gl.h>
#include <string>

namespace engine::gl
{

enum class Program
{
    Mesh,
    Sky,
    Text,
    Particle,
    Ui,
    Count
};

/// Compiles and links `program`; 0 with `error` set on failure.
GLuint BuildProgram(Program program, std::string& error);

} // namespace engine::gl
