#pragma once
// Owners of GL object names (buffers, vertex arrays, textures, framebuffers, renderbuffers):
// each deletes its name when it goes, so a pass that fails half-way leaks nothing. Only used
// while the context that made them is current; the renderer is destroyed before the window.

#include "platform/gl/objects/gl_api.h"

#include <utility>

namespace sr {

enum class GlKind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer };

template <GlKind Kind>
class GlObject {
 public:
  GlObject() = default;
  explicit GlObject(GLuint name) : name_(name) {}
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;
  GlObject(GlObject&& o) noexcept : name_(std::exchange(o.name_, 0)) {}
  GlObject& operator=(GlObject&& o) noexcept {
    if (this != &o) {
      release();
      name_ = std::exchange(o.name_, 0);
    }
    return *this;
  }
  ~GlObject() { release(); }

  // A fresh name of this kind.
  static GlObject make() {
    GLuint n = 0;
    if constexpr (Kind == GlKind::Buffer) glGenBuffers(1, &n);
    if constexpr (Kind == GlKind::VertexArray) glGenVertexArrays(1, &n);
    if constexpr (Kind == GlKind::Texture) glGenTextures(1, &n);
    if constexpr (Kind == GlKind::Framebuffer) glGenFramebuffers(1, &n);
    if constexpr (Kind == GlKind::Renderbuffer) glGenRenderbuffers(1, &n);
    return GlObject(n);
  }

  GLuint name() const { return name_; }
  explicit operator bool() const { return name_ != 0; }

 private:
  void release() {
    if (!name_) return;
    if constexpr (Kind == GlKind::Buffer) glDeleteBuffers(1, &name_);
    if constexpr (Kind == GlKind::VertexArray) glDeleteVertexArrays(1, &name_);
    if constexpr (Kind == GlKind::Texture) glDeleteTextures(1, &name_);
    if constexpr (Kind == GlKind::Framebuffer) glDeleteFramebuffers(1, &name_);
    if constexpr (Kind == GlKind::Renderbuffer) glDeleteRenderbuffers(1, &name_);
    name_ = 0;
  }
  GLuint name_ = 0;
};

using GlBuffer = GlObject<GlKind::Buffer>;
using GlVertexArray = GlObject<GlKind::VertexArray>;
using GlTexture = GlObject<GlKind::Texture>;
using GlFramebuffer = GlObject<GlKind::Framebuffer>;
using GlRenderbuffer = GlObject<GlKind::Renderbuffer>;

}  // namespace sr
