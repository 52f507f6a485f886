/*
 * Draws one DrawList per frame with three shader programs: instanced meshes, instanced
 * camera-facing particles, and indexed quads that serve both world texts and the UI. The
 * constructor fixes the particle and quad vertex layouts and the texture units once; draw() then
 * clears the target and runs the stages from opaque meshes to UI, each streaming its data into a
 * buffer kept between frames. Some stages rely on depth and cull state set by draw(), so their
 * order matters. The GL context must be current throughout.
 */
#include "platform/desktop/render/gl_renderer.h"

#include "platform/desktop/gl/gpu_mesh.h"
#include "platform/desktop/render/shader_sources.h"

#include <vector>

namespace sr {
namespace {

// With a buffer bound, GL reads its pointer arguments as byte offsets into that buffer.
const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

// Fills a streamed buffer, growing it (to the next power of two) only when too small, so a
// steady frame allocates nothing.
void streamInto(GLenum target, GLuint buffer, std::size_t& capacityBytes, const void* data, std::size_t bytes) {
  glBindBuffer(target, buffer);
  if (bytes > capacityBytes) {
    // Starts from 4096 bytes, so 5000 bytes grow the buffer to 8192.
    std::size_t grown = 4096;
    while (grown < bytes) grown *= 2;
    capacityBytes = grown;
    // Passing no data allocates new storage and drops the old contents; the upload below then
    // fills it from the start.
    glBufferData(target, static_cast<GLsizeiptr>(capacityBytes), nullptr, GL_DYNAMIC_DRAW);
  }
  if (bytes) glBufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

// One white texel, bound wherever a batch has no texture of its own, so unit 0 does not keep the
// previous batch's texture.
constexpr std::uint8_t WhitePixel[4] = {255, 255, 255, 255};

}  // namespace

// Builds the programs one after another and stops at the first that fails; those already built are
// released as their optionals go out of scope.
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
      instanceBuffer_(GlBuffer::make()),
      particleArray_(GlVertexArray::make()),
      particleCorners_(GlBuffer::make()),
      particleBuffer_(GlBuffer::make()),
      quadArray_(GlVertexArray::make()),
      quadBuffer_(GlBuffer::make()),
      quadIndices_(GlBuffer::make()) {
  // Particles: a unit quad's corners, then per-instance centre + size and colour.
  const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
  // The vertex array records the attribute setup that follows, so drawing only needs to bind it
  // again.
  glBindVertexArray(particleArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, particleCorners_.name());
  glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 8, byteOffset(0));
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.name());
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(0));
  // A divisor of 1 advances the attribute once per instance, so all six corners share one
  // particle's values.
  glVertexAttribDivisor(1, 1);
  glEnableVertexAttribArray(2);
  // The colour starts after x, y, z and sizeMeters: four floats, 16 bytes.
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(16));
  glVertexAttribDivisor(2, 1);

  glBindVertexArray(quadArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, quadBuffer_.name());
  // The index buffer binding is part of the vertex array's state, so binding quadArray_ later
  // brings the indices with it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.name());
  const GLsizei stride = sizeof(QuadVertex);
  glEnableVertexAttribArray(0);
  // The offsets follow QuadVertex: position at 0, texture coordinates at 12, colour at 20 and kind
  // at 36.
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(12));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, byteOffset(20));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, byteOffset(36));
  glBindVertexArray(0);

  // glUniform calls act on the program in use, so each is made current first. The values stay with
  // the program and need no setting per frame.
  meshProgram_.use();
  glUniform1i(meshProgram_.uniform("uTexture"), 0);
  particleProgram_.use();
  glUniform1i(particleProgram_.uniform("uTexture"), 0);
  quadProgram_.use();
  glUniform1i(quadProgram_.uniform("uSprite"), 0);
  glUniform1i(quadProgram_.uniform("uAtlas"), 1);
}

GlRenderer::~GlRenderer() = default;

