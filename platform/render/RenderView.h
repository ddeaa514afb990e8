#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace airport {
class Camera;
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
  // Where the view's centre meets the ground (a view that does not look down: a point ahead):
  // what the game's cameras look at.
  glm::vec3 focus{0, 0, 1};
  int width = 1, height = 1;  // framebuffer pixels
};

RenderView MakeRenderView(const glm::vec3& position, const glm::quat& rotation, const glm::mat4& projection, int width,
                          int height);
// The view of a scene camera in a framebuffer of `width` x `height` pixels: the same projection as
// the camera's own screen conversions.
RenderView MakeRenderView(const Camera& camera, int width, int height);

// Things up to this tall, in metres, get their shadows and cast theirs anywhere in the view.
inline constexpr float kTallestShadowed = 5.0f;
// The farthest, in metres from the eye, that shadows reach in a view that looks towards the horizon.
inline constexpr float kShadowReach = 60.0f;

// The sun's orthographic view for a shadow map of `mapSize` texels a side that covers what `view`
// sees of the ground and of everything on it up to kTallestShadowed, and no more (whatever throws
// a shadow onto that ground lies in it too, seen from the sun). The covered area keeps its size
// while the view only moves, and moves in whole texels, so that shadow edges do not crawl as the
// camera follows the player.
glm::mat4 SunViewProjection(const RenderView& view, const glm::vec3& toSun, int mapSize);

}  // namespace airport::render
