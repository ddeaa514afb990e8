#include "platform/render/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cmath>
#include <cstddef>

#include "platform/camera/Camera.h"
#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/Meshes.h"

namespace airport::render {
namespace {

// The sun: high and a little behind the usual camera, so that shadows fall up the screen and to
// the right, where they read without hiding what casts them.
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));
constexpr int kShadowSize = 2048;
constexpr float kShadowReach = 26.0f;  // metres around the point the camera looks at
const glm::vec4 kBackground{0.24f, 0.27f, 0.31f, 1.0f};  // the apron around the building

const char* kLitVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColour;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vNormal;
out vec4 vColour;
out vec4 vLight;
void main() {
  mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix turns normals right even for a flat (zero-thickness) scale.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = cofactor * aNormal;
  vColour = aColour;
  // Looking up the shadow a little off the surface keeps round shapes free of self-shadow specks.
  vLight = uLightViewProjection * vec4(world.xyz + normalize(vNormal) * 0.05, 1.0);
  gl_Position = uViewProjection * world;
}
)";

const char* kLitFragment = R"(#version 300 es
precision highp float;
precision highp sampler2DShadow;
in vec3 vNormal;
in vec4 vColour;
in vec4 vLight;
uniform vec3 uToSun;
uniform sampler2DShadow uShadow;
uniform float uTexel;
out vec4 fragColour;
float Sunlit() {
  vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float sum = 0.0;
  sum += texture(uShadow, p + vec3(-uTexel, -uTexel, 0.0));
  sum += texture(uShadow, p + vec3( uTexel, -uTexel, 0.0));
  sum += texture(uShadow, p + vec3(-uTexel,  uTexel, 0.0));
  sum += texture(uShadow, p + vec3( uTexel,  uTexel, 0.0));
  return sum * 0.25;
}
void main() {
  vec3 n = normalize(vNormal);
  float direct = max(dot(n, uToSun), 0.0) * Sunlit();
  // Sky light from above keeps sides and shade readable; the sun adds the rest.
  float sky = 0.5 + 0.12 * n.y;
  fragColour = vec4(vColour.rgb * min(sky + 0.45 * direct, 1.05), vColour.a);
}
)";

const char* kDepthVertex = R"(#version 300 es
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

const char* kDepthFragment = R"(#version 300 es
precision mediump float;
void main() {}
)";

const char* kParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aPositionSize;
layout(location = 2) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
void main() {
  vec3 world = aPositionSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * aPositionSize.w;
  vCorner = aCorner;
  vColour = aColour;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vCorner;
in vec4 vColour;
out vec4 fragColour;
void main() {
  float edge = 1.0 - smoothstep(0.3, 0.5, length(vCorner));
  if (edge <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * edge);
}
)";

const char* kOverlayVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in float aFill;
layout(location = 4) in vec4 aBox;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vBox;
flat out int vFill;
void main() {
  vUv = aUv;
  vColour = aColour;
  vBox = aBox;
  vFill = int(aFill + 0.5);
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kOverlayFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColour;
in vec4 vBox;
flat in int vFill;
uniform sampler2D uAtlas;
out vec4 fragColour;
float Cover(float distance) {  // distance inside the edge, in the same units as its derivatives
  float w = max(fwidth(distance), 1e-4);
  return clamp(distance / w + 0.5, 0.0, 1.0);
}
void main() {
  float alpha = 1.0;
  if (vFill == 1) {
    alpha = Cover(texture(uAtlas, vUv).r - 0.5);
  } else if (vFill == 2) {
    alpha = Cover(0.5 - length(vUv - 0.5));
  } else if (vFill == 3) {
    float r = length(vUv - 0.5);
    alpha = Cover(0.5 - r) * Cover(r - 0.36);
  } else if (vFill == 4) {
    vec2 q = abs(vUv) - vBox.xy + vBox.z;
    alpha = Cover(vBox.z - length(max(q, 0.0)) - min(max(q.x, q.y), 0.0));
  }
  if (alpha <= 0.0) discard;
  fragColour = vec4(vColour.rgb, vColour.a * alpha);
}
)";

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

}  // namespace

struct Renderer::Gpu {
  GLuint lit = 0, depth = 0, particles = 0, overlay = 0;
  GLint litViewProjection = -1, litLightViewProjection = -1, litToSun = -1, litShadow = -1, litTexel = -1;
  GLint depthLightViewProjection = -1;
  GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;
  GLint overlayScreen = -1, overlayAtlas = -1;

