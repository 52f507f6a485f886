// Texture recipes: what each pattern paints, pixel by pixel, and how a bad recipe is refused
// with the file, line and column of the faulty value, the field and what was expected.
#include "engine/render/texture_library.h"
#include "engine/render/texture_recipe.h"

#include "engine/assets/asset_loader.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <thread>

namespace sr::test {
namespace {

using Rgba = std::array<int, 4>;

Rgba texel(const Texture& t, int x, int y) {
  const std::uint8_t* p = t.pixel(x, y);
  return {p[0], p[1], p[2], p[3]};
}

constexpr Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255}, black{0, 0, 0, 255};

class TextureRecipeTest : public ::testing::Test {
 protected:
  // Writes `text` as textures/<name>.json and returns the generated texture (fails the test
  // when refused).
  TextureRef load(const std::string& name, const std::string& text) {
    const std::string key = "textures/" + name + ".json";
    folder.write(key, text);
    std::string error;
    TextureRef t = textures.get(key, &error);
    EXPECT_TRUE(t) << error;
    return t;
  }

  TempFolder folder;
  AssetLoader assets{folder.str()};
  TextureLibrary textures{assets};
};

TEST_F(TextureRecipeTest, StripesRepeatTheirWidthsAlongTheAxis) {
  TextureRef lanes = load("lanes", R"({"pattern": "stripes", "width": 8, "height": 2,
      "colors": ["#ff0000", "#0000ff"], "widths": [3, 1]})");
  ASSERT_TRUE(lanes);
  EXPECT_EQ(lanes->width, 8);
  EXPECT_EQ(lanes->height, 2);
  EXPECT_EQ(lanes->pixels().size(), 8u * 2u * 4u);
  const Rgba row[8] = {red, red, red, blue, red, red, red, blue};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(texel(*lanes, x, y), row[x]) << x << ", " << y;

  TextureRef bands = load("bands", R"({"pattern": "stripes", "width": 2, "height": 4,
      "colors": ["#ff0000", "#0000ff"], "axis": "y"})");
  ASSERT_TRUE(bands);
  const Rgba column[4] = {red, red, blue, blue};  // equal shares of the height
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 2; ++x) EXPECT_EQ(texel(*bands, x, y), column[y]) << x << ", " << y;
}

// Ten pixels in three equal bands: 4, 3, 3, so the last pixel is still the last colour and
// the texture repeats without a seam.
TEST_F(TextureRecipeTest, EqualStripesFillTheSideExactly) {
  TextureRef t = load("thirds", R"({"pattern": "stripes", "width": 10, "height": 1,
      "colors": ["#ff0000", "#0000ff", "#ffffff"]})");
  ASSERT_TRUE(t);
  const Rgba expected[10] = {red, red, red, red, blue, blue, blue, white, white, white};
  for (int x = 0; x < 10; ++x) EXPECT_EQ(texel(*t, x, 0), expected[x]) << x;
}

TEST_F(TextureRecipeTest, ChecksAlternateByCell) {
  TextureRef t = load("checks", R"({"pattern": "checks", "width": 4, "height": 4,
      "colors": ["#ffffff", "#000000"], "cellSize": 2, "filter": "nearest"})");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->filter, TextureFilter::Nearest);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(texel(*t, x, y), ((x / 2 + y / 2) % 2 == 0 ? white : black)) << x << ", " << y;
}

