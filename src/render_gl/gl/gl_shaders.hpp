/*
 * Holds the GLSL text of three programs: lit world meshes, soft round particles and textured
 * widgets. Each vertex text goes with the fragment text after it, and their varyings must match in
 * name and type. Attribute names must also match the lists the passes give to GlProgram::Build. In
 * the world pair, the alpha of a vertex colour picks its colour: 0 keeps its own, 1 takes the
 * material, 0.5 mixes them evenly, 2 asks for the second material and 3 marks the ground.
 */
#pragma once

// GLSL ES 1.00: the same text runs on WebGL 1 and on an OpenGL ES 2.0 context.
namespace kindling::shaders {

// The world program draws BATCH copies of a mesh at once (the pass defines BATCH in front of
// this text): aInstance is a vertex's copy, and six vectors of uInstances describe each copy,
// its model matrix's first three rows, its material, its second material (alpha -1: none) and
// its rim strength, fill and alpha.
inline constexpr const char* kWorldVertex = R"(
attribute vec3 aPosition;
attribute vec3 aNormal;
attribute vec4 aColor;
attribute float aInstance;
uniform mat4 uViewProjection;
uniform vec4 uInstances[BATCH * 6];
varying vec3 vNormal;
varying vec3 vWorld;
varying vec3 vColor;
varying vec3 vLocal;
varying vec4 vLook;  // rim strength, fill, alpha, ground
void main() {
  int slot = int(aInstance + 0.5) * 6;
  vec4 row0 = uInstances[slot];
  vec4 row1 = uInstances[slot + 1];
  vec4 row2 = uInstances[slot + 2];
  vec4 material = uInstances[slot + 3];
  vec4 secondMaterial = uInstances[slot + 4];
  vLocal = aPosition;
  vec4 local = vec4(aPosition, 1.0);
  vec4 world = vec4(dot(row0, local), dot(row1, local), dot(row2, local), 1.0);
  vWorld = world.xyz;
  // Normals go through the inverse transpose: the columns' cross products over the determinant
  // (a flattened object keeps the plain matrix rather than infinities).
  mat3 m = mat3(row0.x, row1.x, row2.x, row0.y, row1.y, row2.y, row0.z, row1.z, row2.z);
  vec3 c0 = cross(m[1], m[2]);
  float det = dot(m[0], c0);
  mat3 normalMatrix = abs(det) > 1e-12 ? mat3(c0, cross(m[2], m[0]), cross(m[0], m[1])) / det : m;
  vNormal = normalMatrix * aNormal;
  // Mix 2 marks parts that take the second material when there is one; mix 3 the ground,
  // which takes the material and a grain.
  vec3 second = secondMaterial.a > 0.0 ? secondMaterial.rgb : aColor.rgb;
  vLook = vec4(uInstances[slot + 5].xyz, aColor.a > 2.5 ? 1.0 : 0.0);
  vColor = aColor.a > 2.5 ? material.rgb : aColor.a > 1.5 ? second : mix(aColor.rgb, material.rgb, aColor.a);
  gl_Position = uViewProjection * world;
}
)";

