/*
 * Fills a MaterialFile from a material's JSON in two ways: through a located document whose reader
 * words each refusal, or straight from the text in one pass that only answers yes or no. Both
 * apply the same rules on required colour and positive tiling, so a change to the format has to be
 * made in both.
 */
#include "engine/render/material_file_reader.h"

#include "engine/assets/asset_reader.h"
#include "engine/render/recipe_cursor.h"

namespace sr {

bool readMaterialFile(AssetReader& r, MaterialFile& out) {
  bool ok = r.expectObject({"color", "mainTexture", "tiling", "transparent", "unlit"}) &&
            r.read("color", out.color, true) && r.read("mainTexture", out.mainTexture, false) &&
            r.read("tiling", out.tiling, false) && r.read("transparent", out.transparent, false) &&
            r.read("unlit", out.unlit, false);
  // A fresh `out` has tiling {1, 1}, which passes, so a refusal here means the file gave "tiling"
  // and the member exists to be pointed at.
  if (ok && !(out.tiling.x > 0 && out.tiling.y > 0))
    ok = r.refuseField(*r.member("tiling"), "tiling", "expected two positive repeat counts [u, v]");
  out.hasTexture = ok && r.member("mainTexture");
  return ok;
}

bool readMaterialFileDirect(std::string_view text, MaterialFile& out) {
  JsonCursor c(text);
  if (!c.enterObject()) return false;
  // One bit per key: after "color" and "unlit" `seen` is 17, and a second "unlit" finds bit 16
  // already set.
  enum : unsigned { ColorBit = 1, TextureBit = 2, TilingBit = 4, TransparentBit = 8, UnlitBit = 16 };
  unsigned seen = 0;
  std::string_view key;
  while (c.nextKey(key)) {
    unsigned bit = 0;
    // Stays false when no branch takes the key, which is how an unknown key ends the read.
    bool ok = false;
    if (key == "color") {
      bit = ColorBit;
      ok = readRecipeColor(c, out.color);
    } else if (key == "mainTexture") {
      bit = TextureBit;
      std::string_view name;
      ok = c.readString(name);
      out.mainTexture.assign(name);
      out.hasTexture = true;
    } else if (key == "tiling") {
      bit = TilingBit;
      float v[2] = {1, 1};
      ok = readRecipeFloats(c, v, 2, 2);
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
  // Rules that need the whole object: a file with tiling [0, 4] gets this far and is turned down
  // here.
  return !c.failed() && (seen & ColorBit) != 0 && out.tiling.x > 0 && out.tiling.y > 0 && c.atEnd();
}

}  // namespace sr