TEST_F(TextureRecipeTest, SolidAndAlphaComeThrough) {
  TextureRef t = load("glass", R"({"pattern": "solid", "width": 2, "height": 2, "colors": ["#33669980"]})");
  ASSERT_TRUE(t);
  EXPECT_EQ(t->filter, TextureFilter::Linear);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(texel(*t, i % 2, i / 2), (Rgba{0x33, 0x66, 0x99, 0x80}));
}

// Noise stays between its two colours, varies, is the same bytes every time for one seed,
// differs for another, and wraps around: the right edge continues into the left one about as
// smoothly as neighbouring columns do.
TEST_F(TextureRecipeTest, NoiseBlendsTwoColoursDeterministicallyAndTiles) {
  const char* recipe = R"({"pattern": "noise", "width": 64, "height": 32,
      "colors": ["#000000", "#ffffff"], "cellSize": 8, "octaves": 3, "seed": 7})";
  TextureRef a = load("noise_a", recipe);
  TextureRef b = load("noise_b", recipe);
  TextureRef other = load("noise_c", R"({"pattern": "noise", "width": 64, "height": 32,
      "colors": ["#000000", "#ffffff"], "cellSize": 8, "octaves": 3, "seed": 8})");
  ASSERT_TRUE(a && b && other);
  EXPECT_EQ(a->pixels(), b->pixels());
  EXPECT_NE(a->pixels(), other->pixels());

  int lo = 255, hi = 0;
  double seamSteps = 0, innerSteps = 0;  // sums of grey-level steps between neighbouring columns
  for (int y = 0; y < a->height; ++y) {
    for (int x = 0; x < a->width; ++x) {
      Rgba p = texel(*a, x, y);
      EXPECT_EQ(p[0], p[1]);  // a blend of black and white is grey
      EXPECT_EQ(p[3], 255);
      lo = std::min(lo, p[0]);
      hi = std::max(hi, p[0]);
      if (x > 0) innerSteps += std::abs(p[0] - texel(*a, x - 1, y)[0]);
    }
    seamSteps += std::abs(texel(*a, 0, y)[0] - texel(*a, a->width - 1, y)[0]);
  }
  EXPECT_GT(hi - lo, 64);  // not flat
  const double meanSeamStep = seamSteps / a->height, meanInnerStep = innerSteps / (a->height * (a->width - 1));
  EXPECT_LE(meanSeamStep, 2 * meanInnerStep);
}

TEST_F(TextureRecipeTest, LibrarySharesByKeyAndRereadsARefusedRecipe) {
  TextureRef first = load("road", R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"]})");
  std::string error;
  EXPECT_EQ(textures.get("textures/road.json", &error), first);

  folder.write("textures/late.json", R"({"pattern": "solid", "width": 0, "height": 1, "colors": ["#ffffff"]})");
  EXPECT_FALSE(textures.get("textures/late.json", &error));
  folder.write("textures/late.json", R"({"pattern": "solid", "width": 1, "height": 1, "colors": ["#ffffff"]})");
  TextureRef fixed = textures.get("textures/late.json", &error);
  ASSERT_TRUE(fixed) << error;
  EXPECT_NE(fixed->id, first->id);

  EXPECT_FALSE(textures.get("road", &error));
  EXPECT_NE(error.find("unknown texture \"road\""), std::string::npos) << error;
}

// A headless run never uploads a texture, so loading one must not paint it: the size and
// filter are known at once, the pixels come at the first ask, and they are the recipe's own
// bytes. Two threads asking at once get the one painting, and so does a copy.
TEST_F(TextureRecipeTest, PixelsArePaintedAtTheFirstAskOnlyAndOnce) {
  TextureRef checks = load("board", R"({"pattern": "checks", "width": 16, "height": 8,
      "colors": ["#ff0000", "#0000ff"], "cellSize": 4, "filter": "nearest"})");
  ASSERT_TRUE(checks);
  EXPECT_FALSE(checks->painted());
  EXPECT_EQ(checks->width, 16);
  EXPECT_EQ(checks->height, 8);
  EXPECT_EQ(checks->filter, TextureFilter::Nearest);
  const Texture copy = *checks;

  TextureRecipe recipe;
  recipe.pattern = TexturePattern::Checks;
  recipe.width = 16;
  recipe.height = 8;
  recipe.colors = {Color{1, 0, 0, 1}, Color{0, 0, 1, 1}};
  recipe.cellSize = 4;
  TextureRef added = textures.add("board_by_code", recipe, nullptr);
  ASSERT_TRUE(added);
  EXPECT_FALSE(added->painted());

  const std::uint8_t* seen[2] = {};
  std::thread other([&] { seen[0] = checks->pixels().data(); });
  seen[1] = checks->pixels().data();
  other.join();
  EXPECT_EQ(seen[0], seen[1]);
  EXPECT_TRUE(checks->painted());
  EXPECT_TRUE(copy.painted());
  EXPECT_EQ(copy.pixels().data(), seen[1]);
  EXPECT_EQ(checks->pixels(), paintTexture(recipe));
  EXPECT_EQ(added->pixels(), checks->pixels());
  EXPECT_EQ(texel(*checks, 3, 0), red);
  EXPECT_EQ(texel(*checks, 4, 0), blue);
}

TEST_F(TextureRecipeTest, ShapesPaintInOrderOverTheFirstColourWithSoftEdges) {
  // A red disc, a blue bar across it, a white ring round it, on clear; (0, 0) is the bottom left.
  TextureRef t = load("glyph", R"({"pattern": "shapes", "width": 40, "height": 40,
      "colors": ["#00000000", "#ff0000", "#0000ff", "#ffffff"],
      "shapes": [{"kind": "disc", "center": [0.5, 0.5], "radius": 0.2625},
                 {"kind": "box", "center": [0.5, 0.5], "size": [1, 0.1], "color": 2},
                 {"kind": "ring", "center": [0.5, 0.5], "radius": 0.4, "thickness": 0.05, "color": 3},
                 {"kind": "line", "from": [0.05, 0.95], "to": [0.2, 0.95], "thickness": 0.05, "color": 3}]})");
  ASSERT_TRUE(t);
  EXPECT_EQ(texel(*t, 20, 26), red);     // inside the disc, above the bar
  EXPECT_EQ(texel(*t, 20, 20), blue);    // the bar, painted over the disc
  EXPECT_EQ(texel(*t, 2, 20), blue);     // the bar reaches the edges
  EXPECT_EQ(texel(*t, 20, 35), white);   // on the ring, 0.4 up from the centre
  EXPECT_EQ(texel(*t, 4, 37), white);    // the line near the top left: row 37 is near the top
  EXPECT_EQ(texel(*t, 36, 4)[3], 0);     // a corner outside every shape stays clear
  // The disc's edge is soft: a pixel half in has about half cover.
  const Rgba edge = texel(*t, 20, 30);  // its centre lies on the rim, 10.5 px out
  EXPECT_GT(edge[3], 40);
  EXPECT_LT(edge[3], 230);
}

