#pragma once
// The values of recipe files (materials, texture recipes) read from a JsonCursor exactly as
// the field codecs and the AssetReader read them from a document, for the readers that fill
// a recipe straight from its text. Each returns false for anything the document's reading
// would refuse, and words nothing: the caller then reads the file as a document.

#include "engine/assets/json_cursor.h"
#include "engine/math/vec.h"

#include <vector>

namespace sr {

// "#rrggbb", "#rrggbbaa", [r, g, b] or [r, g, b, a] (the colour codec).
bool readRecipeColor(JsonCursor& c, Color& out);
// A list of colours (the list codec over the colour codec).
bool readRecipeColors(JsonCursor& c, std::vector<Color>& out);
// An array of `minCount` to `maxCount` numbers, each within float's range (the vector codecs).
bool readRecipeFloats(JsonCursor& c, float* out, int minCount, int maxCount);
// A whole number in [min, max] (AssetReader::readInt, and the int codec over int's range).
bool readRecipeInt(JsonCursor& c, int& out, int min, int max);

}  // namespace sr
