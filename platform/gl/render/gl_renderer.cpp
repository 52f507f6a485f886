/*
 * Draws a frame's meshes, world texts, particles and overlay with three shader programs and a set
 * of streamed buffers. beginFrame comes first: it clears the target, resets the statistics and
 * stores the pixel size that drawOverlay needs. Meshes and particles are drawn instanced from
 * buffers filled with the whole frame's data, each batch addressing its part by byte offset. World
 * texts and overlay share drawQuads, which expects its caller to have set the depth state. The
 * passes set the GL state they depend on and put depth writes or blending back when they are done.
 */
#include "platform/gl/render/gl_renderer.h"

#include "platform/gl/render/shader_sources.h"

#include <algorithm>
#include <vector>

namespace sr {
namespace {

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Fills a streamed buffer, growing it (to the next power of two) only when too small, so a
// steady frame allocates nothing.
void streamInto(GLenum target, GLuint buffer, std::size_t& capacityBytes, const void* data, std::size_t bytes) {
  // The binding stays after the call, so attribute pointers set next read from this buffer.
  glBindBuffer(target, buffer);
  if (bytes > capacityBytes) {
    // 5000 bytes grow the buffer to 8192. The capacity belongs to this one buffer and must be
    // passed with it each time, or the write below could overrun the storage.
    std::size_t grown = 4096;
    while (grown < bytes) grown *= 2;
    capacityBytes = grown;
    glBufferData(target, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// Bound when a batch has no texture of its own, so the sampler on unit 0 has something to read.
constexpr std::uint8_t WhitePixel[4] = {255, 255, 255, 255};

}  // namespace

// Returns null at the first program that fails to build, with the reason in `error`; programs
// already built are deleted as their optionals go out of scope.
std::unique_ptr<GlRenderer> GlRenderer::create(const GlyphAtlas& atlas, std::string* error) {
  std::optional<ShaderProgram> mesh = ShaderProgram::build("mesh", shaders::MeshVertex, shaders::MeshFragment, error);
  if (!mesh) return nullptr;
  std::optional<ShaderProgram> particle =
      ShaderProgram::build("particle", shaders::ParticleVertex, shaders::ParticleFragment, error);
  if (!particle) return nullptr;
  std::optional<ShaderProgram> quad = ShaderProgram::build("quad", shaders::QuadVertex, shaders::QuadFragment, error);
  if (!quad) return nullptr;
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(*mesh), std::move(*particle), std::move(*quad), atlas));
}

GlRenderer::GlRenderer(ShaderProgram mesh, ShaderProgram particle, ShaderProgram quad, const GlyphAtlas& atlas)
    : meshProgram_(std::move(mesh)),
      particleProgram_(std::move(particle)),
      quadProgram_(std::move(quad)),
      white_(1, 1, TextureFormat::Rgba8, WhitePixel, TextureWrap::Repeat),
      atlas_(atlas.width(), atlas.height(), TextureFormat::Red8, atlas.pixels().data(), TextureWrap::Clamp),
      instanceMatrices_(GlBuffer::make()),
      instanceColors_(GlBuffer::make()),
      particleArray_(GlVertexArray::make()),
      particleCorners_(GlBuffer::make()),
      particleBuffer_(GlBuffer::make()),
      quadArray_(GlVertexArray::make()),
      quadBuffer_(GlBuffer::make()),
      quadIndices_(GlBuffer::make()) {
  // Particles: a unit quad's corners, then per-instance centre + size and colour.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  // An attribute pointer remembers the buffer bound to GL_ARRAY_BUFFER when it is set. Attribute 0
  // therefore keeps reading the fixed corners after the particle buffer is bound for attributes 1
  // and 2.
  glBindVertexArray(particleArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_.name());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, byteOffset(0));
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.name());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), byteOffset(0));
  // One step per particle, while the six corners of attribute 0 run through for each of them.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), byteOffset(16));
  glVertexAttribDivisor(2, 1);

  glBindVertexArray(quadArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_.name());
  // Recorded in the quad vertex array while still empty; ensureQuadIndices fills the buffer at the
  // first draw.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.name());
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  // Offsets 0, 12, 20 and 36 follow from 3, 2, 4 and 2 floats packed without gaps, so they must
  // change together with QuadVertex.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(36));
  glBindVertexArray(0);

  // Uniform values are stored in the program, so the sampler units need setting only once.
  // glUniform writes to the program in use, hence each use() first. The units must match the draw
  // code: textures and sprites on 0, the atlas on 1.
  meshProgram_.use();
  glUniform1i(meshProgram_.uniform("uTexture"), 0);
  particleProgram_.use();
  glUniform1i(particleProgram_.uniform("uTexture"), 0);
  quadProgram_.use();
  glUniform1i(quadProgram_.uniform("uSprite"), 0);
  glUniform1i(quadProgram_.uniform("uAtlas"), 1);
  glUniform1f(quadProgram_.uniform("uCutout"), 0.0f);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::beginFrame(int widthPixels, int heightPixels, Color background) {
  stats_ = {};
  // Makes the first drawScene of the frame that has batches upload the new instance data.
  instancesUploaded_ = false;
  widthPixels_ = widthPixels;
  heightPixels_ = heightPixels;
  glViewport(0, 0, widthPixels, heightPixels);
  glClearColor(background.r, background.g, background.b, 1.0f);
  // glClear obeys the depth mask; with writes off, the old depth values would survive.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GlRenderer::drawScene(const RenderFrame& frame, GpuResources& resources, ScenePart part) {
  // Batches before this index are opaque, the rest transparent: with 10 batches and an index of 7,
  // the opaque part draws 0 to 6 and the transparent part 7 to 9. An index past the end counts
  // every batch as opaque.
  const std::size_t firstTransparent = std::min(frame.firstTransparentBatch, frame.batches.size());
  const std::size_t first = part == ScenePart::Opaque ? 0 : firstTransparent;
  const std::size_t end = part == ScenePart::Opaque ? firstTransparent : frame.batches.size();
  // An empty part returns before the upload, so the instance data may first go up in the
  // transparent part.
  if (first >= end) return;
  static_assert(sizeof(Mat4) == 64 && sizeof(Color) == 16, "instance buffers are uploaded as they are");
  // Once a frame, for both parts: writing the buffers again while the opaque draws that read
  // them are still queued would make the driver finish those draws first.
  if (!instancesUploaded_) {
    streamInto(GL_ARRAY_BUFFER, instanceMatrices_.name(), instanceMatrixCapacityBytes_,
               frame.instanceTransforms.data(), frame.instanceTransforms.size() * sizeof(Mat4));
    streamInto(GL_ARRAY_BUFFER, instanceColors_.name(), instanceColorCapacityBytes_, frame.instanceColors.data(),
               frame.instanceColors.size() * sizeof(Color));
    instancesUploaded_ = true;
  }

  const RenderView& view = frame.view;
  const EnvironmentSettings& env = frame.environment;
  const Vec3 towardsLight = -env.lightDirection;
  meshProgram_.use();
  glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
  const Vec3 eye = view.camera.position;
  glUniform3f(meshProgram_.uniform("uCameraPosition"), eye.x, eye.y, eye.z);
  glUniform3f(meshProgram_.uniform("uTowardsLight"), towardsLight.x, towardsLight.y, towardsLight.z);
  glUniform3f(meshProgram_.uniform("uLightColor"), env.lightColor.r, env.lightColor.g, env.lightColor.b);
  glUniform3f(meshProgram_.uniform("uAmbient"), env.ambientColor.r, env.ambientColor.g, env.ambientColor.b);
  glUniform3f(meshProgram_.uniform("uFogColor"), env.fogColor.r, env.fogColor.g, env.fogColor.b);
  glUniform2f(meshProgram_.uniform("uFogRange"), env.fogStartDistance, env.fogEndDistance);
  glUniform1f(meshProgram_.uniform("uFogOn"), env.fogEnabled ? 1.0f : 0.0f);
  // Looked up once here because both are set again for each batch.
  const GLint lit = meshProgram_.uniform("uLit");
  const GLint tiling = meshProgram_.uniform("uTiling");

  // Set in full on each call, since the text and overlay passes turn culling or the depth test
  // off.
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  if (part == ScenePart::Opaque) {
    glDisable(GL_BLEND);
  } else {
    glEnable(GL_BLEND);
    // Alpha has its own factors so the target stays opaque: source alpha 0.5 over 1 gives 0.5 + 1
    // * 0.5 = 1, where the colour factors would give 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Transparent batches are tested against depth but do not write it, so they blend in the order
    // the frame lists them.
    glDepthMask(GL_FALSE);
  }
  for (std::size_t i = first; i < end; ++i) {
    const DrawBatch& b = frame.batches[i];
    // Also skips a submesh index the mesh does not have, which would otherwise read past the end
    // of its list.
    if (!b.mesh || !b.material || b.instanceCount == 0 || b.subMesh >= b.mesh->subMeshes.size()) continue;
    const Material& m = *b.material;
    const SubMesh& range = b.mesh->subMeshes[b.subMesh];
    if (range.indexCount == 0) continue;
    glUniform1f(lit, m.unlit ? 0.0f : 1.0f);
    glUniform2f(tiling, m.tiling.x, m.tiling.y);
    (m.mainTexture ? resources.texture(*m.mainTexture) : white_).bind(0);
    // Instance numbers become byte offsets: firstInstance 10 starts at byte 640 of the matrices
    // and byte 160 of the colours.
    InstanceRange instances{instanceMatrices_.name(), b.firstInstance * sizeof(Mat4), instanceColors_.name(),
                            b.firstInstance * sizeof(Color), static_cast<int>(b.instanceCount)};
    resources.mesh(*b.mesh).drawInstanced(instances, range.firstIndex, range.indexCount);
    ++stats_.drawCallCount;
    // 36 indices drawn for 5 instances count as 12 * 5 = 60 triangles.
    stats_.triangleCount += static_cast<std::int64_t>(range.indexCount / 3) * b.instanceCount;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

// Draws the same quads twice, first for colour and then for depth. It runs after the opaque scene,
// whose depth hides the text behind it, and before the transparent part, which is tested against
// the depth written here.
void GlRenderer::drawWorldTexts(const OverlayList& overlay, const RenderView& view) {
  if (overlay.worldTextQuads.empty()) return;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);
  // All the texts form one batch, four vertices to a quad. With no sprite, drawQuads binds the
  // white texture.
  QuadBatch all{nullptr, 0, static_cast<std::uint32_t>(overlay.worldTextQuads.size() / 4)};
  // The glyphs with their soft edges, blended over the opaque scene without touching depth
  // (a glyph's own edge must not hide the next glyph of the line)...
  glDepthMask(GL_FALSE);
  drawQuads(overlay.worldTextQuads, &all, 1, view.viewProjection.m);
  // ...then their solid cores into depth only: a translucent mesh or a particle behind the
  // text is then hidden by it, and one in front still draws over it.
  glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  glDepthMask(GL_TRUE);
  // Reaches the quad program because the drawQuads call above left it in use.
  glUniform1f(quadProgram_.uniform("uCutout"), 0.5f);
  drawQuads(overlay.worldTextQuads, &all, 1, view.viewProjection.m);
  // Both the cutout and the colour mask have to be restored: later quads would still be cut out,
  // and even the next frame's clear would write no colour.
  glUniform1f(quadProgram_.uniform("uCutout"), 0.0f);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_BLEND);
}

