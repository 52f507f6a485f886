#pragma once
// The GLSL ES 3.00 sources of the renderer's programs. ES 3.00 with no extensions is what
// both GL ES 3.0 drivers and WebGL2 accept, so these strings serve the browser build as is.
// Fragment stages ask for highp (which ES 3.00 guarantees): at mediump, drivers may compute
// in 16 bits, which blurs tiled textures, glyph edges in a 1024-wide atlas and fog far out.
//
// - mesh: instanced meshes; one directional light with ambient, each instance's colour times
//   the material's texture, linear distance fog towards the fog colour.
// - particle: instanced camera-facing quads, a soft round spot or a texture, tinted per
//   particle.
// - quad: UI images and texts in screen pixels, and world-space texts: per-vertex colour,
//   sampling the sprite, the glyph atlas's distance field, or the sprite cut to a radial
//   fill's sector (QuadKind in overlay_list.h).

namespace sr::shaders {

extern const char* const MeshVertex;
extern const char* const MeshFragment;
extern const char* const ParticleVertex;
extern const char* const ParticleFragment;
extern const char* const QuadVertex;
extern const char* const QuadFragment;

}  // namespace sr::shaders