// Light is ambient plus sun, spot and point; the sun and spot directions point the way the light
// travels and must have unit length. Ranges are divisors, so they must not be zero. At half its
// range the spot keeps 0.5 and the point light, squared, 0.25. Specks come from the mesh's own
// position, so they stay put on a moving object. With fill 0.5, specks over 0.5 vanish and those
// from 0.38 up to 0.5 glow ever stronger; fill 1 removes and lights none. The ground's grain
// scales colour between 0.88 and 1.10.
inline constexpr const char* kWorldFragment = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform vec3 uAmbient;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec4 uSpotPositionRange;
uniform vec4 uSpotDirectionCos;
uniform vec3 uSpotColor;
uniform vec4 uPointPositionRange;
uniform vec3 uPointColor;
uniform vec3 uEye;
varying vec3 vNormal;
varying vec3 vWorld;
varying vec3 vColor;
varying vec3 vLocal;
varying vec4 vLook;  // rim strength, fill, alpha, ground
float Hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }
// Smooth value noise: soft patches of packed and loose earth.
float Patches(vec2 p) {
  vec2 i = floor(p);
  vec2 f = fract(p);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(Hash(i), Hash(i + vec2(1.0, 0.0)), f.x), mix(Hash(i + vec2(0.0, 1.0)), Hash(i + vec2(1.0, 1.0)), f.x), f.y);
}
void main() {
  float fill = vLook.y;
  // Dissolve: "_Fill" is the share still there; specks above it are gone, those near it glow.
  float speck = fract(sin(dot(floor(vLocal * 24.0), vec3(12.9898, 78.233, 37.719))) * 43758.5453);
  if (speck > fill) discard;
  vec3 n = normalize(vNormal);
  vec3 light = uAmbient + uLightColor * max(dot(n, -uLightDirection), 0.0);
  vec3 toSpot = uSpotPositionRange.xyz - vWorld;
  float spotDistance = max(length(toSpot), 0.0001);
  vec3 l = toSpot / spotDistance;
  float cone = smoothstep(uSpotDirectionCos.w, uSpotDirectionCos.w + 0.04, dot(-l, uSpotDirectionCos.xyz));
  float falloff = clamp(1.0 - spotDistance / uSpotPositionRange.w, 0.0, 1.0);
  light += uSpotColor * cone * falloff * max(dot(n, l), 0.0);
  vec3 toPoint = uPointPositionRange.xyz - vWorld;
  float pointDistance = max(length(toPoint), 0.0001);
  float pointFalloff = clamp(1.0 - pointDistance / uPointPositionRange.w, 0.0, 1.0);
  light += uPointColor * pointFalloff * pointFalloff * max(dot(n, toPoint / pointDistance), 0.0);
  vec3 color = vColor * light;
  if (vLook.w > 0.5) {
    vec2 p = vWorld.xz;
    float earth = Patches(p * 0.45) * 0.6 + Patches(p * 1.7) * 0.4;
    float grit = Hash(floor(p * 11.0));
    color *= 0.9 + 0.18 * earth + 0.04 * (grit - 0.5);
  }
  // A highlight round the outline for pieces the game wants noticed.
  float rim = 1.0 - max(dot(n, normalize(uEye - vWorld)), 0.0);
  color += vec3(1.0, 0.9, 0.6) * vLook.x * rim * rim;
  float ember = fill < 1.0 ? smoothstep(fill - 0.12, fill, speck) : 0.0;
  color = mix(color, vec3(1.0, 0.55, 0.12) * 1.4, ember);
  gl_FragColor = vec4(color, vLook.z);
}
)";

// Positions arrive in world space, already spread into a square facing the camera, so only the
// projection is left. aCorner runs from -1 to 1 across the square and gives the fragment stage its
// distance from the centre.
inline constexpr const char* kParticleVertex = R"(
attribute vec3 aPosition;
attribute vec2 aCorner;
attribute vec4 aColor;
uniform mat4 uViewProjection;
varying vec2 vCorner;
varying vec4 vColor;
void main() {
  vCorner = aCorner;
  vColor = aColor;
  gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// A disc cut from the square: full alpha up to 0.55 of the half width, half at 0.775, nothing from
// 1.0 on, so the square's corners (distance 1.41) never show. Nearly clear fragments are discarded
// and cost no blending.
inline constexpr const char* kParticleFragment = R"(
precision mediump float;
varying vec2 vCorner;
varying vec4 vColor;
void main() {
  float d = length(vCorner);
  float a = vColor.a * (1.0 - smoothstep(0.55, 1.0, d));
  if (a <= 0.003) discard;
  gl_FragColor = vec4(vColor.rgb, a);
}
)";

// Maps pixels with the origin at the bottom left to clip space: on an 800 by 600 screen (400, 150)
// becomes (0, -0.5). uScreen is a divisor, so neither side may be zero.
inline constexpr const char* kUiVertex = R"(
attribute vec2 aPosition;
attribute vec2 aUv;
attribute vec4 aColor;
uniform vec2 uScreen;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The texel is tinted by the vertex colour. An opaque white texel leaves that colour unchanged,
// which lets plain boxes and art share one program and one draw call.
inline constexpr const char* kUiFragment = R"(
precision mediump float;
uniform sampler2D uAtlas;
varying vec2 vUv;
varying vec4 vColor;
void main() {
  gl_FragColor = vColor * texture2D(uAtlas, vUv);
}
)";

}  // namespace kindling::shaders
