/*
 * Reads recipe values straight from a JsonCursor: floats and single colours go to the field
 * codecs' text readers, while colour lists and ranged integers are handled here.
 */
#include "engine/render/recipe_cursor.h"

#include "engine/core/field_codec.h"

#include <cstdint>

namespace sr {

bool readRecipeFloats(JsonCursor& c, float* out, int minCount, int maxCount) {
  return readNumbersText(c, out, minCount, maxCount);
}

bool readRecipeColor(JsonCursor& c, Color& out) { return readColorText(c, out); }

bool readRecipeColors(JsonCursor& c, std::vector<Color>& out) {
  if (!c.enterArray()) return false;
  out.clear();
  while (c.nextElement()) {
    Color color;
    if (!readRecipeColor(c, color)) return false;
    out.push_back(color);
  }
  // The loop also ends when the cursor fails, so that must be told from a finished list.
  return !c.failed();
}

bool readRecipeInt(JsonCursor& c, int& out, int min, int max) {
  nlohmann::json value;
  if (!c.readNumber(value) || !value.is_number_integer()) return false;
  // Checked before the signed read, where 2^64 - 1 would turn into -1 and could pass the range
  // test.
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) return false;
  const auto v = value.get<std::int64_t>();
  if (v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace sr
