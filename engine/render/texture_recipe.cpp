/*
 * Turns a recipe into pixels in two stages that meet in TextureRecipe. Reading checks fields in a
 * fixed order and stops at the first refusal, which the AssetReader words. Painting relies on
 * those checks: it indexes colours and divides by cell sizes without testing them again. Between
 * the two, generateTexture copies the recipe into the texture, and the fill function for its
 * pattern runs when the pixels are first asked for, writing through put into a Canvas whose buffer
 * becomes the result.
 */
#include "engine/render/texture_recipe.h"

#include "engine/math/scalar.h"
#include "engine/assets/asset_reader.h"

#include <algorithm>
#include <cmath>

namespace sr {

namespace {

constexpr int maxTexturePixels = 4096;  // per side; what every GLES 3.0 device samples
constexpr int maxPatternColors = 16;

// Reads the required list, then checks its length. The refusal can dereference the member because
// the read before it has succeeded. Limits of 1 and 1 are worded "exactly 1 colour", limits of 2
// and 16 "from 2 to 16 colours".
bool readColors(AssetReader& r, std::vector<Color>& colors, int minCount, int maxCount) {
  if (!r.read("colors", colors, true)) return false;
  if (static_cast<int>(colors.size()) >= minCount && static_cast<int>(colors.size()) <= maxCount) return true;
  std::string expected = minCount == maxCount ? "exactly " + std::to_string(minCount)
                                              : "from " + std::to_string(minCount) + " to " + std::to_string(maxCount);
  return r.refuseField(*r.member("colors"), "colors",
                       "expected " + expected + (maxCount == 1 ? " colour" : " colours") + ", got " +
                           std::to_string(colors.size()));
}

bool readStripes(AssetReader& r, TextureRecipe& out) {
  if (!r.onlyKeys({"pattern", "width", "height", "colors", "filter", "widths", "axis"})) return false;
  if (!readColors(r, out.colors, 2, maxPatternColors)) return false;
  std::string axis = "x";
  if (!r.read("axis", axis, false)) return false;
  if (axis != "x" && axis != "y")
    return r.refuseField(*r.member("axis"), "axis", "expected \"x\" or \"y\", got " + describeJson(*r.member("axis")));
  out.alongY = axis == "y";
  if (!r.read("widths", out.widths, false)) return false;
  // Without the key, out.widths stays empty and fillStripes shares the side out equally. A written
  // empty list is refused here, since there are at least two colours to match.
  if (const nlohmann::json* at = r.member("widths")) {
    if (out.widths.size() != out.colors.size())
      return r.refuseField(*at, "widths",
                           "expected one width per colour (" + std::to_string(out.colors.size()) + "), got " +
                               std::to_string(out.widths.size()));
    // A width of at least 1 keeps the period in fillStripes above zero, which its remainder needs.
    for (std::size_t i = 0; i < out.widths.size(); ++i)
      if (out.widths[i] < 1 || out.widths[i] > maxTexturePixels)
        return r.refuseField((*at)[i], "widths", "expected a width from 1 to 4096 pixels, got " + describeJson((*at)[i]));
  }
  return true;
}

bool readVec2(const nlohmann::json& j, Vec2& out) {
  // The types are tested before the conversion because nlohmann's get throws on a value that is
  // not a number.
  if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
  out = {j[0].get<float>(), j[1].get<float>()};
  return true;
}

bool readShapes(AssetReader& r, TextureRecipe& out) {
  if (!r.onlyKeys({"pattern", "width", "height", "colors", "filter", "shapes"})) return false;
  if (!readColors(r, out.colors, 2, maxPatternColors)) return false;
  const nlohmann::json* list = r.member("shapes");
  // A missing list has no place of its own to report, so the refusal points at "pattern", which
  // the caller has already read as a required field.
  if (!list || !list->is_array() || list->empty() || list->size() > 64)
    return r.refuseField(list ? *list : *r.member("pattern"), "shapes",
                         "expected a list of 1 to 64 shapes, got " + (list ? describeJson(*list) : std::string("nothing")));
  for (const nlohmann::json& j : *list) {
    TextureShape shape;
    auto refuse = [&](const std::string& what) { return r.refuseField(j, "shapes", what + ", got " + describeJson(j)); };
    if (!j.is_object() || !j.contains("kind") || !j["kind"].is_string())
      return refuse("expected a shape {\"kind\": \"disc\" | \"ring\" | \"line\" | \"box\", ...}");
    const std::string kind = j["kind"].get<std::string>();
    std::vector<std::string> keys;  // a list, not an initializer_list: its items must outlive the branch
    if (kind == "disc") shape.kind = ShapeKindOfTexture::Disc, keys = {"kind", "center", "radius", "color"};
    else if (kind == "ring") shape.kind = ShapeKindOfTexture::Ring, keys = {"kind", "center", "radius", "thickness", "color"};
    else if (kind == "line") shape.kind = ShapeKindOfTexture::Line, keys = {"kind", "from", "to", "thickness", "color"};
    else if (kind == "box") shape.kind = ShapeKindOfTexture::Box, keys = {"kind", "center", "size", "color"};
    else return refuse("expected the kind \"disc\", \"ring\", \"line\" or \"box\"");
    // Keys are checked against the kind, so a "radius" on a box is refused instead of being
    // silently ignored.
    for (auto it = j.begin(); it != j.end(); ++it)
      if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
        return refuse("a " + kind + " takes no \"" + it.key() + "\"");
    // An absent key is skipped and leaves the default from TextureShape in place: a disc without a
    // centre sits at 0.5, 0.5.
    for (const char* key : {"center", "from", "to", "size"}) {
      if (!j.contains(key)) continue;
      Vec2& v = std::string(key) == "center" ? shape.center : std::string(key) == "from" ? shape.from
                                                            : std::string(key) == "to"   ? shape.to
                                                                                         : shape.size;
      if (!readVec2(j[key], v)) return refuse(std::string("expected \"") + key + "\" as [x, y] fractions");
    }
    for (const char* key : {"radius", "thickness"}) {
      if (!j.contains(key)) continue;
      if (!j[key].is_number() || j[key].get<float>() <= 0 || j[key].get<float>() > 2)
        return refuse(std::string("expected \"") + key + "\" as a fraction above 0 and at most 2");
      (std::string(key) == "radius" ? shape.radius : shape.thickness) = j[key].get<float>();
    }
    // A line is the one kind with required places; a ring without a radius, for example, takes the
    // default 0.25.
    if (kind == "line" && (!j.contains("from") || !j.contains("to"))) return refuse("a line needs \"from\" and \"to\"");
    if (j.contains("color")) {
      // The range depends on this recipe's own colours, which is why they are read before the
      // shapes. fillShapes later uses the index unchecked. A shape without the key keeps index 1,
      // which exists because at least two colours are required.
      if (!j["color"].is_number_integer() || j["color"].get<int>() < 0 ||
          j["color"].get<int>() >= static_cast<int>(out.colors.size()))
        return refuse("expected \"color\" as the index of one of the " + std::to_string(out.colors.size()) + " colours");
      shape.color = j["color"].get<int>();
    }
    out.shapes.push_back(shape);
  }
  return true;
}

}  // namespace

// Checks in two steps: the key list here is the union over the patterns, and the branch for the
// pattern then narrows it with onlyKeys. A new field therefore has to be added to this list, to
// its branch and to the direct reader's key table.
bool readTextureRecipe(AssetReader& r, TextureRecipe& out) {
  if (!r.expectObject(
          {"pattern", "width", "height", "colors", "filter", "widths", "axis", "cellSize", "octaves", "seed", "shapes"}))
    return false;
  std::string pattern;
  if (!r.read("pattern", pattern, true)) return false;
  if (!r.readInt("width", out.width, 1, maxTexturePixels, true) ||
      !r.readInt("height", out.height, 1, maxTexturePixels, true))
    return false;
  std::string filter = "linear";
  if (!r.read("filter", filter, false)) return false;
  if (filter != "linear" && filter != "nearest")
    return r.refuseField(*r.member("filter"), "filter",
                         "expected \"linear\" or \"nearest\", got " + describeJson(*r.member("filter")));
  out.filter = filter == "nearest" ? TextureFilter::Nearest : TextureFilter::Linear;

  if (pattern == "solid") {
    out.pattern = TexturePattern::Solid;
    return r.onlyKeys({"pattern", "width", "height", "colors", "filter"}) && readColors(r, out.colors, 1, 1);
  }
  if (pattern == "stripes") {
    out.pattern = TexturePattern::Stripes;
    return readStripes(r, out);
  }
  if (pattern == "checks") {
    out.pattern = TexturePattern::Checks;
    return r.onlyKeys({"pattern", "width", "height", "colors", "filter", "cellSize"}) &&
           readColors(r, out.colors, 2, maxPatternColors) &&
           r.readInt("cellSize", out.cellSize, 1, maxTexturePixels, false);
  }
  if (pattern == "noise") {
    out.pattern = TexturePattern::Noise;
    // Replaces the struct's default of 8, and must come before the optional read below, which
    // overwrites it only when the recipe gives a size.
    out.cellSize = 16;
    int seed = 1;
    bool ok = r.onlyKeys({"pattern", "width", "height", "colors", "filter", "cellSize", "octaves", "seed"}) &&
              readColors(r, out.colors, 2, 2) && r.readInt("cellSize", out.cellSize, 1, maxTexturePixels, false) &&
              r.readInt("octaves", out.octaves, 1, 8, false) && r.readInt("seed", seed, 0, 1 << 30, false);
    // The seed is read as a signed int limited to 0..2^30, so the conversion keeps its value.
    out.seed = static_cast<std::uint32_t>(seed);
    return ok;
  }
  if (pattern == "shapes") {
    out.pattern = TexturePattern::Shapes;
    return readShapes(r, out);
  }
  return r.refuseField(*r.member("pattern"), "pattern",
                       "expected one of \"solid\" \"stripes\" \"checks\" \"noise\" \"shapes\", got " +
                           describeJson(*r.member("pattern")));
}

namespace {

// Clamps before scaling, so a channel outside 0..1 cannot wrap around in the byte. lround rounds
// halves away from zero: 0.5 gives 127.5 and so 128.
std::uint8_t toByte(float channel) {
  return static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255.0f));
}

