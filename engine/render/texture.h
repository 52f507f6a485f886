#pragma once
// Texture: RGBA pixels on the CPU, made from a recipe (texture_recipe.h) or given by code,
// and shared by every material that uses it. Immutable once in the TextureLibrary, so a
// backend uploads it the first time it meets its id. Materials swap textures at run time
// (the road's look per level); the pixels themselves never change.
//
// A recipe's pixels are painted the first time anything asks for them, not when the texture
// is made: a headless run never uploads a texture, so it never pays for painting one.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sr {

// How a backend samples the texture when it is magnified: smoothly, or in crisp blocks
// (checks and pixel art).
enum class TextureFilter : unsigned char { Linear, Nearest };

struct Texture {
  std::string name;      // the recipe path "textures/road_a.json" or a name given by code
  std::uint32_t id = 0;  // given by the TextureLibrary
  int width = 0, height = 0;
  TextureFilter filter = TextureFilter::Linear;

  // The pixels, given now: width * height * 4 bytes.
  void setPixels(std::vector<std::uint8_t> rgba) {
    pixels_ = std::make_shared<Pixels>();
    pixels_->rgba = std::move(rgba);
    pixels_->ready = true;
  }
  // The pixels, painted by `painter` (width * height * 4 bytes) at the first call of
  // pixels(). Copies of this texture share the painting, so it happens once.
  void paintOnFirstUse(std::function<std::vector<std::uint8_t>()> painter) {
    pixels_ = std::make_shared<Pixels>();
    pixels_->painter = std::move(painter);
  }

  // RGBA8, row-major, width * height * 4 bytes. Row 0 is v = 0, the order OpenGL uploads.
  // Safe to call from several threads: the painting happens once and the others wait for it.
  const std::vector<std::uint8_t>& pixels() const {
    static const std::vector<std::uint8_t> none;
    if (!pixels_) return none;
    Pixels& p = *pixels_;
    std::call_once(p.painted, [&p] {
      if (p.painter) p.rgba = p.painter();
      p.painter = nullptr;  // the recipe it holds is no longer needed
      p.ready = true;
    });
    return p.rgba;
  }
  // Whether the pixels exist yet (given, or painted by an earlier pixels()).
  bool painted() const { return pixels_ && pixels_->ready; }

  // The four bytes of pixel (x, y); 0 <= x < width, 0 <= y < height.
  const std::uint8_t* pixel(int x, int y) const {
    return pixels().data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(x)) * 4;
  }

 private:
  struct Pixels {
    std::once_flag painted;
    std::atomic<bool> ready{false};
    std::function<std::vector<std::uint8_t>()> painter;
    std::vector<std::uint8_t> rgba;
  };
  std::shared_ptr<Pixels> pixels_;
};

using TextureRef = std::shared_ptr<const Texture>;

}  // namespace sr
