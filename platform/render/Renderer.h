#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/Font.h"
#include "platform/render/InterfacePainter.h"
#include "platform/render/Overlay.h"

namespace airport {
class Camera;
class World;
}

namespace airport::render {

// How the scene is seen in one frame: the eye in the scene's axes and the matrices that take a
// scene point to GL clip space (the scene's axes are left-handed, GL's right-handed: the view
// matrix mirrors z).
struct RenderView {
  glm::mat4 view{1.0f};
  glm::mat4 projection{1.0f};
  glm::vec3 position{0.0f};
  glm::vec3 forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
  int width = 1, height = 1;  // framebuffer pixels
};

RenderView MakeRenderView(const glm::vec3& position, const glm::quat& rotation, const glm::mat4& projection, int width,
                          int height);
// The view of a scene camera in a framebuffer of `width` x `height` pixels: the same projection as
// the camera's own screen conversions.
RenderView MakeRenderView(const Camera& camera, int width, int height);

// Draws a World with OpenGL ES 3: shapes lit by one sun with a shadow map, see-through shapes and
// particles, then the interface over it (world canvases, then screen canvases). Needs a current
// GL ES 3 context for its whole life.
class Renderer {
public:
  Renderer();
  ~Renderer();
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Builds shaders, meshes and the font atlas; false with a message when the driver refuses.
  bool Init(const std::string& fontPath, std::string& error);

  // Draws the world as `view` sees it into `framebuffer` (0: the window).
  void Draw(const World& world, const RenderView& view, unsigned framebuffer);
  // Waits until the GL has finished what was drawn (for timing).
  static void Finish();
  // The framebuffer's pixels, rows from the top, RGBA.
  static void ReadPixels(unsigned framebuffer, int width, int height, std::vector<std::uint8_t>& rgba);

  // What the last Draw drew, for tests and the frame-time report.
  const DrawList& LastDrawList() const { return drawList_; }

private:
  struct Gpu;
  std::unique_ptr<Gpu> gpu_;
  Font font_;
  DrawList drawList_;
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