// The pixels being painted, before they become a texture's.
struct Canvas {
  int width = 0, height = 0;
  std::vector<std::uint8_t> pixels;
};

// Pixels lie row after row, four bytes each: in a canvas 64 wide, (3, 2) starts at byte (2 * 64 +
// 3) * 4 = 524. Nothing checks the bounds, so callers must stay inside the canvas.
void put(Canvas& t, int x, int y, Color c) {
  std::uint8_t* p = t.pixels.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(t.width) +
                                       static_cast<std::size_t>(x)) * 4;
  p[0] = toByte(c.r);
  p[1] = toByte(c.g);
  p[2] = toByte(c.b);
  p[3] = toByte(c.a);
}

// A well-mixed 32-bit hash of a lattice point, mapped to [0, 1].
float latticeValue(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
  // Unsigned arithmetic wraps by definition, which keeps the result the same on every platform;
  // signed overflow would be undefined.
  std::uint32_t h = seed * 0x9E3779B1u ^ x * 0x85EBCA77u ^ y * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  // A float holds 24-bit integers exactly, so the largest value divides to exactly 1.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0xFFFFFFu);
}

// Smooth value noise that repeats every `cellsX` x `cellsY` cells, sampled at (fx, fy) in
// cell units.
float tilingNoise(float fx, float fy, int cellsX, int cellsY, std::uint32_t seed) {
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
  // Smoothstep: the slope is zero at both ends of a cell, so neighbouring cells join without a
  // crease. A quarter of the way in, 0.25 becomes 0.0625 * 2.5 = 0.15625.
  tx = tx * tx * (3 - 2 * tx);
  ty = ty * ty * (3 - 2 * ty);
  // C++ remainders take the sign of the dividend, hence the second addition: with n = 4, -1
  // becomes 3. In the last cell x0 + 1 equals cellsX and wraps to 0, so the right edge blends
  // towards the values the left edge starts from. That is what makes the noise tile.
  auto wrap = [](int v, int n) { return static_cast<std::uint32_t>(((v % n) + n) % n); };
  std::uint32_t xa = wrap(x0, cellsX), xb = wrap(x0 + 1, cellsX);
  std::uint32_t ya = wrap(y0, cellsY), yb = wrap(y0 + 1, cellsY);
  float bottom = lerp(latticeValue(xa, ya, seed), latticeValue(xb, ya, seed), tx);
  float top = lerp(latticeValue(xa, yb, seed), latticeValue(xb, yb, seed), tx);
  return lerp(bottom, top, ty);
}

