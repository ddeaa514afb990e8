// The GLSL ES 3.00 programs of the renderer.
#include "platform/render/Shaders.h"

namespace airport::render::shaders {

// Light leaves here in two parts so that a shadow can take away the sun's share alone: vShade.x is
// the sky, 0.38 facing down to 0.62 facing up, and vShade.y the sun, at most 0.45. In the cofactor
// matrix, a quad with zero y scale still gets cross(m[2], m[0]) as its second column, so its
// upward normal survives where an inverse would divide by zero. vLight is scaled from -1..1 to
// 0..1 without dividing by w, so the sun's matrix must be a parallel projection.
const char* const kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uToSun;
// One colour for the whole shape: flat, so that the rasteriser need not blend it across a triangle.
flat out vec4 vColour;
out vec3 vLight;
out vec2 vShade;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix turns normals right even for a flat (zero-thickness) scale.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vec3 n = normalize(cofactor * aNormal);
  vColour = aColour;
  // Sky light from above keeps sides and shade readable; the sun adds the rest where it reaches.
  vShade = vec2(0.5 + 0.12 * n.y, 0.45 * max(dot(n, uToSun), 0.0));
  // Looking up the shadow a little off the surface keeps round shapes free of self-shadow specks.
  vLight = (uLightViewProjection * vec4(world.xyz + n * 0.05, 1.0)).xyz * 0.5 + 0.5;
  gl_Position = uViewProjection * world;
}
)";

// Points beyond the shadow map's edges or far plane count as sunlit; otherwise ground outside the
// covered area could go dark. Inside, p.z is compared with the stored depth, giving 1 for lit, 0
// for shaded and fractions along an edge. See-through shapes are drawn with this program too, so
// alpha passes on unchanged for blending.
const char* const kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
flat in vec4 vColour;
in vec3 vLight;
in vec2 vShade;
uniform sampler2DShadow uShadow;
out vec4 fragColour;
float Sunlit() {
  // One comparing look-up, filtered over the four nearest texels: a texel is about two pixels on
  // the screen, so edges stay soft, and a software renderer pays a quarter of what four cost.
  vec3 p = vLight;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  return texture(uShadow, p);
}
void main() {
  // Faces turned from the sun get nothing from it: no shadow to look up.
  float light = vShade.x;
  if (vShade.y > 0.0) light += vShade.y * Sunlit();
  fragColour = vec4(vColour.rgb * min(light, 1.05), vColour.a);
}
)";

// Attribute locations match the lit program's, because both draw from the same vertex arrays. Both
// must also get the same sun matrix, or the look-up would compare depths from different places.
const char* const kDepthVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uLightViewProjection;
void main() {
  gl_Position = uLightViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// Depth is written without any shader output and the framebuffer has no colour, but GL ES still
// needs a fragment shader to link the program.
const char* const kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

// Corners run from -0.5 to 0.5, so aPositionSize.w is the full width when uRight and uUp have unit
// length: at size 0.2 a corner moves 0.1 along each.
const char* const kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
flat out vec4 vColour;
void main() {
  vec3 world = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPositionSize.w;
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// Alpha fades from full at radius 0.3 to nothing at 0.5, so it is half at 0.4. The colour is not
// multiplied by the fade, since blending does that with the source alpha.
const char* const kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
flat in vec4 vColour;
out vec4 fragColour;
void main() {
  float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
  if (edge <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

// Positions are pixels from the bottom left: on a screen 400 wide, x = 100 becomes -0.5. What aUv
// measures depends on the fill: atlas coordinates for text, 0..1 across a disc or ring, and the
// offset from the centre for a rounded box.
const char* const kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aBox;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vBox;
void main() {
  vUv = aUv;
  vColour = aColour;
  vBox = aBox;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Without its first line: the renderer puts the version and the FILL it builds for in front.
const char* const kOverlayFragment = R"(
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec4 vBox;
uniform sampler2D uAtlas;
out vec4 fragColour;
float Cover(float distance) {  // distance inside the edge, in the same units as its derivatives
  float w = max(fwidth(distance), 1e-4);
  return clamp(distance / w + 0.5, 0.0, 1.0);
}
void main() {
  float alpha = 1.0;
#if FILL == 1
  alpha = Cover(texture(uAtlas, vUv).r - 0.5);
#elif FILL == 2
  alpha = Cover(0.5 - length(vUv - 0.5));
#elif FILL == 3
  float r = length(vUv - 0.5);
  alpha = Cover(0.5 - r) * Cover(r - 0.36);
#elif FILL == 4
  vec2 q = abs(vUv) - vBox.xy + vBox.z;
  alpha = Cover(vBox.z - length(max(q, 0.0)) - min(max(q.x, q.y), 0.0));
#endif
  if (alpha <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

}  // namespace airport::render::shaders
