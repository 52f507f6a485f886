// Texture recipes read straight from their text: the same recipe as the document's reader
// fills, bit for bit, for every shipped recipe and for every pattern, key and form of value;
// and no recipe taken that the document refuses (hand-made faults and every one-byte damage
// of small recipes), since the library refuses through the document only what the direct
// reader gave up on.
#include "engine/render/texture_recipe.h"
#include "engine/render/texture_recipe_direct_reader.h"

#include "engine/assets/asset_reader.h"
#include "engine/assets/json_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

// Every field, floats as their exact bits and sign, so two recipes compare as text.
std::string describe(const TextureRecipe& r) {
  // Built as one string so that a mismatch shows both recipes whole. A field left out here is a
  // field the comparisons below can't see, so a new member of TextureRecipe or TextureShape needs
  // its line too.
  std::ostringstream out;
  char text[48];
  // A float widens to double without rounding and %a prints it in hexadecimal, so two values one
  // bit apart print differently where a short decimal form could print them alike. The "(-)"
  // suffix spells out the sign bit, which == would miss for -0 against 0.
  const auto bits = [&](float v) {
    std::snprintf(text, sizeof text, "%a%s", static_cast<double>(v), std::signbit(v) ? "(-)" : "");
    return std::string(text);
  };
  // Enums go out as their numbers, so even a value with no name would print and compare.
  out << "pattern " << static_cast<int>(r.pattern) << " " << r.width << "x" << r.height << " filter "
      << static_cast<int>(r.filter) << " alongY " << r.alongY << " cell " << r.cellSize << " octaves " << r.octaves
      << " seed " << r.seed << "\ncolors";
  // Lists are written entry by entry with no count. A missing or extra entry still lengthens or
  // shortens its line, and the labels keep one list from running into the next.
  for (const Color& c : r.colors) out << " " << bits(c.r) << "," << bits(c.g) << "," << bits(c.b) << "," << bits(c.a);
  out << "\nwidths";
  for (int w : r.widths) out << " " << w;
  // Prints each field whatever the kind, so a disc's unused thickness and end points are compared
  // as well: both readers must leave the same defaults in fields the text doesn't set.
  for (const TextureShape& s : r.shapes)
    out << "\nshape " << static_cast<int>(s.kind) << " center " << bits(s.center.x) << "," << bits(s.center.y)
        << " radius " << bits(s.radius) << " thickness " << bits(s.thickness) << " from " << bits(s.from.x) << ","
        << bits(s.from.y) << " to " << bits(s.to.x) << "," << bits(s.to.y) << " size " << bits(s.size.x) << ","
        << bits(s.size.y) << " color " << s.color;
  return out.str();
}

// The reference side of the comparison. It can refuse at two stages, the JSON syntax and then the
// fields, and both come back as nullopt with the reason in `error`.
std::optional<TextureRecipe> readThroughDocument(const std::string& text, std::string& error) {
  std::optional<JsonDocument> document = JsonDocument::parse(text, "assets/textures/x.json", &error);
  if (!document) return std::nullopt;
  AssetReader reader(*document);
  TextureRecipe recipe;
  // A refused recipe may be partly filled, so it is dropped here instead of being returned.
  if (!readTextureRecipe(reader, recipe)) {
    error = reader.error();
    return std::nullopt;
  }
  return recipe;
}

// The direct reader takes a recipe only when the document takes it, with the same fields, and
// takes every recipe the document takes.
void expectReadersAgree(const std::string& text, const std::string& label) {
  std::string error;
  const std::optional<TextureRecipe> fromDocument = readThroughDocument(text, error);
  TextureRecipe direct;
  // `direct` is looked at only after a true result; what a refusal leaves in it doesn't matter.
  if (readTextureRecipeDirect(text, direct)) {
    // Has to be an ASSERT, since the next line dereferences the optional. It leaves this helper
    // but not the calling test, so a caller that loops must check for failure itself.
    ASSERT_TRUE(fromDocument) << label << ": taken, but the document refuses it: " << error << "\n" << text;
    EXPECT_EQ(describe(direct), describe(*fromDocument)) << label << "\n" << text;
  } else {
    EXPECT_FALSE(fromDocument) << label << ": the document takes it, the direct reader does not\n" << text;
  }
}

