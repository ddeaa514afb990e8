#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderView.h"

namespace airport {
class World;
}

namespace airport::render {

// Draws a World with OpenGL ES 3: shapes lit by one sun with a shadow map, see-through shapes and
// particles, then the interface over it (world canvases, then screen canvases). Needs a current
// GL ES 3 context for its whole life.
//
// Drawing is made to hold a software renderer with two threads at 60 frames a second: like
// shapes go in one instanced call per mesh, only what the camera (or, for shadows, the sun)
// sees is sent, solids are drawn nearest first and floors top layer first so that hidden pixels
// are never shaded, the shadow map covers just the ground in view, and the drawing threads are
// handed each mesh's share of the shadow map and of the solids as soon as it is sent.
class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders, meshes and the font atlas; false with a message when the driver refuses.
  bool Init(const std::string& fontPath, std::string& error);
  // The same with a font already loaded: its atlas may be baked on another thread while the
  // window comes up.
  bool Init(Font font, std::string& error);

  // Draws the world as `view` sees it into `framebuffer` (0: the window).
  void Draw(const World& world, const RenderView& view, unsigned framebuffer);
  // Waits until the GL has finished what was drawn (for timing).
  static void Finish();
  // The framebuffer's pixels, rows from the top, RGBA.
  static void ReadPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba);

  // What the last Draw drew, for tests and the frame-time report.
  const DrawList& LastDrawList() const { return drawList_; }

private:
  void UploadInstances();
  void DrawShadowMap(const glm::mat4& sun);
  void DrawSolids(const RenderView& view, const FrameViews& views, unsigned framebuffer);
  void DrawSeeThrough();
  void DrawParticles(const RenderView& view, const glm::mat4& camera);
  void DrawInterface(const World& world, const RenderView& view);

  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  Font font_;
  DrawList drawList_;
  std::vector<Instance> upload_;  // this frame's instances in buffer order, reused
  InterfacePainter painter_;
  Overlay overlay_;
};

// A framebuffer of its own size with colour and depth, for screenshots that do not depend on the
// window.
class OffscreenTarget {
public:
  OffscreenTarget(int width, int height);
  ~OffscreenTarget();
  OffscreenTarget(const OffscreenTarget&) = delete;
  OffscreenTarget& operator=(const OffscreenTarget&) = delete;
  unsigned Framebuffer() const { return framebuffer_; }
  bool IsComplete() const;

private:
  unsigned framebuffer_ = 0, colour_ = 0, depth_ = 0;
};

// Writes RGBA pixels (rows from the top) as a PNG file; false with a message when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace airport::render