void GlRenderer::draw(const DrawList& list, int widthPixels, int heightPixels) {
  stats_ = {};
  glViewport(0, 0, widthPixels, heightPixels);
  const Color& bg = list.scene.background;
  glClearColor(bg.r, bg.g, bg.b, 1.0f);
  // glClear obeys the depth mask, so with depth writes off the depth buffer would keep the last
  // frame's values.
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  if (list.sceneOn) {
    drawMeshBatches(list);
    drawParticles(list);
    if (!list.worldTextQuads.empty()) {
      // World texts sit in the scene (depth tested) but never hide what is behind them.
      glEnable(GL_DEPTH_TEST);
      glDepthMask(GL_FALSE);
      glDisable(GL_CULL_FACE);
      // Four vertices make a quad, so 40 vertices become one batch of 10 quads.
      QuadBatch all{nullptr, 0, static_cast<std::uint32_t>(list.worldTextQuads.size() / 4)};
      drawQuads(list.worldTextQuads, &all, 1, multiply(list.scene.projection, list.scene.view));
    }
  }
  // The UI ignores scene depth; later quads cover earlier ones, so the order of the list decides
  // what is on top.
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  drawQuads(list.uiQuads, list.uiBatches.data(), list.uiBatches.size(),
            pixelProjection(static_cast<float>(widthPixels), static_cast<float>(heightPixels)));
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glBindVertexArray(0);
}

void GlRenderer::drawMeshBatches(const DrawList& list) {
  // With no batch there is nothing to upload or set up.
  if (list.opaque.empty() && list.transparent.empty()) return;
  const SceneSetup& s = list.scene;
  streamInto(GL_ARRAY_BUFFER, instanceBuffer_.name(), instanceCapacityBytes_, list.instances.data(),
             list.instances.size() * sizeof(Matrix4));
  meshProgram_.use();
  Matrix4 viewProjection = multiply(s.projection, s.view);
  glUniformMatrix4fv(meshProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  glUniform3f(meshProgram_.uniform("uCameraPosition"), s.cameraPosition.x, s.cameraPosition.y, s.cameraPosition.z);
  glUniform3f(meshProgram_.uniform("uTowardsLight"), s.towardsLight.x, s.towardsLight.y, s.towardsLight.z);
  glUniform3f(meshProgram_.uniform("uLightColor"), s.lightColor.r, s.lightColor.g, s.lightColor.b);
  glUniform3f(meshProgram_.uniform("uAmbient"), s.ambient.r, s.ambient.g, s.ambient.b);
  glUniform4f(meshProgram_.uniform("uFogColor"), s.fogColor.r, s.fogColor.g, s.fogColor.b, s.fogColor.a);
  glUniform2f(meshProgram_.uniform("uFogRange"), s.fogStartMeters, s.fogEndMeters);
  glUniform1f(meshProgram_.uniform("uFogOn"), s.fogOn ? 1.0f : 0.0f);
  const GLint color = meshProgram_.uniform("uColor");
  const GLint lit = meshProgram_.uniform("uLit");
  const GLint uv = meshProgram_.uniform("uUvScaleOffset");

  auto drawBatch = [&](const MeshBatch& b) {
    const MaterialLook& m = b.look;
    glUniform4f(color, m.color.r, m.color.g, m.color.b, m.color.a);
    glUniform1f(lit, m.lit ? 1.0f : 0.0f);
    glUniform4f(uv, m.uvScale.x, m.uvScale.y, m.uvOffset.x, m.uvOffset.y);
    (m.texture ? m.texture : &white_)->bind(0);
    // The batch's first instance is passed as a byte offset into the shared buffer, since GL ES
    // 3.0 has no instanced draw that takes a base instance.
    b.mesh->drawInstanced(instanceBuffer_.name(), b.firstInstance * sizeof(Matrix4),
                          static_cast<int>(b.instanceCount), b.firstIndex, b.indexCount);
    ++stats_.drawCallCount;
    // 36 indices drawn for 10 instances count as 120 triangles.
    stats_.triangleCount += static_cast<long long>(b.indexCount / 3) * b.instanceCount;
  };

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_TRUE);
  glEnable(GL_CULL_FACE);
  glCullFace(GL_BACK);
  glFrontFace(GL_CCW);
  glDisable(GL_BLEND);
  for (const MeshBatch& b : list.opaque) drawBatch(b);

  glEnable(GL_BLEND);
  // Alpha has its own factors so that blending over an opaque pixel keeps it opaque: source alpha
  // 0.5 over 1 gives 0.5 + 0.5 = 1, where GL_SRC_ALPHA would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Transparent surfaces are still tested against the opaque depth but do not write their own, so
  // one cannot hide another drawn after it. They are drawn in list order, which must already be
  // farthest first.
  glDepthMask(GL_FALSE);
  for (const MeshBatch& b : list.transparent) drawBatch(b);
  glDepthMask(GL_TRUE);
}