  GpuMesh meshes[kMeshCount];
  GLuint instances = 0;  // per-instance model matrix and colour, refilled each draw call
  GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
  GLuint overlayVao = 0, overlayVertices = 0;
  GLuint atlas = 0;
  GLuint shadowFramebuffer = 0, shadowMap = 0;

  ~Gpu() {
    for (GpuMesh& m : meshes) {
      glDeleteVertexArrays(1, &m.vao);
      glDeleteBuffers(1, &m.vertices);
      glDeleteBuffers(1, &m.indices);
    }
    const GLuint buffers[] = {instances, particleCorners, particleInstances, overlayVertices};
    glDeleteBuffers(4, buffers);
    const GLuint arrays[] = {particleVao, overlayVao};
    glDeleteVertexArrays(2, arrays);
    const GLuint textures[] = {atlas, shadowMap};
    glDeleteTextures(2, textures);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    for (GLuint p : {lit, depth, particles, overlay}) glDeleteProgram(p);
  }

  // Points the instance attributes (2..6) of the bound vertex array at `first` onwards.
  void BindInstances(std::size_t first) const {
    glBindBuffer(GL_ARRAY_BUFFER, instances);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const std::size_t base = first * sizeof(Instance);
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(2 + column, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<const void*>(base + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    glVertexAttribPointer(6, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(base + offsetof(Instance, colour)));
  }
};

namespace {

GpuMesh Upload(const MeshData& data, GLuint instanceBuffer) {
  GpuMesh m;
  glGenVertexArrays(1, &m.vao);
  glBindVertexArray(m.vao);
  glGenBuffers(1, &m.vertices);
  glBindBuffer(GL_ARRAY_BUFFER, m.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(float)), data.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<const void*>(3 * sizeof(float)));
  glGenBuffers(1, &m.indices);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint16_t)),
               data.indices.data(), GL_STATIC_DRAW);
  m.indexCount = static_cast<GLsizei>(data.indices.size());
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
  for (GLuint a = 2; a <= 6; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  return m;
}

}  // namespace

RenderView MakeRenderView(const glm::vec3& position, const glm::quat& rotation, const glm::mat4& projection, int width,
                          int height) {
  RenderView v;
  v.position = position;
  v.forward = rotation * glm::vec3(0, 0, 1);
  v.right = rotation * glm::vec3(1, 0, 0);
  v.up = rotation * glm::vec3(0, 1, 0);
  // Rows: GL's x is the camera's right, y its up, z its back (GL looks down -z).
  glm::mat4 view(1.0f);
  for (int c = 0; c < 3; ++c) {
    view[c][0] = v.right[c];
    view[c][1] = v.up[c];
    view[c][2] = -v.forward[c];
  }
  view[3] = glm::vec4(-glm::dot(v.right, position), -glm::dot(v.up, position), glm::dot(v.forward, position), 1.0f);
  v.view = view;
  v.projection = projection;
  v.width = width;
  v.height = height;
  return v;
}

