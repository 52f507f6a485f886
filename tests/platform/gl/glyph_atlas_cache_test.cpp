// The kept font atlas: what is kept reads back as built; a missing, damaged or stale file is
// refused with the reason, and a start with one builds the atlas again and replaces it.
#include "engine/log/log.h"
#include "platform/desktop/desktop_options.h"
#include "platform/gl/text/glyph_atlas_cache.h"
#include "tests/support/temp_folder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <sstream>

namespace sr::test {
namespace {

// Reads in binary so the bytes come back exactly as stored. A file that cannot be opened gives an
// empty vector, not an error.
std::vector<std::uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating matters for the cases that shorten the file: without it the old tail would stay. The
// stream is a temporary, so it is flushed and closed when the statement ends, before the next
// load.
void writeBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Compares with exact equality, with no tolerance, because a kept atlas must give back the same
// values it was saved with. The ASSERT inside leaves only this helper; the calling test goes on.
void expectSameAtlas(const GlyphAtlas& a, const GlyphAtlas& b) {
  EXPECT_EQ(a.width(), b.width());
  EXPECT_EQ(a.height(), b.height());
  EXPECT_TRUE(a.pixels() == b.pixels());
  EXPECT_EQ(a.ascent(), b.ascent());
  EXPECT_EQ(a.descent(), b.descent());
  EXPECT_EQ(a.lineHeight(), b.lineHeight());
  // The two atlases need only agree on whether they have each character, so a font without one of
  // these still passes.
  for (char32_t c : {U'A', U'g', U' ', U'\u00e9', U'\u20ac', U'\u2605'}) {
    ASSERT_EQ(a.has(c), b.has(c)) << static_cast<int>(c);
    const GlyphMetrics &x = a.glyph(c), &y = b.glyph(c);
    EXPECT_EQ(x.offsetX, y.offsetX);
    EXPECT_EQ(x.offsetY, y.offsetY);
    EXPECT_EQ(x.width, y.width);
    EXPECT_EQ(x.height, y.height);
    EXPECT_EQ(x.advance, y.advance);
    EXPECT_EQ(x.u0, y.u0);
    EXPECT_EQ(x.v0, y.v0);
    EXPECT_EQ(x.u1, y.u1);
    EXPECT_EQ(x.v1, y.v1);
  }
  EXPECT_EQ(b.has(U'\u4e00'), false) << "a character the atlas lacks stays lacking";
}

// The atlas and the font's identity are built once and shared by the tests here, which only read
// them. The folder is an ordinary member, so each test starts with an empty one of its own.
class GlyphAtlasCacheTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto ttf = GlyphAtlas::readFontFile(defaultFontPath(), &error);
    ASSERT_TRUE(ttf) << error;
    // The identity comes from the same bytes the atlas is built from, so saving the two together
    // describes one font.
    font = std::make_unique<FontFileIdentity>(identifyFontFile(defaultFontPath(), *ttf));
    auto built = GlyphAtlas::build(*ttf, defaultFontPath(), &error);
    ASSERT_TRUE(built) << error;
    atlas = std::make_unique<GlyphAtlas>(std::move(*built));
  }
  static void TearDownTestSuite() {
    atlas.reset();
    font.reset();
  }
  static std::unique_ptr<GlyphAtlas> atlas;
  static std::unique_ptr<FontFileIdentity> font;
  TempFolder folder;
};
std::unique_ptr<GlyphAtlas> GlyphAtlasCacheTest::atlas;
std::unique_ptr<FontFileIdentity> GlyphAtlasCacheTest::font;

TEST_F(GlyphAtlasCacheTest, AKeptAtlasReadsBackAsBuiltAndLeavesNoTemporaryFile) {
  const GlyphAtlasCache cache(folder.str() + "/progress.db.atlas");
  std::string error;
  ASSERT_TRUE(cache.save(*atlas, *font, &error)) << error;
  std::string why;
  std::optional<GlyphAtlas> kept = cache.load(*font, &why);
  ASSERT_TRUE(kept) << why;
  expectSameAtlas(*atlas, *kept);
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
    names.push_back(entry.path().filename().string());
  // The whole folder listing is compared, so a leftover ".tmp" file beside the atlas would fail
  // here.
  EXPECT_EQ(names, std::vector<std::string>{"progress.db.atlas"});
}

