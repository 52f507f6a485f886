/*
 * Holds the GLSL for three programs, each a vertex and a fragment stage joined by the matching
 * names of their outputs and inputs. The mesh and particle stages place their geometry in the
 * world on the GPU, while quad corners arrive already placed and are only projected. Attribute
 * locations are fixed in the text, so the vertex arrays must be set up with the same numbers. Each
 * string has its version directive right after the opening parenthesis, because GLSL ES accepts
 * nothing before it, not even a newline.
 */
#include "platform/gl/render/shader_sources.h"

namespace sr::shaders {

// The model matrix takes four attribute slots, one per column. For a scale of (2, 1, 1) the
// cofactor matrix is diagonal (1, 2, 2), which points normals the same way as the inverse
// transpose (0.5, 1, 1).
const char* const MeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColumn0;
layout(location = 4) in vec4 aColumn1;
layout(location = 5) in vec4 aColumn2;
layout(location = 6) in vec4 aColumn3;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraPosition;
uniform vec2 uTiling;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out float vDistance;
void main() {
  mat4 model = mat4(aColumn0, aColumn1, aColumn2, aColumn3);
  vec4 world = model * vec4(aPosition, 1.0);
  // The cofactor matrix keeps normals perpendicular under non-uniform scale without an
  // inverse per vertex. Its length grows with the scale (a 8 x 40 m ground: 320), so the
  // normal is made unit here, where floats are full width.
  mat3 m = mat3(model);
  mat3 cofactor = mat3(cross(m[1], m[2]), cross(m[2], m[0]), cross(m[0], m[1]));
  vNormal = normalize(cofactor * aNormal);
  vUv = aUv * uTiling;
  vColor = aColor;
  vDistance = distance(world.xyz, uCameraPosition);
  gl_Position = uViewProjection * world;
}
)";

// Interpolation shortens normals between vertices, so they are made unit again; uTowardsLight is
// not, and must arrive unit. With a fog range of 20 to 100, a distance of 60 gives half fog. The
// 0.001 floor avoids a division by zero when both ends are equal. Light and fog leave alpha alone.
const char* const MeshFragment = R"(#version 300 es
precision highp float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in float vDistance;
uniform sampler2D uTexture;
uniform vec3 uTowardsLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uLit;
uniform vec3 uFogColor;
uniform vec2 uFogRange;
uniform float uFogOn;
out vec4 outColor;
void main() {
  vec4 base = texture(uTexture, vUv) * vColor;
  vec3 n = normalize(vNormal);
  float diffuse = max(dot(n, uTowardsLight), 0.0);
  vec3 lit = base.rgb * (uAmbient + uLightColor * diffuse);
  vec3 rgb = mix(base.rgb, lit, uLit);
  float fog = clamp((vDistance - uFogRange.x) / max(uFogRange.y - uFogRange.x, 0.001), 0.0, 1.0);
  rgb = mix(rgb, uFogColor, fog * uFogOn);
  outColor = vec4(rgb, base.a);
}
)";

// Corners are expected to run from -0.5 to 0.5: that makes the texture coordinates 0 to 1 and
// aCentreSize.w the full side of the quad, given unit camera axes.
const char* const ParticleVertex = R"(#version 300 es
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 aCentreSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec3 world = aCentreSize.xyz + (uCameraRight * aCorner.x + uCameraUp * aCorner.y) * aCentreSize.w;
  vUv = aCorner + vec2(0.5);
  vColor = aColor;
  gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// In the untextured spot, r is 0 at the centre and 1 at the middle of each side. Alpha is full up
// to 0.6, half at 0.8 and zero from 1 on, so the quad's corners are discarded.
const char* const ParticleFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uTextured;
out vec4 outColor;
void main() {
  float r = length(vUv - vec2(0.5)) * 2.0;
  float spot = 1.0 - smoothstep(0.6, 1.0, r);
  vec4 shape = mix(vec4(1.0, 1.0, 1.0, spot), texture(uTexture, vUv), uTextured);
  outColor = shape * vColor;
  if (outColor.a <= 0.003) discard;
}
)";

// Kind and fill are flat because they select a case and must not be blended; the quad builder
// writes the same pair to all four corners. The matrix decides whether positions are read as
// pixels or world units.
const char* const QuadVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aKindFill;
uniform mat4 uProjection;
out vec2 vUv;
out vec4 vColor;
flat out vec2 vKindFill;
void main() {
  vUv = aUv;
  vColor = aColor;
  vKindFill = aKindFill;
  gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Kind is a float, so it is compared halfway between the enum's values. In a radial fill, a point
// straight right of the centre has share 0.25 clockwise and 0.75 counter-clockwise, so a fill of
// 0.25 keeps the top right quarter and -0.25 the top left. The last discard also stops faint
// fragments from writing depth.
const char* const QuadFragment = R"(#version 300 es
precision highp float;
in vec2 vUv;
in vec4 vColor;
flat in vec2 vKindFill;
uniform sampler2D uSprite;
uniform sampler2D uAtlas;
uniform float uCutout;  // above 0: only what is at least this opaque is drawn (a depth pass)
out vec4 outColor;
const float TwoPi = 6.2831853;
void main() {
  float kind = vKindFill.x;
  if (kind > 0.5 && kind < 1.5) {
    // The atlas stores distance to the glyph's edge (0.5 on the edge); fwidth keeps the
    // edge one pixel soft at any text size.
    float d = texture(uAtlas, vUv).r;
    float w = max(fwidth(d) * 0.75, 0.001);
    outColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
  } else {
    outColor = texture(uSprite, vUv) * vColor;
    if (kind > 1.5) {
      // Radial fill: the angle from twelve o'clock, clockwise (or counter-clockwise for a
      // negative fill), as a share of the full turn.
      vec2 p = vUv - vec2(0.5);
      float turn = atan(p.x, p.y) / TwoPi;
      float clockwise = fract(turn + 1.0);
      float share = vKindFill.y >= 0.0 ? clockwise : fract(1.0 - clockwise);
      if (share > abs(vKindFill.y)) discard;
    }
  }
  if (outColor.a <= max(0.003, uCutout)) discard;
}
)";

}  // namespace sr::shaders