RenderView MakeRenderView(const Camera& camera, int width, int height) {
  const float aspect = static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1);
  const glm::mat4 projection =
      glm::perspective(glm::radians(camera.fieldOfView), aspect, camera.nearClipPlane, camera.farClipPlane);
  return MakeRenderView(camera.Position(), camera.Rotation(), projection, width, height);
}

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& fontPath, std::string& error) {
  if (!font_.Load(fontPath, error)) return false;
  auto gpu = std::make_unique<Gpu>();
  Gpu& g = *gpu;
  if (!(g.lit = BuildProgram("lit", kLitVertex, kLitFragment, error))) return false;
  if (!(g.depth = BuildProgram("shadow", kDepthVertex, kDepthFragment, error))) return false;
  if (!(g.particles = BuildProgram("particle", kParticleVertex, kParticleFragment, error))) return false;
  if (!(g.overlay = BuildProgram("overlay", kOverlayVertex, kOverlayFragment, error))) return false;
  g.litViewProjection = glGetUniformLocation(g.lit, "uViewProjection");
  g.litLightViewProjection = glGetUniformLocation(g.lit, "uLightViewProjection");
  g.litToSun = glGetUniformLocation(g.lit, "uToSun");
  g.litShadow = glGetUniformLocation(g.lit, "uShadow");
  g.litTexel = glGetUniformLocation(g.lit, "uTexel");
  g.depthLightViewProjection = glGetUniformLocation(g.depth, "uLightViewProjection");
  g.particleViewProjection = glGetUniformLocation(g.particles, "uViewProjection");
  g.particleRight = glGetUniformLocation(g.particles, "uRight");
  g.particleUp = glGetUniformLocation(g.particles, "uUp");
  g.overlayScreen = glGetUniformLocation(g.overlay, "uScreen");
  g.overlayAtlas = glGetUniformLocation(g.overlay, "uAtlas");

  glGenBuffers(1, &g.instances);
  g.meshes[static_cast<int>(Mesh::Box)] = Upload(BuildBox(), g.instances);
  g.meshes[static_cast<int>(Mesh::Cylinder)] = Upload(BuildCylinder(20), g.instances);
  g.meshes[static_cast<int>(Mesh::Sphere)] = Upload(BuildSphere(10, 20), g.instances);
  g.meshes[static_cast<int>(Mesh::Quad)] = Upload(BuildQuad(), g.instances);

  // Particles: one quad of corners, drawn once per particle.
  glGenVertexArrays(1, &g.particleVao);
  glBindVertexArray(g.particleVao);
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  glGenBuffers(1, &g.particleCorners);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleCorners);
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
  glGenBuffers(1, &g.particleInstances);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
  const auto particleStride = static_cast<GLsizei>(sizeof(ParticleInstance));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, particleStride, nullptr);
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, particleStride,
                        reinterpret_cast<const void*>(offsetof(ParticleInstance, colour)));
  glVertexAttribDivisor(2, 1);

  // The overlay: plain triangles.
  glGenVertexArrays(1, &g.overlayVao);
  glBindVertexArray(g.overlayVao);
  glGenBuffers(1, &g.overlayVertices);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVertices);
  const auto overlayStride = static_cast<GLsizei>(sizeof(OverlayVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, colour)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, fill)));
  glEnableVertexAttribArray(4);
  glVertexAttribPointer(4, 4, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, box)));
  glBindVertexArray(0);

  glGenTextures(1, &g.atlas);
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font_.AtlasWidth(), font_.AtlasHeight(), 0, GL_RED, GL_UNSIGNED_BYTE,
               font_.Atlas().data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  glGenTextures(1, &g.shadowMap);
  glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &g.shadowFramebuffer);
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, g.shadowMap, 0);
  const GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  if (!complete) {
    error = "the driver cannot draw the shadow map";
    return false;
  }
  if (glGetError() != GL_NO_ERROR) {
    error = "the driver refused to set up drawing";
    return false;
  }
  gpu_ = std::move(gpu);
  return true;
}

namespace {

// An orthographic view from the sun over the ground around the point the camera looks at, moved
// in whole shadow texels so that edges do not crawl as the camera follows the player.
glm::mat4 SunViewProjection(const RenderView& view) {
  glm::vec3 focus = view.position;
  if (view.forward.y < -0.05f) focus += view.forward * (-view.position.y / view.forward.y);
  const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), -kToSun, glm::vec3(0, 0, 1));
  glm::vec4 centre = sunView * glm::vec4(focus, 1.0f);
  const float texel = 2.0f * kShadowReach / static_cast<float>(kShadowSize);
  centre.x = std::floor(centre.x / texel) * texel;
  centre.y = std::floor(centre.y / texel) * texel;
  const glm::mat4 projection = glm::ortho(centre.x - kShadowReach, centre.x + kShadowReach, centre.y - kShadowReach,
                                          centre.y + kShadowReach, -centre.z - 60.0f, -centre.z + 60.0f);
  return projection * sunView;
}

}  // namespace

