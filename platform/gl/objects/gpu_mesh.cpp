/*
 * Uploads a mesh into GL once and then draws ranges of it many times. The constructor records the
 * vertex layout and the index buffer in the vertex array, but leaves the per-instance attributes
 * without a source. Each drawInstanced call points those at its batch's matrices and colours
 * before it draws, so an instance range must be given every time.
 */
#include "platform/gl/objects/gpu_mesh.h"

namespace sr {
namespace {

const void* byteOffset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }

constexpr GLsizei MatrixBytes = 64;
constexpr GLsizei ColorBytes = 16;

}  // namespace

GpuMesh::GpuMesh(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
                 std::size_t indexCount)
    : vertexArray_(GlVertexArray::make()),
      vertices_(GlBuffer::make()),
      indices_(GlBuffer::make()),
      indexCount_(indexCount) {
  glBindVertexArray(vertexArray_.name());
  glBindBuffer(GL_ARRAY_BUFFER, vertices_.name());
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCount * VertexBytes), vertices, GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound first; drawInstanced then gets the
  // indices just by binding the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.name());
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(std::uint32_t)), indices,
               GL_STATIC_DRAW);
  const GLsizei stride = static_cast<GLsizei>(VertexBytes);
  glEnableVertexAttribArray(AttributePosition);
  glVertexAttribPointer(AttributePosition, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(0));
  glEnableVertexAttribArray(AttributeNormal);
  glVertexAttribPointer(AttributeNormal, 3, GL_FLOAT, GL_FALSE, stride, byteOffset(12));
  glEnableVertexAttribArray(AttributeUv);
  glVertexAttribPointer(AttributeUv, 2, GL_FLOAT, GL_FALSE, stride, byteOffset(24));
  for (GLuint c = 0; c < 4; ++c) {
    // A mat4 takes four attribute slots of one vec4 each. Divisor 1 advances them once per
    // instance, not once per vertex.
    glEnableVertexAttribArray(AttributeInstanceColumn0 + c);
    glVertexAttribDivisor(AttributeInstanceColumn0 + c, 1);
  }
  glEnableVertexAttribArray(AttributeInstanceColor);
  glVertexAttribDivisor(AttributeInstanceColor, 1);
  glBindVertexArray(0);
}

void GpuMesh::drawInstanced(const InstanceRange& instances, std::uint32_t firstIndex, std::uint32_t indexCount) const {
  glBindVertexArray(vertexArray_.name());
  // GL ES 3.0 has no base instance, so each batch points the instance attributes at its
  // own range of the frame's instance buffers.
  glBindBuffer(GL_ARRAY_BUFFER, instances.matrices);
  // Columns lie 16 bytes apart: with matrixOffset 192 (the fourth matrix) they start at 192, 208,
  // 224 and 240.
  for (GLuint c = 0; c < 4; ++c)
    glVertexAttribPointer(AttributeInstanceColumn0 + c, 4, GL_FLOAT, GL_FALSE, MatrixBytes,
                          byteOffset(instances.matrixOffset + 16 * c));
  glBindBuffer(GL_ARRAY_BUFFER, instances.colors);
  glVertexAttribPointer(AttributeInstanceColor, 4, GL_FLOAT, GL_FALSE, ColorBytes, byteOffset(instances.colorOffset));
  // The index range is passed as a byte offset: firstIndex 6 starts at byte 24.
  glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                          byteOffset(firstIndex * sizeof(std::uint32_t)), instances.count);
}

}  // namespace sr