// Builds a list of widths, adds them up to a period, and finds each pixel's band by its position
// within that period. Given widths are used as they are, so the texture tiles when their sum
// divides the side.
void fillStripes(Canvas& t, const TextureRecipe& r) {
  const int extent = r.alongY ? t.height : t.width;
  const int n = static_cast<int>(r.colors.size());
  std::vector<int> widths = r.widths;
  if (widths.empty()) {
    // Equal shares of the side, the first ones a pixel wider when it does not divide, so the
    // pattern's period is the side and the texture tiles without a seam.
    widths.assign(static_cast<std::size_t>(n), std::max(1, extent / n));
    // A side of 10 with three colours gives 4, 3, 3. With fewer pixels than colours each band
    // stays one pixel wide and the last colours fall beyond the side; the second condition stops
    // those bands from being widened.
    for (int k = 0; k < extent % n && extent >= n; ++k) ++widths[static_cast<std::size_t>(k)];
  }
  int period = 0;
  for (int w : widths) period += w;
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      // With widths 28 and 4, x = 61 gives 61 % 32 = 29; taking off 28 leaves 1, inside the second
      // band. The walk cannot run past the list because the remainder is below the sum of the
      // widths.
      int along = (r.alongY ? y : x) % period;
      int k = 0;
      while (along >= widths[static_cast<std::size_t>(k)]) along -= widths[static_cast<std::size_t>(k++)];
      put(t, x, y, r.colors[static_cast<std::size_t>(k)]);
    }
}

