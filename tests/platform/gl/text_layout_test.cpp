// Text placement with the real font: alignment in a box, line breaks, wrapping at spaces, and
// characters the atlas lacks. The atlas is built once for the whole suite (it takes a moment).
#include "platform/desktop/desktop_options.h"
#include "platform/gl/text/text_layout.h"

#include <gtest/gtest.h>

#include <memory>

namespace sr::test {
namespace {

// Loads the default font, bakes it into an atlas and checks the quads that text layout returns for
// given styles and boxes. Suite setup must succeed before any fixture test runs, since each layout
// call dereferences the shared atlas. The tests read the result by quad index, so they depend on
// quads coming back in text order. Positions are compared with tolerances, while quad counts and
// atlas coordinates are compared exactly.
class TextLayoutTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    // The assertion below returns from this function on failure, so the empty optional is never
    // dereferenced.
    std::optional<std::vector<std::uint8_t>> ttf = GlyphAtlas::readFontFile(defaultFontPath(), &error);
    ASSERT_TRUE(ttf) << error;
    std::optional<GlyphAtlas> built = GlyphAtlas::build(*ttf, defaultFontPath(), &error);
    ASSERT_TRUE(built) << error;
    atlas = std::make_unique<GlyphAtlas>(std::move(*built));
  }
  static void TearDownTestSuite() { atlas.reset(); }

  std::vector<GlyphQuad> layout(std::string_view text, TextStyle style, TextBox box) {
    std::vector<GlyphQuad> quads;
    layoutText(text, style, box, *atlas, quads);
    return quads;
  }
  // Needs at least one quad. Together with right() this spans the text only when it sits on one
  // line, because the last quad of wrapped text is not necessarily the rightmost.
  static float left(const std::vector<GlyphQuad>& q) { return q.front().left; }
  static float right(const std::vector<GlyphQuad>& q) { return q.back().right; }

  static std::unique_ptr<GlyphAtlas> atlas;
};
std::unique_ptr<GlyphAtlas> TextLayoutTest::atlas;

TEST_F(TextLayoutTest, AlignsInsideTheBox) {
  const TextBox box{100, 50, 600, 200};
  TextStyle style;
  style.sizePixels = 60;
  style.alignX = TextAlignX::Left;
  style.alignY = TextAlignY::Top;
  std::vector<GlyphQuad> l = layout("LEVEL 12", style, box);
  ASSERT_EQ(l.size(), 7u) << "one quad per visible glyph, none for the space";
  EXPECT_NEAR(left(l), 100, 8);
  EXPECT_GT(l.front().top, 50);
  EXPECT_LT(l.front().top, 50 + 60);

  style.alignX = TextAlignX::Right;
  style.alignY = TextAlignY::Bottom;
  std::vector<GlyphQuad> r = layout("LEVEL 12", style, box);
  // The box is x, y, width, height, so its right edge is 100 + 600 = 700 and its bottom is 50 +
  // 200 = 250.
  EXPECT_NEAR(right(r), 700, 8);
  EXPECT_LT(r.front().bottom, 250);
  EXPECT_GT(r.front().bottom, 250 - 30) << "the baseline sits a descent above the bottom";

  style.alignX = TextAlignX::Center;
  style.alignY = TextAlignY::Middle;
  std::vector<GlyphQuad> c = layout("LEVEL 12", style, box);
  // The box centre is 100 + 600 / 2 = 400 across and 50 + 200 / 2 = 150 down.
  EXPECT_NEAR((left(c) + right(c)) / 2, 400, 6);
  EXPECT_NEAR((c.front().top + c.front().bottom) / 2, 150, 12);
  // The same text at twice the size is twice as wide.
  style.sizePixels = 120;
  std::vector<GlyphQuad> big = layout("LEVEL 12", style, box);
  EXPECT_NEAR(right(big) - left(big), 2 * (right(c) - left(c)), 4);
}

