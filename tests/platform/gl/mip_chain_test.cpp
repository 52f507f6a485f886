// Mipmap levels made on the CPU: the sizes of the chain down to 1x1, each texel the rounded
// mean of its 2x2 block, and odd sizes and one-texel-wide textures read inside their rows.
#include "platform/gl/objects/mip_chain.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

// A texture whose texel i has red = values[i] and green, blue, alpha fixed.
std::vector<std::uint8_t> texture(const std::vector<int>& red) {
  std::vector<std::uint8_t> pixels;
  for (int r : red) pixels.insert(pixels.end(), {static_cast<std::uint8_t>(r), 10, 200, 255});
  return pixels;
}

std::vector<int> reds(const MipLevel& level) {
  std::vector<int> out;
  for (std::size_t i = 0; i < level.pixels.size(); i += 4) out.push_back(level.pixels[i]);
  return out;
}

TEST(MipChain, EachLevelHalvesTheOneAboveAndAveragesItsBlocks) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<int> red;
    std::vector<std::vector<int>> levels;  // each level's reds, rows first
    std::vector<std::pair<int, int>> sizes;
  };
  const std::vector<Case> cases = {
      {"2x2 rounds half up", 2, 2, {0, 1, 1, 1}, {{1}}, {{1, 1}}},
      {"4x2 then 2x1 then 1x1", 4, 2, {0, 40, 100, 100, 0, 40, 200, 200}, {{20, 150}, {85}}, {{2, 1}, {1, 1}}},
      {"an odd width drops its last column", 3, 1, {10, 30, 255}, {{20}}, {{1, 1}}},
      {"one texel wide reads only its own column", 1, 4, {0, 100, 200, 255}, {{50, 228}, {139}}, {{1, 2}, {1, 1}}},
      {"1x1 has no level below", 1, 1, {7}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::uint8_t> pixels = texture(c.red);
    const std::vector<MipLevel> levels = mipLevelsBelow(c.width, c.height, pixels.data());
    ASSERT_EQ(levels.size(), c.levels.size());
    for (std::size_t i = 0; i < levels.size(); ++i) {
      EXPECT_EQ(std::make_pair(levels[i].width, levels[i].height), c.sizes[i]) << "level " << i + 1;
      EXPECT_EQ(reds(levels[i]), c.levels[i]) << "level " << i + 1;
      for (std::size_t t = 0; t < levels[i].pixels.size(); t += 4) {
        EXPECT_EQ(levels[i].pixels[t + 1], 10);
        EXPECT_EQ(levels[i].pixels[t + 2], 200);
        EXPECT_EQ(levels[i].pixels[t + 3], 255);
      }
    }
  }
}

TEST(MipChain, A128By128TextureHasSevenLevelsBelowIt) {
  const std::vector<std::uint8_t> pixels(128 * 128 * 4, 90);
  const std::vector<MipLevel> levels = mipLevelsBelow(128, 128, pixels.data());
  ASSERT_EQ(levels.size(), 7u);
  EXPECT_EQ(levels.back().width, 1);
  EXPECT_EQ(levels.back().height, 1);
  EXPECT_EQ(levels.back().pixels, std::vector<std::uint8_t>(4, 90)) << "an even colour stays as it is";
}

}  // namespace
}  // namespace sr::test
