/*
 * Holds the GLSL sources for the mesh, sky, text, particle and interface passes, and turns a
 * chosen pair into a linked program. BuildProgram picks the vertex and fragment source, compiles
 * each through Compile and links them. Failures come back as 0 with the driver's log in the
 * caller's error string. Attribute locations are fixed in the sources, so they must agree with the
 * vertex layouts set up by the backend, and uniform names must agree with those it looks up.
 */
#include "detail/GlShaders.h"

#include <vector>

namespace engine::gl
{

namespace
{
// The model matrix arrives as four instance columns. Normals are divided by the squared length of
// each axis and then multiplied by the model: a scale of 2 in x gives 2 / 4 = 1/2, as the inverse
// transpose would. The 1e-8 floor avoids dividing by zero on a flattened axis. Shader 2 adds waves
// to world y; dx and dz are the slopes of that same sum, so a changed wave term needs its
// derivative changed too. uTiling holds scale in xy and offset in zw.
constexpr const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 iM0;
layout(location = 5) in vec4 iM1;
layout(location = 6) in vec4 iM2;
layout(location = 7) in vec4 iM3;
layout(location = 8) in vec4 iColor;
uniform mat4 uViewProj;
uniform int uShader;
uniform float uTime;
uniform vec4 uTiling;
uniform vec4 uWave; // amplitude, length scale, speed, 0
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
    mat4 model = mat4(iM0, iM1, iM2, iM3);
    vec4 world = model * vec4(aPos, 1.0);
    // Exact for rotation and non-uniform scale without shear.
    vec3 inv = vec3(1.0 / max(dot(iM0.xyz, iM0.xyz), 1e-8), 1.0 / max(dot(iM1.xyz, iM1.xyz), 1e-8),
                    1.0 / max(dot(iM2.xyz, iM2.xyz), 1e-8));
    vec3 n = normalize(mat3(model) * (aNormal * inv));
    if (uShader == 2) {
        float a = uWave.x, k = uWave.y, s = uWave.z;
        float p1 = world.x * 0.35 * k + uTime * 1.3 * s;
        float p2 = world.z * 0.50 * k - uTime * 1.1 * s;
        float p3 = (world.x + world.z) * 0.9 * k + uTime * 2.0 * s;
        world.y += a * (sin(p1) * 0.55 + sin(p2) * 0.45 + sin(p3) * 0.2);
        float dx = a * (cos(p1) * 0.55 * 0.35 * k + cos(p3) * 0.2 * 0.9 * k);
        float dz = a * (cos(p2) * 0.45 * 0.50 * k + cos(p3) * 0.2 * 0.9 * k);
        n = normalize(vec3(-dx, 1.0, -dz));
    }
    vWorld = world.xyz;
    vNormal = n;
    vUv = aUv * uTiling.xy + uTiling.zw;
    vColor = aColor * iColor;
    gl_Position = uViewProj * world;
}
)";