TEST_F(GlyphAtlasCacheTest, AMissingDamagedOrStaleFileIsRefusedWithItsReason) {
  struct Case {
    const char* name;
    // Gets the saved bytes and the identity to ask with: changing the first makes a damaged file,
    // changing the second a stale one. Null means nothing is saved at all.
    std::function<void(std::vector<std::uint8_t>& file, FontFileIdentity& font)> change;
    // Only the start of the reason, so "damaged: " alone accepts whatever detail follows.
    const char* why;
  };
  const std::vector<Case> cases = {
      {"not there", nullptr, "none kept yet"},
      {"not an atlas", [](auto& file, auto&) { file.assign({'h', 'e', 'l', 'l', 'o', '\n'}); },
       "damaged: not a kept font atlas"},
      {"empty", [](auto& file, auto&) { file.clear(); }, "damaged: not a kept font atlas"},
      {"cut short", [](auto& file, auto&) { file.resize(file.size() / 2); }, "damaged: "},
      {"one byte longer", [](auto& file, auto&) { file.push_back(0); }, "damaged: "},
      {"a pixel changed", [](auto& file, auto&) { file[file.size() - 100] ^= 0x40; },
       "damaged: its contents do not match their hash"},
      {"the font's size differs", [](auto&, auto& f) { f.size += 1; },
       "stale: made from another version of the font file"},
      {"the font's time differs", [](auto&, auto& f) { f.modifiedTicks += 1; },
       "stale: made from another version of the font file"},
      {"the font's bytes differ", [](auto&, auto& f) { f.contentHash ^= 1; },
       "stale: made from another version of the font file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path path = folder.path() / "kept.atlas";
    const GlyphAtlasCache cache(path.string());
    std::filesystem::remove(path);
    // A copy, so that a case which alters the identity leaves the shared one intact for the next.
    FontFileIdentity asked = *font;
    if (c.change) {
      std::string error;
      // Saved under the true identity; the load below asks with the possibly altered one, and that
      // difference is what makes the file stale.
      ASSERT_TRUE(cache.save(*atlas, *font, &error)) << error;
      std::vector<std::uint8_t> file = readBytes(path);
      c.change(file, asked);
      writeBytes(path, file);
    }
    std::string why;
    EXPECT_FALSE(cache.load(asked, &why));
    // Searching backwards from position 0 can match only at 0, so this tests that the reason
    // starts with the expected text.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
}

TEST_F(GlyphAtlasCacheTest, AStartBuildsAndKeepsTheAtlasThenReadsItAndRebuildsADamagedOrStaleOne) {
  // A font of our own, so its time can change.
  const std::string fontPath = folder.str() + "/Font.ttf";
  std::filesystem::copy_file(defaultFontPath(), fontPath);
  const std::string cachePath = folder.str() + "/progress.db.atlas";
  Log log;
  log.setCapture(true);
  std::ostringstream sink;
  log.useStream(sink);
  std::string error;
  // Clears the captured lines first, so each check below sees the messages of one start only.
  auto start = [&]() {
    log.clearCaptured();
    std::optional<GlyphAtlas> got = loadOrBuildGlyphAtlas(fontPath, cachePath, log, &error);
    EXPECT_TRUE(got) << error;
    return got;
  };

  std::optional<GlyphAtlas> first = start();
  ASSERT_TRUE(first);
  EXPECT_TRUE(log.contains("font: atlas of " + fontPath + " built and kept in " + cachePath + " (none kept yet)"));
  expectSameAtlas(*atlas, *first);

  std::optional<GlyphAtlas> second = start();
  ASSERT_TRUE(second);
  // Taking front() is fine here: the message is evaluated only when the check fails, and then
  // there is at least one line.
  EXPECT_TRUE(log.captured().empty()) << "a sound kept atlas is used as it is: " << log.captured().front();
  expectSameAtlas(*atlas, *second);

  std::vector<std::uint8_t> file = readBytes(cachePath);
  // Flips a single bit and keeps the length, so the hash has to catch it.
  file[file.size() / 2] ^= 0x01;
  writeBytes(cachePath, file);
  ASSERT_TRUE(start());
  EXPECT_TRUE(log.contains("built and kept in " + cachePath + " (damaged: its contents do not match their hash)"));
  // A second start with no message shows that the rebuild also rewrote the file; otherwise it
  // would report damage again.
  ASSERT_TRUE(start());
  EXPECT_TRUE(log.captured().empty()) << "the damaged file was replaced by a sound one";

  // Only the time moves and the font's bytes stay the same, so the kept file counts as stale by
  // time alone, yet the rebuilt atlas must still equal the first.
  std::filesystem::last_write_time(fontPath, std::filesystem::last_write_time(fontPath) + std::chrono::seconds(10));
  std::optional<GlyphAtlas> rebuilt = start();
  ASSERT_TRUE(rebuilt);
  EXPECT_TRUE(log.contains("(stale: made from another version of the font file)"));
  expectSameAtlas(*atlas, *rebuilt);
}

TEST_F(GlyphAtlasCacheTest, AnAtlasThatCannotBeKeptIsStillBuiltAndABrokenFontStillFails) {
  Log log;
  log.setCapture(true);
  std::ostringstream sink;
  log.useStream(sink);
  std::string error;
  // The parent folders do not exist, so the temporary file cannot be opened. That costs only the
  // keeping: the caller still gets its atlas, and the log says why.
  const std::string unwritable = folder.str() + "/no/such/folder/progress.db.atlas";
  std::optional<GlyphAtlas> got = loadOrBuildGlyphAtlas(defaultFontPath(), unwritable, log, &error);
  ASSERT_TRUE(got) << error;
  EXPECT_TRUE(log.contains("built; it cannot be kept (cannot write " + unwritable + ".tmp"));

  folder.write("Broken.ttf", "not a font at all");
  const std::string cachePath = folder.str() + "/kept.atlas";
  // An unusable font is a real failure: no atlas comes back and the reason goes to the error, not
  // just to the log.
  EXPECT_FALSE(loadOrBuildGlyphAtlas(folder.str() + "/Broken.ttf", cachePath, log, &error));
  EXPECT_EQ(error, "font " + folder.str() + "/Broken.ttf: not a TrueType font");
  EXPECT_FALSE(std::filesystem::exists(cachePath)) << "nothing is kept for a font that is not one";
}

}  // namespace
}  // namespace sr::test
