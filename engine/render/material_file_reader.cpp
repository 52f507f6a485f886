#include "engine/render/material_file_reader.h"

#include "engine/assets/asset_reader.h"
#include "engine/assets/json_cursor.h"
#include "engine/core/field_codec.h"

namespace sr {

bool readMaterialFile(AssetReader& r, MaterialFile& out) {
  bool ok = r.expectObject({"color", "mainTexture", "tiling", "transparent", "unlit"}) &&
            r.read("color", out.color, true) && r.read("mainTexture", out.mainTexture, false) &&
            r.read("tiling", out.tiling, false) && r.read("transparent", out.transparent, false) &&
            r.read("unlit", out.unlit, false);
  if (ok && !(out.tiling.x > 0 && out.tiling.y > 0))
    ok = r.refuseField(*r.member("tiling"), "tiling", "expected two positive repeat counts [u, v]");
  out.hasTexture = ok && r.member("mainTexture");
  return ok;
}

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// An array of `minCount` to `maxCount` numbers, each within float's range, converted as the
// field codecs convert them.
bool readFloats(JsonCursor& c, float* out, int minCount, int maxCount) {
  if (!c.enterArray()) return false;
  nlohmann::json number;
  int count = 0;
  while (c.nextElement()) {
    if (count == maxCount || !c.readNumber(number) || !fitsFloat(number)) return false;
    out[count++] = number.get<float>();
  }
  return !c.failed() && count >= minCount;
}

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a], as the colour codec reads them.
bool readColor(JsonCursor& c, Color& out) {
  float v[4] = {1, 1, 1, 1};
  if (c.peek() == JsonCursor::Kind::Array) {
    if (!readFloats(c, v, 3, 4)) return false;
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

}  // namespace

bool readMaterialFileDirect(std::string_view text, MaterialFile& out) {
  JsonCursor c(text);
  if (!c.enterObject()) return false;
  enum : unsigned { ColorBit = 1, TextureBit = 2, TilingBit = 4, TransparentBit = 8, UnlitBit = 16 };
  unsigned seen = 0;
  std::string_view key;
  while (c.nextKey(key)) {
    unsigned bit = 0;
    bool ok = false;
    if (key == "color") {
      bit = ColorBit;
      ok = readColor(c, out.color);
    } else if (key == "mainTexture") {
      bit = TextureBit;
      std::string_view name;
      ok = c.readString(name);
      out.mainTexture.assign(name);
      out.hasTexture = true;
    } else if (key == "tiling") {
      bit = TilingBit;
      float v[2] = {1, 1};
      ok = readFloats(c, v, 2, 2);
      out.tiling = {v[0], v[1]};
    } else if (key == "transparent") {
      bit = TransparentBit;
      ok = c.readBool(out.transparent);
    } else if (key == "unlit") {
      bit = UnlitBit;
      ok = c.readBool(out.unlit);
    }
    // An unknown or repeated key is the document's to refuse.
    if (!ok || (seen & bit) != 0) return false;
    seen |= bit;
  }
  return !c.failed() && (seen & ColorBit) != 0 && out.tiling.x > 0 && out.tiling.y > 0 && c.atEnd();
}

}  // namespace sr
