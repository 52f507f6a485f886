#pragma once
// A mesh in GL buffers: one interleaved vertex buffer (position, normal, uv; 32 bytes a
// vertex, the engine's layout), one index buffer, and a vertex array that also reads, per
// instance, the four columns of a world matrix and a colour from the frame's instance
// buffers. Uploaded the first time the renderer meets a mesh; drawn once per batch with
// glDrawElementsInstanced.

#include "platform/gl/objects/gl_object.h"

#include <cstddef>
#include <cstdint>

namespace sr {

// Attribute locations shared by every shader that draws meshes.
enum MeshAttribute : GLuint {
  AttributePosition = 0,
  AttributeNormal = 1,
  AttributeUv = 2,
  AttributeInstanceColumn0 = 3,  // then 4, 5, 6: the world matrix's columns
  AttributeInstanceColor = 7,
};

// Where a batch's instances are: matrix i at `matrices` byte matrixOffset + 64 i, colour i
// at `colors` byte colorOffset + 16 i.
struct InstanceRange {
  GLuint matrices = 0;
  std::size_t matrixOffset = 0;
  GLuint colors = 0;
  std::size_t colorOffset = 0;
  int count = 0;
};

class GpuMesh {
 public:
  static constexpr std::size_t VertexBytes = 32;  // 3 floats position, 3 normal, 2 uv

  // Copies `vertexCount` vertices (VertexBytes each) and `indexCount` indices into GL.
  GpuMesh(const void* vertices, std::size_t vertexCount, const std::uint32_t* indices,
          std::size_t indexCount);

  // Draws indices [firstIndex, firstIndex + indexCount) once per instance of `instances`.
  void drawInstanced(const InstanceRange& instances, std::uint32_t firstIndex, std::uint32_t indexCount) const;

  std::size_t indexCount() const { return indexCount_; }

 private:
  GlVertexArray vertexArray_;
  GlBuffer vertices_;
  GlBuffer indices_;
  std::size_t indexCount_;
};

}  // namespace sr
