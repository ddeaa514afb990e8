#include "platform/render/Renderer.h"

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>
#include <string>

#include "platform/core/World.h"
#include "platform/render/Gl.h"
#include "platform/render/Meshes.h"
#include "platform/render/Shaders.h"

namespace airport::render {
namespace {

// The sun: high and a little behind the usual camera, so that shadows fall up the screen and to
// the right, where they read without hiding what casts them.
const glm::vec3 kToSun = glm::normalize(glm::vec3(-0.35f, 1.0f, -0.45f));
// The map covers only the ground in view (about 30 by 30 metres from the game's camera): a texel
// is about 6 cm there, two pixels of the phone-sized window. Twice as fine looks the same through
// the filtered look-up but costs a software renderer about a tenth of a busy frame, in clearing
// and filling four times the texels.
constexpr int kShadowSize = 512;
const glm::vec4 kBackground{0.24f, 0.27f, 0.31f, 1.0f};  // the apron around the building
// Round meshes: enough corners for a smooth outline at the size shapes have on a phone, few
// enough that sixty passengers cost little (a software renderer sets up every triangle on one
// thread). Coarse ones serve small shapes, shadow ones the shadow map, where outlines are soft.
struct RoundDetail {
  int segments, sphereRings, domeRings;
};
constexpr RoundDetail kFine{12, 6, 3}, kCoarse{8, 4, 2}, kShadow{6, 3, 2};

// A software renderer's drawing threads start on what they were given only at a flush: without
// one they would wait for the game thread to set up every triangle of the frame.
void HandOver() { glFlush(); }

struct GpuMesh {
  GLuint vao = 0, vertices = 0, indices = 0;
  GLsizei indexCount = 0;
};

}  // namespace

struct Renderer::Gpu {
  GLuint lit = 0, depth = 0, particles = 0;
  GLuint overlay[kFillCount] = {};  // by Fill
  GLint litViewProjection = -1, litLightViewProjection = -1, litToSun = -1, litShadow = -1;
  GLint depthLightViewProjection = -1;
  GLint particleViewProjection = -1, particleRight = -1, particleUp = -1;
  GLint overlayScreen[kFillCount] = {}, overlayAtlas[kFillCount] = {};

  GpuMesh meshes[kMeshCount];
  GLuint instances = 0;  // per-instance model matrix and colour, refilled each frame
  GLuint particleVao = 0, particleCorners = 0, particleInstances = 0;
  GLuint overlayVao = 0, overlayVertices = 0;
  GLuint atlas = 0;
  GLuint shadowFramebuffer = 0, shadowMap = 0;

  // Where this frame's lists start in the instance buffer: the casters, the solids, the
  // see-through ones.
  std::size_t casterFirst[kMeshCount] = {}, solidFirst[kMeshCount] = {}, seeThroughFirst = 0;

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
    for (GLuint p : {lit, depth, particles}) glDeleteProgram(p);
    for (GLuint p : overlay) glDeleteProgram(p);
  }