struct BadRecipe {
  const char* name;
  std::string text;
  const char* where;     // file:line:column of the faulty value
  const char* fragment;  // the field and what was expected
};
void PrintTo(const BadRecipe& c, std::ostream* os) { *os << c.name; }

class TextureRecipeRefusal : public TextureRecipeTest, public ::testing::WithParamInterface<BadRecipe> {};

TEST_P(TextureRecipeRefusal, NamesFilePositionFieldAndExpectation) {
  const BadRecipe& c = GetParam();
  folder.write("textures/bad.json", c.text);
  std::string error;
  EXPECT_FALSE(textures.get("textures/bad.json", &error));
  EXPECT_EQ(error.rfind(c.where, 0), 0u) << error;  // the message starts with the place
  EXPECT_NE(error.find(c.fragment), std::string::npos) << error << "\nlacks: " << c.fragment;
  EXPECT_EQ(textures.textureCount(), 0);
}

// The first line of most cases is a good stripes recipe; the second adds the faulty field.
const std::string stripes =
    R"({"pattern": "stripes", "width": 8, "height": 8, "colors": ["#000000", "#ffffff"],)" "\n";

const BadRecipe badTextureRecipes[] = {
    {"MissingPattern", R"({"width": 8, "height": 8, "colors": ["#000000"]})", "assets/textures/bad.json:1:1",
     "pattern: missing"},
    {"UnknownPattern", R"({"pattern": "waves", "width": 8, "height": 8, "colors": ["#000000"]})",
     "assets/textures/bad.json:1:13", R"(pattern: expected one of "solid" "stripes" "checks" "noise" "shapes", got "waves")"},
    {"ZeroWidth", "{\"pattern\": \"solid\",\n \"width\": 0, \"height\": 8, \"colors\": [\"#000000\"]}",
     "assets/textures/bad.json:2:11", "width: expected a whole number from 1 to 4096, got 0"},
    {"HugeHeight", "{\"pattern\": \"solid\", \"width\": 8,\n \"height\": 5000, \"colors\": [\"#000000\"]}",
     "assets/textures/bad.json:2:12", "height: expected a whole number from 1 to 4096, got 5000"},
    {"HeightAsText", "{\"pattern\": \"solid\", \"width\": 8,\n \"height\": \"tall\", \"colors\": [\"#000000\"]}",
     "assets/textures/bad.json:2:12", "height: expected a whole number from 1 to 4096, got \"tall\""},
    {"MissingColors", R"({"pattern": "solid", "width": 8, "height": 8})", "assets/textures/bad.json:1:1",
     "colors: missing"},
    {"SolidWithTwoColours", "{\"pattern\": \"solid\", \"width\": 1, \"height\": 1,\n \"colors\": [\"#000000\", \"#ffffff\"]}",
     "assets/textures/bad.json:2:12", "colors: expected exactly 1 colour, got 2"},
    {"StripesWithOneColour", "{\"pattern\": \"stripes\", \"width\": 8, \"height\": 8,\n \"colors\": [\"#000000\"]}",
     "assets/textures/bad.json:2:12", "colors: expected from 2 to 16 colours, got 1"},
    {"NoiseWithThreeColours",
     "{\"pattern\": \"noise\", \"width\": 8, \"height\": 8,\n \"colors\": [\"#000000\", \"#ffffff\", \"#808080\"]}",
     "assets/textures/bad.json:2:12", "colors: expected exactly 2 colours, got 3"},
    {"MalformedColour", "{\"pattern\": \"checks\", \"width\": 8, \"height\": 8,\n \"colors\": [\"#000000\", \"#ggffff\"]}",
     "assets/textures/bad.json:2:24", "colors: expected a colour"},
    {"StripeAxis", stripes + R"( "axis": "z"})", "assets/textures/bad.json:2:10", R"(axis: expected "x" or "y", got "z")"},
    {"WidthsPerColour", stripes + R"( "widths": [4]})", "assets/textures/bad.json:2:12",
     "widths: expected one width per colour (2), got 1"},
    {"ZeroStripeWidth", stripes + R"( "widths": [4, 0]})", "assets/textures/bad.json:2:16",
     "widths: expected a width from 1 to 4096 pixels, got 0"},
    {"FieldOfAnotherPattern", stripes + R"( "cellSize": 4})", "assets/textures/bad.json:2:14",
     "unknown field \"cellSize\""},
    {"Filter", stripes + R"( "filter": "cubic"})", "assets/textures/bad.json:2:12",
     R"(filter: expected "linear" or "nearest", got "cubic")"},
    {"FractionalCell", "{\"pattern\": \"checks\", \"width\": 8, \"height\": 8, \"colors\": [\"#000000\", \"#ffffff\"],\n \"cellSize\": 2.5}",
     "assets/textures/bad.json:2:14", "cellSize: expected a whole number from 1 to 4096, got 2.5"},
    {"TooManyOctaves", "{\"pattern\": \"noise\", \"width\": 8, \"height\": 8, \"colors\": [\"#000000\", \"#ffffff\"],\n \"octaves\": 9}",
     "assets/textures/bad.json:2:13", "octaves: expected a whole number from 1 to 8, got 9"},
    {"ShapeOfUnknownKind", "{\"pattern\": \"shapes\", \"width\": 8, \"height\": 8, \"colors\": [\"#000000\", \"#ffffff\"],\n \"shapes\": [{\"kind\": \"star\"}]}",
     "assets/textures/bad.json:2:13", R"(shapes: expected the kind "disc", "ring", "line" or "box")"},
    {"ShapeColourOutOfRange", "{\"pattern\": \"shapes\", \"width\": 8, \"height\": 8, \"colors\": [\"#000000\", \"#ffffff\"],\n \"shapes\": [{\"kind\": \"disc\", \"color\": 2}]}",
     "assets/textures/bad.json:2:13", "shapes: expected \"color\" as the index of one of the 2 colours"},
    {"LineWithoutEnds", "{\"pattern\": \"shapes\", \"width\": 8, \"height\": 8, \"colors\": [\"#000000\", \"#ffffff\"],\n \"shapes\": [{\"kind\": \"line\", \"from\": [0, 0]}]}",
     "assets/textures/bad.json:2:13", "a line needs"},
    {"NotAnObject", R"(["stripes"])", "assets/textures/bad.json:1:1", "expected an object of fields"},
    {"Syntax", "{\"pattern\": \"solid\",,}", "assets/textures/bad.json:1:", ""},
};

INSTANTIATE_TEST_SUITE_P(Recipes, TextureRecipeRefusal, ::testing::ValuesIn(badTextureRecipes),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace sr::test