void GlRenderer::drawOverlay(const OverlayList& overlay) {
  // With the depth test off nothing is written to depth either, so quads cover each other purely
  // in list order.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  // Stored column by column. At 1280x720, pixel (0, 0) maps to (-1, 1), (640, 360) to (0, 0) and
  // (1280, 720) to (1, -1).
  const float pixels[16] = {2.0f / static_cast<float>(widthPixels_), 0, 0, 0,
                            0, -2.0f / static_cast<float>(heightPixels_), 0, 0,
                            0, 0, -1, 0,
                            -1, 1, 0, 1};  // screen pixels, y down, to clip space
  drawQuads(overlay.uiQuads, overlay.uiBatches.data(), overlay.uiBatches.size(), pixels);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::drawParticles(const RenderFrame& frame, GpuResources& resources) {
  if (frame.particleBatches.empty()) return;
  static_assert(sizeof(ParticleQuad) == 32, "particles are uploaded as they are: centre, size, colour");
  const RenderView& view = frame.view;
  // Every batch's particles go up in one write, so the loop below only moves offsets.
  streamInto(GL_ARRAY_BUFFER, particleBuffer_.name(), particleCapacityBytes_, frame.particles.data(),
             frame.particles.size() * sizeof(ParticleQuad));
  particleProgram_.use();
  glUniformMatrix4fv(particleProgram_.uniform("uViewProjection"), 1, GL_FALSE, view.viewProjection.m);
  const Vec3 right = view.camera.rotation.right(), up = view.camera.rotation.up();
  glUniform3f(particleProgram_.uniform("uCameraRight"), right.x, right.y, right.z);
  glUniform3f(particleProgram_.uniform("uCameraUp"), up.x, up.y, up.z);
  const GLint textured = particleProgram_.uniform("uTextured");
  glBindVertexArray(particleArray_.name());
  glEnable(GL_DEPTH_TEST);
  // Particles are hidden by nearer geometry but leave no depth, so they do not cut holes in each
  // other.
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // This binding is not part of the vertex array, and the pointer calls in the loop take their
  // buffer from it.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.name());
  for (const ParticleBatch& b : frame.particleBatches) {
    if (b.particleCount == 0) continue;
    // Additive particles add their light to what is there and never darken it; the others cover it
    // by their alpha.
    if (b.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(textured, b.texture ? 1.0f : 0.0f);
    (b.texture ? resources.texture(*b.texture) : white_).bind(0);
    // GL ES 3.0 has no base instance: the per-particle attributes point at this batch.
    const std::size_t offset = b.firstParticle * sizeof(ParticleQuad);
    // With 32 bytes a particle, a batch starting at particle 100 reads centre and size from byte
    // 3200 and colour from 3216.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), byteOffset(offset));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleQuad), byteOffset(offset + 16));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.particleCount));
    ++stats_.drawCallCount;
    stats_.triangleCount += 2LL * b.particleCount;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

// Grows the shared index buffer to cover `quadCount` quads. The indices depend only on a quad's
// position in the list, so they are rewritten only on growth: 1500 quads make room for 2048. The
// quad vertex array must be bound, because the element buffer binding below is stored in whichever
// array is current.
void GlRenderer::ensureQuadIndices(std::size_t quadCount) {
  if (quadCount <= quadIndexCapacity_) return;
  std::size_t capacity = 1024;
  while (capacity < quadCount) capacity *= 2;
  std::vector<std::uint32_t> indices(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t v = q * 4;
    // Two triangles share the diagonal from the first to the third corner: quad 2 gives 8, 9, 10
    // and 8, 10, 11. The four vertices must therefore go round the quad in order.
    const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

// Uploads the whole quad list and draws the given batches of it in order, under the caller's
// projection. Blending, the program and the vertex array stay set afterwards, which the callers
// rely on or undo.
void GlRenderer::drawQuads(const std::vector<QuadVertex>& quads, const QuadBatch* batches, std::size_t batchCount,
                           const float* projection) {
  if (quads.empty() || batchCount == 0) return;
  // Comes before ensureQuadIndices, which binds the index buffer into the current vertex array.
  glBindVertexArray(quadArray_.name());
  ensureQuadIndices(quads.size() / 4);
  streamInto(GL_ARRAY_BUFFER, quadBuffer_.name(), quadCapacityBytes_, quads.data(), quads.size() * sizeof(QuadVertex));
  quadProgram_.use();
  glUniformMatrix4fv(quadProgram_.uniform("uProjection"), 1, GL_FALSE, projection);
  atlas_.bind(1);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (std::size_t i = 0; i < batchCount; ++i) {
    const QuadBatch& b = batches[i];
    if (b.quadCount == 0) continue;
    (b.sprite ? b.sprite : &white_)->bind(0);
    // Six indices a quad, four bytes each: firstQuad 5 starts at index 30, byte 120.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   byteOffset(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCallCount;
    stats_.triangleCount += 2LL * b.quadCount;
  }
}

}  // namespace sr