void GlRenderer::drawParticles(const DrawList& list) {
  if (list.particleBatches.empty()) return;
  const SceneSetup& s = list.scene;
  streamInto(GL_ARRAY_BUFFER, particleBuffer_.name(), particleCapacityBytes_, list.particles.data(),
             list.particles.size() * sizeof(ParticleInstance));
  particleProgram_.use();
  Matrix4 viewProjection = multiply(s.projection, s.view);
  glUniformMatrix4fv(particleProgram_.uniform("uViewProjection"), 1, GL_FALSE, viewProjection.data());
  glUniform3f(particleProgram_.uniform("uCameraRight"), s.cameraRight.x, s.cameraRight.y, s.cameraRight.z);
  glUniform3f(particleProgram_.uniform("uCameraUp"), s.cameraUp.x, s.cameraUp.y, s.cameraUp.z);
  const GLint textured = particleProgram_.uniform("uTextured");
  glBindVertexArray(particleArray_.name());
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  // glVertexAttribPointer captures the buffer bound at the time of the call, so the particle
  // buffer must be bound before the loop re-points the attributes.
  glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_.name());
  for (const ParticleBatch& b : list.particleBatches) {
    // Additive particles only add light, so their order among themselves does not change the
    // colour.
    if (b.additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUniform1f(textured, b.texture ? 1.0f : 0.0f);
    (b.texture ? b.texture : &white_)->bind(0);
    // Re-pointing both instance attributes selects the batch's range: at 32 bytes a particle,
    // first = 100 puts the centres at 3200 and the colours at 3216.
    const std::size_t offset = b.first * sizeof(ParticleInstance);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(offset));
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleInstance), byteOffset(offset + 16));
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(b.count));
    ++stats_.drawCallCount;
    stats_.triangleCount += 2LL * b.count;
  }
  glDepthMask(GL_TRUE);
}

// Must run with quadArray_ bound, as the index buffer bound here attaches to the current vertex
// array. The indices depend only on the quad count, so they are rebuilt only when more quads are
// needed than before.
void GlRenderer::ensureQuadIndices(std::size_t quadCount) {
  if (quadCount <= quadIndexCapacity_) return;
  // 1500 quads give a capacity of 2048, that is 12288 indices.
  std::size_t capacity = 1024;
  while (capacity < quadCount) capacity *= 2;
  std::vector<std::uint32_t> indices(capacity * 6);
  for (std::uint32_t q = 0; q < capacity; ++q) {
    const std::uint32_t v = q * 4;
    // Two triangles share the diagonal from the first corner to the third; quad 1 uses 4, 5, 6 and
    // 4, 6, 7.
    const std::uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
    std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  quadIndexCapacity_ = capacity;
}

// Sets blending but leaves depth and culling to the caller, which lets world texts be depth tested
// and the UI not.
void GlRenderer::drawQuads(const std::vector<QuadVertex>& quads, const QuadBatch* batches, std::size_t batchCount,
                           const Matrix4& projection) {
  if (quads.empty() || batchCount == 0) return;
  glBindVertexArray(quadArray_.name());
  ensureQuadIndices(quads.size() / 4);
  streamInto(GL_ARRAY_BUFFER, quadBuffer_.name(), quadCapacityBytes_, quads.data(), quads.size() * sizeof(QuadVertex));
  quadProgram_.use();
  glUniformMatrix4fv(quadProgram_.uniform("uProjection"), 1, GL_FALSE, projection.data());
  // The atlas stays on unit 1 for the whole call while the sprite on unit 0 changes per batch.
  atlas_.bind(1);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (std::size_t i = 0; i < batchCount; ++i) {
    const QuadBatch& b = batches[i];
    if (b.quadCount == 0) continue;
    (b.sprite ? b.sprite : &white_)->bind(0);
    // The offset is in bytes: firstQuad = 10 skips 60 indices of 4 bytes, so it starts at 240.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_INT,
                   byteOffset(static_cast<std::size_t>(b.firstQuad) * 6 * sizeof(std::uint32_t)));
    ++stats_.drawCallCount;
    stats_.triangleCount += 2LL * b.quadCount;
  }
}

}  // namespace sr