// uShader selects the shading: 1 is unlit, 2 is water, 3 has a narrow step between shade and
// light, and other values get wrapped diffuse. Wrapping keeps light past the edge: ndl 0 gives
// 0.35 / 1.35, about 0.26, and darkness starts at -0.35. Normals clearly facing away are flipped,
// except on water. Fog is linear: with start 10 and end 50, a distance of 30 mixes in half the fog
// color. The 1e-3 floor covers equal start and end, and alpha is left unfogged.
constexpr const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform int uShader;
uniform float uTime;
uniform vec3 uLightDir;   // direction the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientGround;
uniform vec3 uCameraPos;
uniform sampler2D uTex;
uniform int uHasTex;
uniform vec4 uDeepColor;
uniform float uGloss;
uniform vec4 uFog;        // start, end, enabled, 0
uniform vec3 uFogColor;
out vec4 oColor;
void main() {
    vec4 base = vColor;
    if (uHasTex == 1) base *= texture(uTex, vUv);
    vec3 N = normalize(vNormal);
    vec3 V = normalize(uCameraPos - vWorld);
    if (dot(N, V) < -0.2 && uShader != 2) N = -N; // back faces of open meshes
    vec3 L = normalize(-uLightDir);
    vec3 H = normalize(L + V);
    vec3 ambient = mix(uAmbientGround, uAmbientSky, clamp(N.y * 0.5 + 0.5, 0.0, 1.0));
    vec3 col;
    if (uShader == 1) {
        col = base.rgb;
    } else if (uShader == 2) {
        float facing = clamp(dot(N, V), 0.0, 1.0);
        float fres = pow(1.0 - facing, 4.0);
        float dist = length(uCameraPos - vWorld);
        float deep = clamp(dist / 90.0, 0.0, 1.0);
        col = mix(base.rgb, uDeepColor.rgb, clamp(deep * 0.75 + fres * 0.35, 0.0, 1.0));
        float spec = pow(max(dot(N, H), 0.0), 90.0);
        // Glints where three slow ripples line up: sparse and irregular, never a grid.
        vec2 q = vWorld.xz;
        float r1 = sin(dot(q, vec2(1.37, 0.41)) + uTime * 1.3);
        float r2 = sin(dot(q, vec2(-0.53, 1.61)) - uTime * 1.7);
        float r3 = sin(dot(q, vec2(0.97, -1.13)) * 1.3 + uTime * 0.9);
        float glint = smoothstep(2.55, 2.9, r1 + r2 + r3) * (1.0 - deep);
        // Soft bands of lighter water.
        col = mix(col, base.rgb * 1.12, 0.12 * (0.5 + 0.5 * sin(dot(q, vec2(0.21, 0.13)) + uTime * 0.4)));
        col += uLightColor * spec * 0.55 + vec3(glint * 0.18);
        col = mix(col, uAmbientSky, fres * 0.25);
    } else {
        float ndl = dot(N, L);
        float diff;
        if (uShader == 3) diff = mix(0.35, 1.0, smoothstep(-0.05, 0.1, ndl));
        else diff = clamp((ndl + 0.35) / 1.35, 0.0, 1.0);
        float spec = pow(max(dot(N, H), 0.0), 24.0) * 0.22 * uGloss;
        float rim = pow(1.0 - clamp(dot(N, V), 0.0, 1.0), 3.0) * 0.22;
        col = base.rgb * (ambient * 0.62 + uLightColor * diff * 0.62) + uLightColor * spec + rim * uAmbientSky * base.rgb;
    }
    if (uFog.z > 0.5) {
        float f = clamp((length(uCameraPos - vWorld) - uFog.x) / max(uFog.y - uFog.x, 1e-3), 0.0, 1.0);
        col = mix(col, uFogColor, f);
    }
    oColor = vec4(col, base.a);
}
)";

// Needs no vertex buffer. Vertex ids 0, 1 and 2 give p = (0,0), (2,0) and (0,2), which become clip
// positions (-1,-1), (3,-1) and (-1,3): one triangle that covers the whole screen. On screen vUv
// runs from 0 to 1, and z = 1 puts the sky on the far plane.
constexpr const char* kSkyVs = R"(#version 330 core
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    vUv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

// Blends from horizon color at the bottom of the picture to top color at its upper edge, by screen
// height and not view direction. The added glow fades upwards and halves towards the left and
// right edges.
constexpr const char* kSkyFs = R"(#version 330 core
in vec2 vUv;
uniform vec3 uTop;
uniform vec3 uHorizon;
out vec4 oColor;
void main() {
    float t = smoothstep(0.0, 1.0, vUv.y);
    vec3 c = mix(uHorizon, uTop, t);
    // A soft glow low in the sky.
    c += vec3(0.05, 0.04, 0.02) * (1.0 - t) * (1.0 - abs(vUv.x - 0.5));
    oColor = vec4(c, 1.0);
}
)";

// Positions are already in world space because DrawText applies the label's matrix. The threshold
// is a vertex attribute, not a uniform, so outline and fill can share a draw call.
constexpr const char* kTextVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aThreshold;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
out float vThreshold;
void main() {
    vUv = aUv;
    vColor = aColor;
    vThreshold = aThreshold;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// fwidth measures how fast the field changes per screen pixel, so the soft edge stays about
// equally wide at any text size. The 1e-4 floor keeps the two smoothstep edges apart, since equal
// edges are undefined. Discarded fragments write neither color nor depth.
constexpr const char* kTextFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in float vThreshold;
uniform sampler2D uAtlas;
out vec4 oColor;
void main() {
    float d = texture(uAtlas, vUv / vec2(textureSize(uAtlas, 0))).r;
    float w = max(fwidth(d) * 0.75, 1e-4);
    float a = smoothstep(vThreshold - w, vThreshold + w, d);
    if (a * vColor.a < 0.004) discard;
    oColor = vec4(vColor.rgb, vColor.a * a);
}
)";