// Binary mode keeps line endings as they are on disk, so both readers see the file's own bytes. A
// file that can't be opened gives an empty string, not an error.
std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(TextureRecipeDirectReader, EveryShippedRecipeReadsAsTheDocumentReadsIt) {
  // The folder comes from a path fixed at build time, so the test doesn't depend on the directory
  // it is started from. If the folder is missing, the iterator throws and the test fails.
  const std::filesystem::path folder = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets" / "textures";
  int read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string text = fileText(entry.path());
    TextureRecipe direct;
    // Agreement alone would also hold if both readers refused the file. Demanding that the direct
    // reader takes it, and then that the two agree, means both must take it.
    EXPECT_TRUE(readTextureRecipeDirect(text, direct)) << entry.path();
    expectReadersAgree(text, entry.path().string());
    ++read;
  }
  // Without this, an empty folder would pass with nothing compared.
  EXPECT_GT(read, 0) << "no recipes under " << folder;
}

// `name` becomes part of the test's name, so it must be unique and made of letters, digits or
// underscores. `text` ends at its first zero byte.
struct Variant {
  const char* name;
  const char* text;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// SOLID, STRIPES and SHAPES open a recipe of that pattern; the rows vary one thing each.
#define SOLID R"({"pattern": "solid", "width": 1, "height": 1, )"
// These openings rely on adjacent literals being joined. Each stops after a comma inside the open
// object, so a row must add at least one field and the closing brace.
#define STRIPES R"({"pattern": "stripes", "width": 64, "height": 8, "colors": ["#3a3a40", "#f0f0f0"], )"
// Three colours make 0, 1 and 2 the indices a shape can use, so a row with "color": 3 is just past
// the end.
#define SHAPES R"({"pattern": "shapes", "width": 32, "height": 32, "colors": ["#00000000", "#ffffff", "#ff0000"], )"

// Rows state no expected verdict: a name such as SolidTwoColours describes the input and isn't
// checked. Many sit right at a limit, such as seed 1073741824 beside 1073741825.
// 18446744073709551615 is 2^64 - 1, which would turn into -1 if forced into a signed 64-bit
// integer, and 2.0000002 still lies above 2 after rounding to float.
const Variant variants[] = {
    {"Solid", SOLID R"("colors": ["#ffffff"]})"},
    {"SolidFilterNearest", SOLID R"("colors": [[1, 0.5, 0.25, 0.125]], "filter": "nearest"})"},
    {"SolidFilterUnknown", SOLID R"("colors": ["#ffffff"], "filter": "cubic"})"},
    {"SolidTwoColours", SOLID R"("colors": ["#ffffff", "#000000"]})"},
    {"SolidNoColours", SOLID R"("colors": []})"},
    {"SolidMissingColours", SOLID R"("filter": "linear"})"},
    {"SolidWithCellSize", SOLID R"("colors": ["#ffffff"], "cellSize": 4})"},
    {"StripesPlain", STRIPES R"("axis": "y"})"},
    {"StripesWidths", STRIPES R"("widths": [28, 4], "axis": "x"})"},
    {"StripesWidthsCountWrong", STRIPES R"("widths": [28]})"},
    {"StripesWidthZero", STRIPES R"("widths": [0, 4]})"},
    {"StripesWidthTooWide", STRIPES R"("widths": [4097, 4]})"},
    {"StripesWidthFraction", STRIPES R"("widths": [2.0, 4]})"},
    {"StripesWidthHuge", STRIPES R"("widths": [18446744073709551615, 4]})"},
    {"StripesAxisZ", STRIPES R"("axis": "z"})"},
    {"StripesWithShapes", STRIPES R"("shapes": [{"kind": "disc"}]})"},
    {"ChecksDefault", R"({"pattern": "checks", "width": 64, "height": 64, "colors": ["#ffffff", "#202020"]})"},
    {"ChecksCellSize", R"({"cellSize": 3, "pattern": "checks", "width": 8, "height": 8, "colors": ["#fff000", "#202020", "#0000ff"]})"},
    {"ChecksCellSizeZero", R"({"pattern": "checks", "width": 8, "height": 8, "colors": ["#ffffff", "#202020"], "cellSize": 0})"},
    {"ChecksSeventeenColours", R"({"pattern": "checks", "width": 8, "height": 8, "colors": ["#000000", "#000000",
        "#000000", "#000000", "#000000", "#000000", "#000000", "#000000", "#000000", "#000000", "#000000", "#000000",
        "#000000", "#000000", "#000000", "#000000", "#000000"]})"},
    {"NoiseDefault", R"({"pattern": "noise", "width": 128, "height": 128, "colors": ["#505058", "#6a6a72"]})"},
    {"NoiseEverything", R"({"pattern": "noise", "width": 16, "height": 4096, "colors": ["#505058", "#6a6a72"],
        "cellSize": 5, "octaves": 8, "seed": 1073741824})"},
    {"NoiseSeedTooLarge", R"({"pattern": "noise", "width": 16, "height": 16, "colors": ["#505058", "#6a6a72"], "seed": 1073741825})"},
    {"NoiseSeedNegative", R"({"pattern": "noise", "width": 16, "height": 16, "colors": ["#505058", "#6a6a72"], "seed": -1})"},
    {"NoiseOctavesZero", R"({"pattern": "noise", "width": 16, "height": 16, "colors": ["#505058", "#6a6a72"], "octaves": 0})"},
    {"NoiseThreeColours", R"({"pattern": "noise", "width": 16, "height": 16, "colors": ["#505058", "#6a6a72", "#000000"]})"},
    {"NoiseWithAxis", R"({"pattern": "noise", "width": 16, "height": 16, "colors": ["#505058", "#6a6a72"], "axis": "x"})"},
    {"ShapesEveryKind", SHAPES R"("shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.3, "color": 1},
        {"color": 2, "thickness": 0.06, "to": [0.8, 0.8], "from": [0.2, -0.2], "kind": "line"},
        {"kind": "ring", "center": [0, 1], "radius": 2, "thickness": 1e-3},
        {"kind": "box", "center": [0.25, 0.75], "size": [1, 0.1], "color": 0}]})"},
    {"ShapesDefaults", SHAPES R"("shapes": [{"kind": "disc"}, {"kind": "box"}]})"},
    {"ShapesNone", SHAPES R"("shapes": []})"},
    {"ShapesMissing", SHAPES R"("filter": "nearest"})"},
    {"ShapesNotAList", SHAPES R"("shapes": {"kind": "disc"}})"},
    {"ShapeWithoutKind", SHAPES R"("shapes": [{"center": [0.5, 0.5]}]})"},
    {"ShapeUnknownKind", SHAPES R"("shapes": [{"kind": "star"}]})"},
    {"ShapeKeyOfAnotherKind", SHAPES R"("shapes": [{"kind": "disc", "thickness": 0.1}]})"},
    {"ShapeRepeatedKey", SHAPES R"("shapes": [{"kind": "disc", "radius": 0.1, "radius": 0.2}]})"},
    {"LineWithoutTo", SHAPES R"("shapes": [{"kind": "line", "from": [0, 0]}]})"},
    {"ShapeRadiusZero", SHAPES R"("shapes": [{"kind": "disc", "radius": 0}]})"},
    {"ShapeRadiusAboveTwo", SHAPES R"("shapes": [{"kind": "disc", "radius": 2.0000002}]})"},
    {"ShapePointOfThree", SHAPES R"("shapes": [{"kind": "disc", "center": [0, 0, 0]}]})"},
    {"ShapePointOfText", SHAPES R"("shapes": [{"kind": "disc", "center": [0, "0"]}]})"},
    {"ShapeColourOutOfRange", SHAPES R"("shapes": [{"kind": "disc", "color": 3}]})"},
    {"ShapeColourNegative", SHAPES R"("shapes": [{"kind": "disc", "color": -1}]})"},
    {"ShapeColourFraction", SHAPES R"("shapes": [{"kind": "disc", "color": 1.0}]})"},
    {"ShapeNotAnObject", SHAPES R"("shapes": ["disc"]})"},
    {"PatternUnknown", R"({"pattern": "waves", "width": 1, "height": 1, "colors": ["#ffffff"]})"},
    {"PatternMissing", R"({"width": 1, "height": 1, "colors": ["#ffffff"]})"},
    {"WidthZero", R"({"pattern": "solid", "width": 0, "height": 1, "colors": ["#ffffff"]})"},
    {"HeightTooTall", R"({"pattern": "solid", "width": 1, "height": 4097, "colors": ["#ffffff"]})"},
    {"WidthAsFraction", R"({"pattern": "solid", "width": 1.5, "height": 1, "colors": ["#ffffff"]})"},
    {"WidthAsText", R"({"pattern": "solid", "width": "1", "height": 1, "colors": ["#ffffff"]})"},
    {"UnknownKey", R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"], "colour": 1})"},
    {"RepeatedKey", R"({"pattern": "solid", "width": 1, "width": 2, "height": 1, "colors": ["#ffffff"]})"},
    {"CommentsAndByteOrderMark", "\xEF\xBB\xBF// road\n{\"pattern\": /* flat */ \"solid\", \"width\": 1, \"height\": 1,\n"
                                 " \"colors\": [\"#a0a0a0\"]} // end\n"},
    {"EscapedPattern", R"({"pattern": "sol\u0069d", "width": 1, "height": 1, "colors": ["#ffffff"]})"},
    {"TrailingComma", R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"],})"},
    {"SecondDocument", R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"]} 1)"},
    {"Empty", ""},
};

#undef SOLID
#undef STRIPES
#undef SHAPES

class TextureRecipeVariant : public ::testing::TestWithParam<Variant> {};

// One test per row, so a disagreement in one recipe doesn't hide the others.
TEST_P(TextureRecipeVariant, BothReadersAgree) { expectReadersAgree(GetParam().text, GetParam().name); }

INSTANTIATE_TEST_SUITE_P(Recipes, TextureRecipeVariant, ::testing::ValuesIn(variants),
                         [](const auto& test) { return std::string(test.param.name); });

// Small recipes of the kinds with the most rules, damaged one byte at a time in every place:
// the byte cut, doubled, or replaced by one of a few characters that JSON gives meaning to.
TEST(TextureRecipeDirectReader, EveryDamagedRecipeIsReadAsTheDocumentReadsIt) {
  // Between them these hold nested objects, colours as text and as number lists, fractions, whole
  // numbers and named choices, so the damage lands in many kinds of value.
  const std::string wholes[] = {
      "{\"pattern\": \"shapes\", \"width\": 8, \"height\": 8, \"colors\": [\"#00000000\", [1, 0.5, 0]],\n"
      " \"shapes\": [{\"kind\": \"line\", \"from\": [0.2, 0.2], \"to\": [0.8, 0.8], \"thickness\": 0.06, \"color\": 1},\n"
      " {\"kind\": \"ring\", \"center\": [0.5, 0.5], \"radius\": 0.3, \"thickness\": 0.1}]}",
      "{\"pattern\": \"stripes\", \"width\": 10, \"height\": 2, \"colors\": [\"#e8c040\", \"#5a3e38\"],\n"
      " \"widths\": [4, 6], \"axis\": \"y\", \"filter\": \"nearest\"}",
      "{\"pattern\": \"noise\", \"width\": 16, \"height\": 16, \"colors\": [\"#505058\", \"#6a6a72\"], \"cellSize\": 4,\n"
      " \"octaves\": 3, \"seed\": 7}",
  };
  // The digits, sign, point and exponent matter as much as the brackets, because they can leave
  // valid JSON with another value: in 0.06, putting 'e' for the point gives 0e06, which is zero.
  const char replacements[] = {'"', ',', ':', '[', ']', '{', '}', '0', '9', '-', '.', 'e'};
  for (const std::string& whole : wholes) {
    // The undamaged text goes first, so a disagreement that has nothing to do with damage carries
    // its own label.
    expectReadersAgree(whole, "whole");
    for (std::size_t i = 0; i < whole.size(); ++i) {
      // For "abc" at i = 1 these are "ac" and "abbc". At the last byte substr(i + 1) starts
      // exactly at the end, which is allowed and gives an empty string.
      std::vector<std::string> damaged = {whole.substr(0, i) + whole.substr(i + 1),
                                          whole.substr(0, i + 1) + whole.substr(i)};
      // With the two above, that makes 14 texts per position. A replacement can equal the byte
      // already there, which merely repeats the whole recipe.
      for (char c : replacements) damaged.push_back(whole.substr(0, i) + c + whole.substr(i + 1));
      for (const std::string& text : damaged) {
        expectReadersAgree(text, "damaged at " + std::to_string(i));
        // Stops at the first disagreement, since one faulty rule could otherwise fail at hundreds
        // of positions and print the text each time. Both kinds are checked because the helper
        // uses ASSERT and EXPECT, and neither ends this loop.
        if (::testing::Test::HasFatalFailure() || ::testing::Test::HasNonfatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace sr::test
