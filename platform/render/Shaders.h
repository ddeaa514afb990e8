#pragma once

namespace airport::render::shaders {

// Shapes lit by the sun and the sky, shaded by the shadow map; per instance a model matrix
// (attributes 2 to 5) and a colour (6).
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// The shadow map: depth only, as the sun sees the instances.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// Round particles facing the camera.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// The interface in pixels, one program per fill (Overlay.h's Fill, given as FILL): plain, text,
// disc, ring and rounded, with edges smoothed in the shader. One program that branched on the fill
// would cost a software renderer every branch at every pixel.
extern const char* const kOverlayVertex;
extern const char* const kOverlayFragment;

}  // namespace airport::render::shaders