TEST_F(TextLayoutTest, BreaksLinesAndWrapsAtSpaces) {
  TextStyle style;
  style.sizePixels = 40;
  style.alignX = TextAlignX::Left;
  style.alignY = TextAlignY::Top;
  const TextBox box{0, 0, 1000, 400};
  std::vector<GlyphQuad> two = layout("AB\nCD", style, box);
  ASSERT_EQ(two.size(), 4u);
  EXPECT_NEAR(two[2].left, two[0].left, 1) << "the second line starts at the left again";
  // The line height is compared unscaled, so changing the style's size would break this
  // expectation.
  EXPECT_NEAR(two[2].top - two[0].top, atlas->lineHeight(), 1) << "one line lower (40 px is the bake size)";

  const float wordWidth = measureTextWidth("WWWW", 40, *atlas);
  style.wrap = true;
  // One and a half words wide: one word fits and two do not, so quads 0-3, 4-7 and 8-11 each form
  // a line.
  const TextBox narrow{0, 0, wordWidth * 1.5f, 400};
  std::vector<GlyphQuad> wrapped = layout("WWWW WWWW WWWW", style, narrow);
  ASSERT_EQ(wrapped.size(), 12u);
  for (const GlyphQuad& q : wrapped) EXPECT_LE(q.right, narrow.width + 2);
  EXPECT_NEAR(wrapped[4].left, wrapped[0].left, 1) << "the second word starts a new line";
  EXPECT_NEAR(wrapped[8].top - wrapped[4].top, atlas->lineHeight(), 1);
  // A word longer than the box is cut where it reaches the edge, not dropped.
  std::vector<GlyphQuad> cut = layout("WWWWWWWWWW", style, narrow);
  EXPECT_EQ(cut.size(), 10u);
  EXPECT_GT(cut.back().top, cut.front().top);
}

TEST_F(TextLayoutTest, UnknownAndIllFormedCharactersShowAsQuestionMarks) {
  TextStyle style;
  const TextBox box{0, 0, 1000, 100};
  std::vector<GlyphQuad> q = layout("?", style, box);
  ASSERT_EQ(q.size(), 1u);
  std::vector<GlyphQuad> han = layout("\xE6\x97\xA5", style, box);  // a CJK character: not in the atlas
  std::vector<GlyphQuad> broken = layout("\xC3", style, box);       // a truncated sequence
  ASSERT_EQ(han.size(), 1u);
  ASSERT_EQ(broken.size(), 1u);
  // Equal left texture coordinates stand for the same glyph in the atlas, whatever the character
  // was.
  EXPECT_EQ(han[0].u0, q[0].u0);
  EXPECT_EQ(broken[0].u0, q[0].u0);
  EXPECT_TRUE(atlas->has(U'\u00E9')) << "Latin-1 letters are in the atlas";
  std::vector<GlyphQuad> e = layout("\xC3\xA9", style, box);
  // Two UTF-8 bytes must give one quad; decoding byte by byte would give two.
  ASSERT_EQ(e.size(), 1u);
  EXPECT_NE(e[0].u0, q[0].u0);
}

TEST(GlyphAtlasTest, RefusesWhatIsNotAFont) {
  std::string error;
  EXPECT_FALSE(GlyphAtlas::readFontFile("/nonexistent/DejaVuSans.ttf", &error));
  EXPECT_NE(error.find("/nonexistent/DejaVuSans.ttf"), std::string::npos) << error;
  EXPECT_NE(error.find("fonts-dejavu-core"), std::string::npos) << "the message says how to get it: " << error;
  // Parentheses matter: they make 64 bytes of 'x', where braces would make a list of two bytes.
  std::vector<std::uint8_t> notAFont(64, 'x');
  EXPECT_FALSE(GlyphAtlas::build(notAFont, "broken.ttf", &error));
  EXPECT_NE(error.find("broken.ttf: not a TrueType font"), std::string::npos) << error;
}

}  // namespace
}  // namespace sr::test