void Renderer::Draw(const World& world, const RenderView& view, unsigned framebuffer) {
  const Gpu& g = *gpu_;
  drawList_.Gather(world, view.position);

  // Every instance of the frame in one buffer: the solids mesh by mesh, then the see-through ones.
  static_assert(sizeof(Instance) == 20 * sizeof(float));
  std::size_t total = drawList_.seeThrough.size();
  for (const auto& list : drawList_.solids) total += list.size();
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(total * sizeof(Instance)), nullptr, GL_STREAM_DRAW);
  std::size_t firsts[kMeshCount];
  std::size_t at = 0;
  for (int m = 0; m < kMeshCount; ++m) {
    firsts[m] = at;
    const auto& list = drawList_.solids[m];
    if (!list.empty())
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(Instance)),
                      static_cast<GLsizeiptr>(list.size() * sizeof(Instance)), list.data());
    at += list.size();
  }
  const std::size_t seeThroughFirst = at;
  for (const SeeThroughInstance& s : drawList_.seeThrough) {
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(at * sizeof(Instance)), sizeof(Instance), &s.instance);
    ++at;
  }

  // 1. Shadow map.
  const glm::mat4 sun = SunViewProjection(view);
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(g.depth);
  glUniformMatrix4fv(g.depthLightViewProjection, 1, GL_FALSE, glm::value_ptr(sun));
  for (int m = 0; m < kMeshCount; ++m) {
    if (drawList_.casterCount[m] == 0) continue;
    glBindVertexArray(g.meshes[m].vao);
    g.BindInstances(firsts[m]);
    glDrawElementsInstanced(GL_TRIANGLES, g.meshes[m].indexCount, GL_UNSIGNED_SHORT, nullptr,
                            static_cast<GLsizei>(drawList_.casterCount[m]));
  }
  glDisable(GL_POLYGON_OFFSET_FILL);

  // 2. The scene.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, view.width, view.height);
  glClearColor(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The view mirrors the scene's left-handed axes, so outward faces arrive clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  const glm::mat4 viewProjection = view.projection * view.view;
  glUseProgram(g.lit);
  glUniformMatrix4fv(g.litViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
  glUniformMatrix4fv(g.litLightViewProjection, 1, GL_FALSE, glm::value_ptr(sun));
  glUniform3fv(g.litToSun, 1, glm::value_ptr(kToSun));
  glUniform1f(g.litTexel, 0.75f / static_cast<float>(kShadowSize));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  glUniform1i(g.litShadow, 0);
  for (int m = 0; m < kMeshCount; ++m) {
    const std::size_t count = drawList_.solids[m].size();
    if (count == 0) continue;
    // Flat quads are seen from either side.
    if (static_cast<Mesh>(m) == Mesh::Quad) glDisable(GL_CULL_FACE);
    glBindVertexArray(g.meshes[m].vao);
    g.BindInstances(firsts[m]);
    glDrawElementsInstanced(GL_TRIANGLES, g.meshes[m].indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
    glEnable(GL_CULL_FACE);
  }

  // 3. See-through shapes, farthest first, then particles; both leave the depth buffer alone.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  for (std::size_t i = 0; i < drawList_.seeThrough.size(); ++i) {
    const int m = static_cast<int>(drawList_.seeThrough[i].mesh);
    glBindVertexArray(g.meshes[m].vao);
    g.BindInstances(seeThroughFirst + i);
    glDrawElementsInstanced(GL_TRIANGLES, g.meshes[m].indexCount, GL_UNSIGNED_SHORT, nullptr, 1);
  }
  glDisable(GL_CULL_FACE);
  if (!drawList_.particles.empty()) {
    glUseProgram(g.particles);
    glUniformMatrix4fv(g.particleViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(g.particleRight, 1, glm::value_ptr(view.right));
    glUniform3fv(g.particleUp, 1, glm::value_ptr(view.up));
    glBindVertexArray(g.particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawList_.particles.size() * sizeof(ParticleInstance)),
                 drawList_.particles.data(), GL_STREAM_DRAW);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(drawList_.particles.size()));
  }

  // 4. The interface.
  glDisable(GL_DEPTH_TEST);
  overlay_.Clear();
  painter_.Paint(world, view, font_, overlay_);
  const auto& vertices = overlay_.Vertices();
  if (!vertices.empty()) {
    glUseProgram(g.overlay);
    glUniform2f(g.overlayScreen, static_cast<float>(view.width), static_cast<float>(view.height));
    glBindTexture(GL_TEXTURE_2D, g.atlas);
    glUniform1i(g.overlayAtlas, 0);
    glBindVertexArray(g.overlayVao);
    glBindBuffer(GL_ARRAY_BUFFER, g.overlayVertices);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::Finish() { glFinish(); }

void Renderer::ReadPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba) {
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  // GL reads rows from the bottom; images start at the top.
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height / 2; ++y)
    std::swap_ranges(rgba.begin() + static_cast<std::ptrdiff_t>(y * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((y + 1) * row),
                     rgba.begin() + static_cast<std::ptrdiff_t>((height - 1 - y) * row));
}

OffscreenTarget::OffscreenTarget(int width, int height) {
  glGenFramebuffers(1, &framebuffer_);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glGenRenderbuffers(1, &colour_);
  glBindRenderbuffer(GL_RENDERBUFFER, colour_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
  glGenRenderbuffers(1, &depth_);
  glBindRenderbuffer(GL_RENDERBUFFER, depth_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

OffscreenTarget::~OffscreenTarget() {
  glDeleteFramebuffers(1, &framebuffer_);
  glDeleteRenderbuffers(1, &colour_);
  glDeleteRenderbuffers(1, &depth_);
}

bool OffscreenTarget::IsComplete() const {
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return complete;
}

}  // namespace airport::render
