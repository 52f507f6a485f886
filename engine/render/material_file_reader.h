#pragma once
// Reading a material file (the format in material_library.h) into its values, before the
// library resolves the texture it names. Two readers of the one format:
// - readMaterialFile reads a parsed document through an AssetReader and refuses a bad file
//   with its place and field;
// - readMaterialFileDirect reads the text with a JsonCursor and builds no tree: a level
//   names over a hundred material files of a few lines each, and parsing each into a
//   located tree cost more than everything else done with it. It accepts only files that
//   readMaterialFile accepts, with the same values, and words no refusal: for anything
//   wrong (or anything it does not know) it returns false, and the caller reads the file
//   as a document to refuse it.

#include "engine/math/vec.h"

#include <string>
#include <string_view>

namespace sr {

class AssetReader;

struct MaterialFile {
  Color color;
  bool hasTexture = false;  // whether "mainTexture" is given
  std::string mainTexture;  // the texture key, when given
  Vec2 tiling{1, 1};
  bool transparent = false;
  bool unlit = false;
};

// False after the reader refused a field (its error() names it). The texture is only read
// as a key: looking it up, and refusing it at "mainTexture", is the caller's.
bool readMaterialFile(AssetReader& reader, MaterialFile& out);

// Fills `out` (fresh) from `text`; false, with `out` left half-filled, for a file to read
// through readMaterialFile instead.
bool readMaterialFileDirect(std::string_view text, MaterialFile& out);

}  // namespace sr