// Adds the cell's column and row and takes the remainder by the number of colours. With cells of 8
// pixels and two colours, (20, 9) is in column 2, row 1: 3 % 2 picks colour 1. Cells with an equal
// sum share a colour, hence the diagonals with three or more.
void fillChecks(Canvas& t, const TextureRecipe& r) {
  const int n = static_cast<int>(r.colors.size());
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x)
      put(t, x, y, r.colors[static_cast<std::size_t>((x / r.cellSize + y / r.cellSize) % n)]);
}

void fillNoise(Canvas& t, const TextureRecipe& r) {
  // A whole number of cells has to fit each side or the noise would not tile, so the real cell
  // size is only close to the one asked for: 100 pixels with cells of 16 give 6 cells of about
  // 16.7. A cell larger than the side still counts as one.
  const int baseX = std::max(1, t.width / r.cellSize), baseY = std::max(1, t.height / r.cellSize);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      float sum = 0, amplitude = 1, total = 0;
      for (int o = 0; o < r.octaves; ++o) {
        // Each octave doubles the cells per side, which keeps the count whole. At the largest
        // recipe values that is 4096 << 7 = 524288, well within an int.
        int cellsX = baseX << o, cellsY = baseY << o;
        float fx = (static_cast<float>(x) + 0.5f) * static_cast<float>(cellsX) / static_cast<float>(t.width);
        float fy = (static_cast<float>(y) + 0.5f) * static_cast<float>(cellsY) / static_cast<float>(t.height);
        // Each octave gets its own seed, so the layers do not repeat the same lattice values; the
        // unsigned sum may wrap.
        sum += amplitude * tilingNoise(fx, fy, cellsX, cellsY, r.seed + static_cast<std::uint32_t>(o) * 0x68E31DA4u);
        total += amplitude;
        amplitude *= 0.5f;
      }
      // Dividing by the summed weights, 1 + 0.5 + 0.25 = 1.75 for three octaves, brings the result
      // back to 0..1. At least one octave is needed, or this would be 0 / 0.
      put(t, x, y, lerp(r.colors[0], r.colors[1], sum / total));
    }
}

