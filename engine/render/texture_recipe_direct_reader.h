#pragma once
// Reads a texture recipe (the format in texture_recipe.h) straight from its text, without a
// JSON tree in between: the materials of a level name a few dozen recipes, and building a
// located tree of each cost more than reading it.
//
// It accepts only recipes that readTextureRecipe accepts and fills the same recipe from
// them, but words no refusal: for anything wrong it returns false, and the caller reads the
// file as a document to refuse it with its place and field.

#include "engine/render/texture_recipe.h"

#include <string_view>

namespace sr {

// Fills `out` (fresh) from `text`; false, with `out` left half-filled, for a recipe to read
// through readTextureRecipe instead.
bool readTextureRecipeDirect(std::string_view text, TextureRecipe& out);

}  // namespace sr
