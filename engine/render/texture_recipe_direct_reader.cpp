/*
 * Parses recipe text in one pass with a cursor, taking keys in whatever order they come. Since the
 * pattern may be written last, the loop only checks what a value can show by itself and records
 * the keys met as bits. Rules that depend on the pattern or the number of colours are applied
 * after the loop, in readShape likewise after the kind is known. A false result carries no reason,
 * as the caller then reads the document.
 */
#include "engine/render/texture_recipe_direct_reader.h"

#include "engine/render/recipe_cursor.h"

#include <climits>
#include <cstddef>
#include <string>

namespace sr {

namespace {

// These limits repeat those in texture_recipe.cpp and must change with them: a larger value here
// would accept recipes that the document reader refuses.
constexpr int maxTexturePixels = 4096;
constexpr int maxPatternColors = 16;

// The keys of a recipe, as bits of the set of keys met.
constexpr const char* recipeKeys[] = {"pattern", "width", "height",   "colors", "filter", "widths",
                                      "axis",    "cellSize", "octaves", "seed", "shapes"};
// Bit i stands for recipeKeys[i], because keyBit returns 1 << i; "colors" at index 3 gives 8. The
// enum and the array must keep the same order.
enum RecipeKey : unsigned {
  Pattern = 1u << 0, Width = 1u << 1, Height = 1u << 2, Colors = 1u << 3, Filter = 1u << 4, Widths = 1u << 5,
  Axis = 1u << 6, CellSize = 1u << 7, Octaves = 1u << 8, Seed = 1u << 9, Shapes = 1u << 10,
};
constexpr unsigned commonKeys = Pattern | Width | Height | Colors | Filter;

// The bit of `key` among `keys`, or 0 for a key not among them.
template <std::size_t N>
unsigned keyBit(std::string_view key, const char* const (&keys)[N]) {
  // The set is an unsigned, so a table can hold at most as many keys as that has bits.
  for (std::size_t i = 0; i < N; ++i)
    if (key == keys[i]) return 1u << i;
  return 0;
}

// A shape as written, checked against the recipe's colours once they are read.
struct ShapeRead {
  TextureShape shape;
  unsigned seen = 0;
  bool hasColor = false;
  // Kept as read because "shapes" may come before "colors", when the number of colours is not yet
  // known.
  nlohmann::json color;  // the "color" value, an index checked later
};

// Tied by position to the bits of ShapeKey below, as the recipe's keys are to theirs.
constexpr const char* shapeKeys[] = {"kind", "center", "from", "to", "size", "radius", "thickness", "color"};
enum ShapeKey : unsigned {
  Kind = 1u << 0, Center = 1u << 1, From = 1u << 2, To = 1u << 3, Size = 1u << 4, Radius = 1u << 5,
  Thickness = 1u << 6, ShapeColor = 1u << 7,
};

// Two numbers, converted as the shapes' reader converts them.
bool readPoint(JsonCursor& c, Vec2& out) {
  if (!c.enterArray()) return false;
  nlohmann::json number;
  float v[2];
  int count = 0;
  while (c.nextElement()) {
    // Counting before reading keeps a third number from being written past the end of v.
    if (count == 2 || !c.readNumber(number)) return false;
    v[count++] = number.get<float>();
  }
  if (c.failed() || count != 2) return false;
  out = {v[0], v[1]};
  return true;
}

// A fraction above 0 and at most 2.
bool readFraction(JsonCursor& c, float& out) {
  nlohmann::json number;
  if (!c.readNumber(number)) return false;
  const float v = number.get<float>();
  if (v <= 0 || v > 2) return false;
  out = v;
  return true;
}

// Reads one shape into a fresh ShapeRead. Repeated and unknown keys are refused at once; whether a
// key suits the kind is decided after the loop, since "radius" may be written before "kind".
bool readShape(JsonCursor& c, ShapeRead& out) {
  if (!c.enterObject()) return false;
  std::string_view key;
  while (c.nextKey(key)) {
    const unsigned bit = keyBit(key, shapeKeys);
    if (bit == 0 || (out.seen & bit) != 0) return false;
    out.seen |= bit;
    bool ok = false;
    switch (bit) {
      case Kind: {
        std::string_view kind;
        ok = c.readString(kind);
        if (kind == "disc") out.shape.kind = ShapeKindOfTexture::Disc;
        else if (kind == "ring") out.shape.kind = ShapeKindOfTexture::Ring;
        else if (kind == "line") out.shape.kind = ShapeKindOfTexture::Line;
        else if (kind == "box") out.shape.kind = ShapeKindOfTexture::Box;
        else ok = false;
        break;
      }
      case Center: ok = readPoint(c, out.shape.center); break;
      case From: ok = readPoint(c, out.shape.from); break;
      case To: ok = readPoint(c, out.shape.to); break;
      case Size: ok = readPoint(c, out.shape.size); break;
      case Radius: ok = readFraction(c, out.shape.radius); break;
      case Thickness: ok = readFraction(c, out.shape.thickness); break;
      case ShapeColor: ok = c.readNumber(out.color) && out.color.is_number_integer(); break;
    }
    if (!ok) return false;
  }
  // The key loop ends on a syntax error as well as at the closing brace, so failed() tells the two
  // apart.
  if (c.failed() || (out.seen & Kind) == 0) return false;
  unsigned allowed = 0;
  switch (out.shape.kind) {
    case ShapeKindOfTexture::Disc: allowed = Kind | Center | Radius | ShapeColor; break;
    case ShapeKindOfTexture::Ring: allowed = Kind | Center | Radius | Thickness | ShapeColor; break;
    case ShapeKindOfTexture::Line: allowed = Kind | From | To | Thickness | ShapeColor; break;
    case ShapeKindOfTexture::Box: allowed = Kind | Center | Size | ShapeColor; break;
  }
  // A box with "radius" is refused here: its Radius bit lies outside the allowed set.
  if ((out.seen & ~allowed) != 0) return false;
  if (out.shape.kind == ShapeKindOfTexture::Line && (out.seen & (From | To)) != (From | To)) return false;
  out.hasColor = (out.seen & ShapeColor) != 0;
  return true;
}

bool readShapes(JsonCursor& c, std::vector<ShapeRead>& out) {
  if (!c.enterArray()) return false;
  while (c.nextElement()) {
    // The size is tested before the new entry is made, so 64 shapes pass and a 65th is refused.
    if (out.size() == 64 || !readShape(c, out.emplace_back())) return false;
  }
  return !c.failed() && !out.empty();
}

bool readWidths(JsonCursor& c, std::vector<int>& out) {
  if (!c.enterArray()) return false;
  while (c.nextElement()) {
    int width = 0;
    if (!readRecipeInt(c, width, 1, maxTexturePixels)) return false;
    out.push_back(width);
  }
  return !c.failed();
}

}  // namespace

bool readTextureRecipeDirect(std::string_view text, TextureRecipe& out) {
  JsonCursor c(text);
  if (!c.enterObject()) return false;
  unsigned seen = 0;
  std::string pattern, filter = "linear", axis = "x";
  // Held apart from out because the default depends on the pattern: noise sets 16 below, which
  // would overwrite a size read earlier.
  int cellSize = 0, seed = 1;
  std::vector<ShapeRead> shapes;
  std::string_view key, value;
  while (c.nextKey(key)) {
    const unsigned bit = keyBit(key, recipeKeys);
    // An unknown or repeated key is the document's to refuse.
    if (bit == 0 || (seen & bit) != 0) return false;
    seen |= bit;
    bool ok = false;
    switch (bit) {
      case Pattern:
        ok = c.readString(value);
        // Copied out at once because value is used again for the filter and the axis.
        pattern.assign(value);
        break;
      case Width: ok = readRecipeInt(c, out.width, 1, maxTexturePixels); break;
      case Height: ok = readRecipeInt(c, out.height, 1, maxTexturePixels); break;
      case Colors: ok = readRecipeColors(c, out.colors); break;
      case Filter:
        ok = c.readString(value);
        filter.assign(value);
        break;
      case Widths: ok = readWidths(c, out.widths); break;
      case Axis:
        ok = c.readString(value);
        axis.assign(value);
        break;
      case CellSize: ok = readRecipeInt(c, cellSize, 1, maxTexturePixels); break;
      case Octaves: ok = readRecipeInt(c, out.octaves, 1, 8); break;
      case Seed: ok = readRecipeInt(c, seed, 0, 1 << 30); break;
      case Shapes: ok = readShapes(c, shapes); break;
    }
    if (!ok) return false;
  }
  // Text left over after the closing brace is refused as well.
  if (c.failed() || !c.atEnd()) return false;
  // Each of the four required bits must be set, so one missing key is enough to fail.
  if ((seen & (Pattern | Width | Height | Colors)) != (Pattern | Width | Height | Colors)) return false;
  if (filter != "linear" && filter != "nearest") return false;
  out.filter = filter == "nearest" ? TextureFilter::Nearest : TextureFilter::Linear;

  unsigned allowed = commonKeys;
  int minColors = 2, maxColors = maxPatternColors;
  if (pattern == "solid") {
    out.pattern = TexturePattern::Solid;
    minColors = maxColors = 1;
  } else if (pattern == "stripes") {
    out.pattern = TexturePattern::Stripes;
    allowed |= Widths | Axis;
  } else if (pattern == "checks") {
    out.pattern = TexturePattern::Checks;
    allowed |= CellSize;
  } else if (pattern == "noise") {
    out.pattern = TexturePattern::Noise;
    allowed |= CellSize | Octaves | Seed;
    maxColors = 2;
    out.cellSize = 16;
  } else if (pattern == "shapes") {
    out.pattern = TexturePattern::Shapes;
    allowed |= Shapes;
  } else {
    return false;
  }
  // An "axis" in a "checks" recipe has been read by now, but its bit is not allowed for that
  // pattern, so the recipe is refused.
  if ((seen & ~allowed) != 0) return false;
  const int colorCount = static_cast<int>(out.colors.size());
  if (colorCount < minColors || colorCount > maxColors) return false;
  // Comes after the pattern's default: noise without the key keeps 16, and with "cellSize": 4 ends
  // at 4.
  if ((seen & CellSize) != 0) out.cellSize = cellSize;
  out.seed = static_cast<std::uint32_t>(seed);
  if (out.pattern == TexturePattern::Stripes) {
    if (axis != "x" && axis != "y") return false;
    out.alongY = axis == "y";
    // Widths and colours can be compared only here, as either may be written first.
    if ((seen & Widths) != 0 && out.widths.size() != out.colors.size()) return false;
  }
  if (out.pattern == TexturePattern::Shapes) {
    if ((seen & Shapes) == 0) return false;
    for (ShapeRead& s : shapes) {
      if (s.hasColor) {
        const int index = s.color.get<int>();
        // The same range as in the document reader; a shape without "color" keeps index 1, which
        // the minimum of two colours covers.
        if (index < 0 || index >= colorCount) return false;
        s.shape.color = index;
      }
      // Appends in written order, which is the painting order, and counts on out having arrived
      // with no shapes.
      out.shapes.push_back(s.shape);
    }
  }
  return true;
}

}  // namespace sr
