#include "platform/render/RenderView.h"

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

#include "platform/camera/Camera.h"

namespace airport::render {
namespace {

// How far ahead a view that does not look down puts its focus.
constexpr float kLevelFocusDistance = 20.0f;
// The covered area grows in steps of this many metres, so that it keeps one size while it can.
constexpr float kSunAreaStep = 2.0f;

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
  const bool looksDown = v.forward.y < -0.05f && position.y > 0.0f;
  v.focus = position + v.forward * (looksDown ? -position.y / v.forward.y : kLevelFocusDistance);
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

glm::mat4 SunViewProjection(const RenderView& view, const glm::vec3& toSun, int mapSize) {
  const glm::mat4 sunView = glm::lookAt(glm::vec3(0.0f), -toSun, glm::vec3(0, 0, 1));
  // The corners of what the view sees between the ground and the tallest height: where the rays
  // through the screen's corners cross those two levels, or their reach where they do not.
  const glm::mat4 toScene = glm::inverse(view.projection * view.view);
  glm::vec3 low{1e30f}, high{-1e30f};
  for (const float x : {-1.0f, 1.0f})
    for (const float y : {-1.0f, 1.0f}) {
      const glm::vec4 nearPoint = toScene * glm::vec4(x, y, -1.0f, 1.0f), farPoint = toScene * glm::vec4(x, y, 1.0f, 1.0f);
      const glm::vec3 ray = glm::normalize(glm::vec3(farPoint) / farPoint.w - glm::vec3(nearPoint) / nearPoint.w);
      for (const float level : {0.0f, kTallestShadowed}) {
        const float toLevel = (level - view.position.y) / ray.y;
        const float distance = ray.y != 0.0f && toLevel >= 0.0f ? std::min(toLevel, kShadowReach) : kShadowReach;
        const glm::vec3 corner{sunView * glm::vec4(view.position + ray * distance, 1.0f)};
        low = glm::min(low, corner);
        high = glm::max(high, corner);
      }
    }
  const glm::vec2 size = glm::ceil((glm::vec2(high) - glm::vec2(low)) / kSunAreaStep + 0.01f) * kSunAreaStep;
  const glm::vec2 texel = size / static_cast<float>(mapSize);
  const glm::vec2 start = glm::floor((glm::vec2(low + high) * 0.5f - size * 0.5f) / texel) * texel;
  // Depth: from well above the tallest things (a taller one still casts) to just below the ground.
  const float nearest = -high.z - kShadowReach, farthest = -low.z + kTallestShadowed;
  return glm::ortho(start.x, start.x + size.x, start.y, start.y + size.y, nearest, farthest) * sunView;
}

}  // namespace airport::render