// Distance in pixels from (px, py) to the shape's edge: negative inside.
float signedDistance(const TextureShape& s, float px, float py, float w, float h) {
  const float scale = std::min(w, h);  // radii and thicknesses are fractions of the shorter side
  switch (s.kind) {
    case ShapeKindOfTexture::Disc:
      return std::hypot(px - s.center.x * w, py - s.center.y * h) - s.radius * scale;
    case ShapeKindOfTexture::Ring:
      // The radius runs to the middle of the band, with half the thickness on either side. On a
      // 128 pixel square, radius 0.3 and thickness 0.05 cover 35.2 to 41.6 pixels from the centre.
      return std::abs(std::hypot(px - s.center.x * w, py - s.center.y * h) - s.radius * scale) - 0.5f * s.thickness * scale;
    case ShapeKindOfTexture::Line: {
      const float ax = s.from.x * w, ay = s.from.y * h, bx = s.to.x * w, by = s.to.y * h;
      const float dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
      // Position of the nearest point along the segment. Clamping it to the ends gives the line
      // its round caps, and the length test turns a line whose ends coincide into a dot instead of
      // dividing by zero.
      const float t = len2 > 0 ? clamp01(((px - ax) * dx + (py - ay) * dy) / len2) : 0.0f;
      return std::hypot(px - (ax + t * dx), py - (ay + t * dy)) - 0.5f * s.thickness * scale;
    }
    case ShapeKindOfTexture::Box: {
      // Unlike radii, box sizes scale with their own side, so a size of [1, 1] fills a texture
      // that is not square.
      const float qx = std::abs(px - s.center.x * w) - 0.5f * s.size.x * w;
      const float qy = std::abs(py - s.center.y * h) - 0.5f * s.size.y * h;
      const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
      // Outside, the first term is the distance to the nearest edge or corner and the second is 0.
      // Inside, the first is 0 and the second is the negative distance to the nearest edge.
      return outside + std::min(std::max(qx, qy), 0.0f);
    }
  }
  return 1;
}

// Blends colours that are not premultiplied by alpha, so the result is divided by the combined
// alpha. Half coverage of an opaque colour over a clear base gives alpha 0.5 with the top colour
// unchanged, so glyph edges do not pick up the clear colour. A combined alpha of zero returns
// early to avoid dividing by it.
Color over(Color base, Color top, float coverage) {
  const float a = top.a * coverage;
  const float outA = a + base.a * (1 - a);
  if (outA <= 0) return Color::clear();
  auto mix = [&](float t, float b) { return (t * a + b * base.a * (1 - a)) / outA; };
  return {mix(top.r, base.r), mix(top.g, base.g), mix(top.b, base.b), outA};
}

void fillShapes(Canvas& t, const TextureRecipe& r) {
  const float w = static_cast<float>(t.width), h = static_cast<float>(t.height);
  for (int y = 0; y < t.height; ++y)
    for (int x = 0; x < t.width; ++x) {
      Color c = r.colors[0];
      // Distances are measured from the pixel's centre, so a shape centred at 0.5 comes out
      // symmetric.
      const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
      for (const TextureShape& s : r.shapes) {
        // A pixel-wide soft edge: full inside, none half a pixel outside.
        const float coverage = clamp01(0.5f - signedDistance(s, px, py, w, h));
        if (coverage > 0) c = over(c, r.colors[static_cast<std::size_t>(s.color)], coverage);
      }
      put(t, x, y, c);
    }
}

}  // namespace

std::vector<std::uint8_t> paintTexture(const TextureRecipe& recipe) {
  Canvas t;
  t.width = recipe.width;
  t.height = recipe.height;
  // Four bytes per pixel; the factors are widened before multiplying, and put relies on this size.
  t.pixels.assign(static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4, 0);
  switch (recipe.pattern) {
    case TexturePattern::Solid:
      for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x) put(t, x, y, recipe.colors[0]);
      break;
    case TexturePattern::Stripes: fillStripes(t, recipe); break;
    case TexturePattern::Checks: fillChecks(t, recipe); break;
    case TexturePattern::Noise: fillNoise(t, recipe); break;
    case TexturePattern::Shapes: fillShapes(t, recipe); break;
  }
  // The move is needed: a member of a local variable is not moved implicitly on return, so the
  // whole buffer would be copied.
  return std::move(t.pixels);
}

Texture generateTexture(const TextureRecipe& recipe) {
  Texture t;
  t.width = recipe.width;
  t.height = recipe.height;
  t.filter = recipe.filter;
  // Captures the recipe by value because painting may happen long after the caller's recipe is
  // gone; the one in TextureLibrary::get is a local.
  t.paintOnFirstUse([recipe] { return paintTexture(recipe); });
  return t;
}

}  // namespace sr