  // Draws `count` instances of mesh `m` from `first` on in the instance buffer.
  void DrawInstances(int m, std::size_t first, std::size_t count) const {
    glBindVertexArray(meshes[m].vao);
    BindInstances(first);
    glDrawElementsInstanced(GL_TRIANGLES, meshes[m].indexCount, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(count));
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

MeshData BuildMesh(Mesh mesh) {
  switch (mesh) {
    case Mesh::Box: return BuildBox();
    case Mesh::Cylinder: return BuildCylinder(kFine.segments);
    case Mesh::Tube: return BuildTube(kFine.segments);
    case Mesh::Sphere: return BuildSphere(kFine.sphereRings, kFine.segments);
    case Mesh::Dome: return BuildDome(kFine.domeRings, kFine.segments);
    case Mesh::CoarseCylinder: return BuildCylinder(kCoarse.segments);
    case Mesh::CoarseTube: return BuildTube(kCoarse.segments);
    case Mesh::CoarseSphere: return BuildSphere(kCoarse.sphereRings, kCoarse.segments);
    case Mesh::CoarseDome: return BuildDome(kCoarse.domeRings, kCoarse.segments);
    case Mesh::ShadowCylinder: return BuildCylinder(kShadow.segments);
    case Mesh::ShadowTube: return BuildTube(kShadow.segments);
    case Mesh::ShadowSphere: return BuildSphere(kShadow.sphereRings, kShadow.segments);
    case Mesh::ShadowDome: return BuildDome(kShadow.domeRings, kShadow.segments);
    case Mesh::Quad: return BuildQuad();
  }
  return {};
}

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

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

bool Renderer::Init(const std::string& fontPath, std::string& error) {
  Font font;
  return font.Load(fontPath, error) && Init(std::move(font), error);
}

bool Renderer::Init(Font font, std::string& error) {
  font_ = std::move(font);
  auto gpu = std::make_unique<Gpu>();
  Gpu& g = *gpu;
  if (!(g.lit = BuildProgram("lit", shaders::kLitVertex, shaders::kLitFragment, error))) return false;
  if (!(g.depth = BuildProgram("shadow", shaders::kDepthVertex, shaders::kDepthFragment, error))) return false;
  if (!(g.particles = BuildProgram("particle", shaders::kParticleVertex, shaders::kParticleFragment, error))) return false;
  for (int fill = 0; fill < kFillCount; ++fill) {
    const std::string fragment = "#version 300 es\n#define FILL " + std::to_string(fill) + shaders::kOverlayFragment;
    if (!(g.overlay[fill] = BuildProgram("overlay", shaders::kOverlayVertex, fragment.c_str(), error))) return false;
    g.overlayScreen[fill] = glGetUniformLocation(g.overlay[fill], "uScreen");
    g.overlayAtlas[fill] = glGetUniformLocation(g.overlay[fill], "uAtlas");
  }
  g.litViewProjection = glGetUniformLocation(g.lit, "uViewProjection");
  g.litLightViewProjection = glGetUniformLocation(g.lit, "uLightViewProjection");
  g.litToSun = glGetUniformLocation(g.lit, "uToSun");
  g.litShadow = glGetUniformLocation(g.lit, "uShadow");
  g.depthLightViewProjection = glGetUniformLocation(g.depth, "uLightViewProjection");
  g.particleViewProjection = glGetUniformLocation(g.particles, "uViewProjection");
  g.particleRight = glGetUniformLocation(g.particles, "uRight");
  g.particleUp = glGetUniformLocation(g.particles, "uUp");

  glGenBuffers(1, &g.instances);
  for (int m = 0; m < kMeshCount; ++m) g.meshes[m] = Upload(BuildMesh(static_cast<Mesh>(m)), g.instances);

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
  glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, overlayStride, reinterpret_cast<const void*>(offsetof(OverlayVertex, box)));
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
  // Sixteen bits: the covered depth is a few dozen metres, and half the memory to clear and read.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT16, kShadowSize, kShadowSize, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT,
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

void Renderer::Draw(const World& world, const RenderView& view, unsigned framebuffer) {
  const FrameViews views{view.position,
                         view.focus,
                         view.projection * view.view,
                         SunViewProjection(view, kToSun, kShadowSize),
                         kToSun,
                         view.projection[1][1] * 0.5f * static_cast<float>(view.height)};
  drawList_.Gather(world, views);
  UploadInstances();
  DrawShadowMap(views.sun);
  DrawSolids(view, views, framebuffer);
  // See-through shapes and particles after the solids; both leave the depth buffer alone.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawSeeThrough();
  DrawParticles(view, views.camera);
  DrawInterface(world, view);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void Renderer::UploadInstances() {
  // Every instance of the frame in one buffer, in one copy: the casters mesh by mesh, the solids
  // mesh by mesh, then the see-through ones.
  static_assert(sizeof(Instance) == 20 * sizeof(float));
  Gpu& g = *gpu_;
  upload_.clear();
  for (int m = 0; m < kMeshCount; ++m) {
    g.casterFirst[m] = upload_.size();
    upload_.insert(upload_.end(), drawList_.casters[m].begin(), drawList_.casters[m].end());
  }
  for (int m = 0; m < kMeshCount; ++m) {
    g.solidFirst[m] = upload_.size();
    upload_.insert(upload_.end(), drawList_.solids[m].begin(), drawList_.solids[m].end());
  }
  g.seeThroughFirst = upload_.size();
  for (const SeeThroughInstance& s : drawList_.seeThrough) upload_.push_back(s.instance);
  glBindBuffer(GL_ARRAY_BUFFER, g.instances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(upload_.size() * sizeof(Instance)), upload_.data(), GL_STREAM_DRAW);
}

void Renderer::DrawShadowMap(const glm::mat4& sun) {
  const Gpu& g = *gpu_;
  glBindFramebuffer(GL_FRAMEBUFFER, g.shadowFramebuffer);
  glViewport(0, 0, kShadowSize, kShadowSize);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  // Only the faces towards the sun: half the triangles. The sun's view keeps the scene's
  // handedness as it is, so outward faces arrive counter-clockwise there.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glUseProgram(g.depth);
  glUniformMatrix4fv(g.depthLightViewProjection, 1, GL_FALSE, glm::value_ptr(sun));
  for (int m = 0; m < kMeshCount; ++m) {
    if (drawList_.casters[m].empty()) continue;
    g.DrawInstances(m, g.casterFirst[m], drawList_.casters[m].size());
    // The drawing threads start on each mesh's shadows while the next is set up: the solids must
    // wait for the whole map, and nothing else keeps the threads busy until then.
    HandOver();
  }
  glDisable(GL_POLYGON_OFFSET_FILL);
}

void Renderer::DrawSolids(const RenderView& view, const FrameViews& views, unsigned framebuffer) {
  const Gpu& g = *gpu_;
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  glViewport(0, 0, view.width, view.height);
  glClearColor(kBackground.r, kBackground.g, kBackground.b, kBackground.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // The view mirrors the scene's left-handed axes, so outward faces arrive clockwise.
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CW);
  glUseProgram(g.lit);
  glUniformMatrix4fv(g.litViewProjection, 1, GL_FALSE, glm::value_ptr(views.camera));
  glUniformMatrix4fv(g.litLightViewProjection, 1, GL_FALSE, glm::value_ptr(views.sun));
  glUniform3fv(g.litToSun, 1, glm::value_ptr(kToSun));
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, g.shadowMap);
  glUniform1i(g.litShadow, 0);
  for (int m = 0; m < kMeshCount; ++m) {
    if (drawList_.solids[m].empty()) continue;
    // Flat quads are seen from either side.
    if (static_cast<Mesh>(m) == Mesh::Quad) glDisable(GL_CULL_FACE);
    g.DrawInstances(m, g.solidFirst[m], drawList_.solids[m].size());
    glEnable(GL_CULL_FACE);
    // Each mesh's share goes to the drawing threads at once, so that they start on it while the
    // next one is set up.
    HandOver();
  }
}

void Renderer::DrawSeeThrough() {
  // Farthest first; neighbours of one mesh go in one call.
  const Gpu& g = *gpu_;
  const auto& list = drawList_.seeThrough;
  for (std::size_t first = 0; first < list.size();) {
    std::size_t end = first + 1;
    while (end < list.size() && list[end].mesh == list[first].mesh) ++end;
    g.DrawInstances(static_cast<int>(list[first].mesh), g.seeThroughFirst + first, end - first);
    first = end;
  }
}

void Renderer::DrawParticles(const RenderView& view, const glm::mat4& camera) {
  const Gpu& g = *gpu_;
  glDisable(GL_CULL_FACE);
  if (drawList_.particles.empty()) return;
  glUseProgram(g.particles);
  glUniformMatrix4fv(g.particleViewProjection, 1, GL_FALSE, glm::value_ptr(camera));
  glUniform3fv(g.particleRight, 1, glm::value_ptr(view.right));
  glUniform3fv(g.particleUp, 1, glm::value_ptr(view.up));
  glBindVertexArray(g.particleVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.particleInstances);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(drawList_.particles.size() * sizeof(ParticleInstance)),
               drawList_.particles.data(), GL_STREAM_DRAW);
  glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(drawList_.particles.size()));
}

void Renderer::DrawInterface(const World& world, const RenderView& view) {
  const Gpu& g = *gpu_;
  glDisable(GL_DEPTH_TEST);
  overlay_.Clear();
  painter_.Paint(world, view, font_, overlay_);
  const auto& vertices = overlay_.Vertices();
  if (vertices.empty()) return;
  glBindTexture(GL_TEXTURE_2D, g.atlas);
  glBindVertexArray(g.overlayVao);
  glBindBuffer(GL_ARRAY_BUFFER, g.overlayVertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(OverlayVertex)), vertices.data(),
               GL_STREAM_DRAW);
  for (const OverlayRun& run : overlay_.Runs()) {
    const int fill = static_cast<int>(run.fill);
    glUseProgram(g.overlay[fill]);
    glUniform2f(g.overlayScreen[fill], static_cast<float>(view.width), static_cast<float>(view.height));
    glUniform1i(g.overlayAtlas[fill], 0);
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(run.first), static_cast<GLsizei>(run.count));
  }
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
