#include "engine/render/recipe_cursor.h"

#include "engine/core/field_codec.h"

#include <cstdint>

namespace sr {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

bool readRecipeFloats(JsonCursor& c, float* out, int minCount, int maxCount) {
  if (!c.enterArray()) return false;
  nlohmann::json number;
  int count = 0;
  while (c.nextElement()) {
    if (count == maxCount || !c.readNumber(number) || !fitsFloat(number)) return false;
    out[count++] = number.get<float>();
  }
  return !c.failed() && count >= minCount;
}

bool readRecipeColor(JsonCursor& c, Color& out) {
  float v[4] = {1, 1, 1, 1};
  if (c.peek() == JsonCursor::Kind::Array) {
    if (!readRecipeFloats(c, v, 3, 4)) return false;
  } else {
    std::string_view s;
    if (!c.readString(s) || (s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
      const int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
      if (hi < 0 || lo < 0) return false;
      v[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
  }
  out = {v[0], v[1], v[2], v[3]};
  return true;
}

bool readRecipeColors(JsonCursor& c, std::vector<Color>& out) {
  if (!c.enterArray()) return false;
  out.clear();
  while (c.nextElement()) {
    Color color;
    if (!readRecipeColor(c, color)) return false;
    out.push_back(color);
  }
  return !c.failed();
}

bool readRecipeInt(JsonCursor& c, int& out, int min, int max) {
  nlohmann::json value;
  if (!c.readNumber(value) || !value.is_number_integer()) return false;
  if (value.is_number_unsigned() && value.get<std::uint64_t>() > static_cast<std::uint64_t>(max)) return false;
  const auto v = value.get<std::int64_t>();
  if (v < min || v > max) return false;
  out = static_cast<int>(v);
  return true;
}

}  // namespace sr