// All six vertices of a quad carry the same sprite value in aUv.z, so interpolation leaves it
// unchanged.
constexpr const char* kParticleVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUv; // corner -1..1, sprite kind
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

constexpr const char* kParticleFs = R"(#version 330 core
in vec3 vUv;
in vec4 vColor;
out vec4 oColor;
void main() {
    float r = length(vUv.xy);
    float a;
    if (vUv.z < 0.5) a = pow(clamp(1.0 - r, 0.0, 1.0), 1.5);
    else if (vUv.z < 1.5) a = 1.0 - smoothstep(0.85, 1.0, r);
    else a = 1.0;
    a *= vColor.a;
    if (a < 0.004) discard;
    oColor = vec4(vColor.rgb, a);
}
)";

// Maps canvas units to clip space with (0, 0) at the bottom left and uCanvasSize at the top right.
constexpr const char* kUiVs = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aParams;
uniform vec2 uCanvasSize;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vParams = aParams;
    gl_Position = vec4(aPos / uCanvasSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

// vParams.x above 0.5 means a glyph, with y as its threshold, and above 2.5 a glow. Otherwise yz
// is a box's half size and w its corner radius; radius 0 skips the mask. RoundBox is negative
// inside and 0 on the edge: for half size (50, 20) and radius 10, the point (50, 0) gives q = (10,
// -10) and 10 + 0 - 10 = 0, while the corner (50, 20) gives about 4.1 and is cut away.
constexpr const char* kUiFs = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vParams;
uniform sampler2D uTex;
out vec4 oColor;
float RoundBox(vec2 p, vec2 halfSize, float r) {
    vec2 q = abs(p) - halfSize + vec2(r);
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - r;
}
void main() {
    if (vParams.x > 0.5) {
        float d = texture(uTex, vUv / vec2(textureSize(uTex, 0))).r; // glyph uvs are atlas pixels
        float w = max(fwidth(d) * 0.75, 1e-4);
        float a = vParams.x > 2.5 ? pow(smoothstep(vParams.y, 0.5, d), 2.0) // glow: soft, fading outwards
                                  : smoothstep(vParams.y - w, vParams.y + w, d);
        if (a * vColor.a < 0.004) discard;
        oColor = vec4(vColor.rgb, vColor.a * a);
        return;
    }
    vec4 c = vColor * texture(uTex, vUv);
    if (vParams.w > 0.0) {
        float d = RoundBox(vLocal, vParams.yz, vParams.w);
        float aa = max(fwidth(d), 1e-3);
        c.a *= 1.0 - smoothstep(-aa, aa, d);
    }
    if (c.a < 0.002) discard;
    oColor = c;
}
)";

// Returns a shader the caller must delete, or 0 with the reason in error. On success error is left
// as it was.
GLuint Compile(GLenum type, const char* src, std::string& error)
{
    GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed char is allocated, so log.data() is a terminated string even when
        // the driver reports no log.
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, len, nullptr, log.data());
        error = std::string("shader compile failed: ") + log.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
} // namespace

// The caller owns the returned program. A result of 0 means failure, with error filled in by the
// compile or link step; Program::Count also returns 0 but leaves error untouched.
GLuint BuildProgram(Program program, std::string& error)
{
    const char* vs = nullptr;
    const char* fs = nullptr;
    switch (program)
    {
    case Program::Mesh:
        vs = kMeshVs;
        fs = kMeshFs;
        break;
    case Program::Sky:
        vs = kSkyVs;
        fs = kSkyFs;
        break;
    case Program::Text:
        vs = kTextVs;
        fs = kTextFs;
        break;
    case Program::Particle:
        vs = kParticleVs;
        fs = kParticleFs;
        break;
    case Program::Ui:
        vs = kUiVs;
        fs = kUiFs;
        break;
    case Program::Count: return 0;
    }
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v)
    {
        return 0;
    }
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f)
    {
        // The vertex shader has already compiled by now, so it must be freed on this path as well.
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Deleting an attached shader only marks it; GL frees it together with the program. Doing so
    // before the link check covers both outcomes.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    // Two shaders that compile separately can still fail here, for example when a fragment input
    // does not match the vertex output of the same name.
    if (!ok)
    {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, len, nullptr, log.data());
        error = std::string("shader link failed: ") + log.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

} // namespace engine::gl
