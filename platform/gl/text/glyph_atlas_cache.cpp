/*
 * Keeps a built glyph atlas in a file and reads it back, hashing both the font's bytes and the
 * payload so that a mismatch in either leads to a fresh build. loadOrBuildGlyphAtlas drives the
 * rest: it reads the font, takes its identity, tries load, and on a refusal builds, saves and logs
 * why. save and load must handle the same fields in the same order and widths, since nothing in
 * the file names them. load checks from the outside in (magic, size, hash, parameters, font,
 * counts), so each step can rely on the ones before it.
 */
#include "platform/gl/text/glyph_atlas_cache.h"

#include "engine/log/log.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include <unistd.h>

namespace sr {
namespace {

// The kept file: a header, then the payload it describes.
//   header:  magic (8 bytes), payload size (u64), payload hash (u64)
//   payload: font size (u64), font time (i64), font hash (u64), parameters key (u64),
//            ascent, descent, line height (f32), width, height (i32), glyph count (u32),
//            each glyph (code point u32, then GlyphMetrics's nine f32), the pixels.
// In the machine's own byte order: the file never leaves the machine that wrote it.
constexpr char Magic[8] = {'S', 'R', 'A', 'T', 'L', 'A', 'S', '1'};
constexpr std::size_t HeaderSize = sizeof Magic + 2 * sizeof(std::uint64_t);
// A code point and nine floats, 4 + 36 = 40 bytes with four-byte floats. load checks the payload's
// length with it, so it must change together with the fields save writes for each glyph.
constexpr std::size_t GlyphSize = sizeof(std::uint32_t) + 9 * sizeof(float);

// 64-bit hash of a byte run, eight bytes a step (the font is about 750 kB, read at every
// window start).
std::uint64_t hashBytes(const std::uint8_t* data, std::size_t size) {
  // The size goes into the seed because the tail below is padded with zeros: the runs 1,2,3 and
  // 1,2,3,0 give the same tail word and differ only here.
  std::uint64_t h = 0x9e3779b97f4a7c15ull ^ size;
  auto step = [&h](std::uint64_t word) {
    h ^= word;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 32;
  };
  std::size_t i = 0;
  for (; i + 8 <= size; i += 8) {
    // Copied rather than read through a cast pointer, which would break the aliasing rules and may
    // be misaligned.
    std::uint64_t word;
    std::memcpy(&word, data + i, 8);
    step(word);
  }
  // The last 0 to 7 bytes, zero-padded: a 20-byte run takes words at 0 and 8, then the four bytes
  // at 16. A multiple of eight steps a zero word.
  std::uint64_t tail = 0;
  if (i < size) std::memcpy(&tail, data + i, size - i);
  step(tail);
  h ^= h >> 29;
  h *= 0xc4ceb9fe1a85ec53ull;
  return h ^ (h >> 32);
}

// Appends the raw bytes of each value with no padding between them. The type of the argument sets
// the width in the file, hence the casts to fixed-width types in save.
class Writer {
 public:
  template <typename T>
  void put(T value) {
    const std::size_t at = bytes.size();
    bytes.resize(at + sizeof value);
    std::memcpy(bytes.data() + at, &value, sizeof value);
  }
  std::vector<std::uint8_t> bytes;
};

// Reads values off a byte run; once a read runs past its end, every later one fails too.
class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), left_(size) {}
  template <typename T>
  bool get(T& value) {
    // A read that does not fit leaves the value and the position alone. Since ok_ never turns true
    // again, testing the last get of a run covers all those before it.
    if (left_ < sizeof value) return ok_ = false;
    std::memcpy(&value, data_, sizeof value);
    data_ += sizeof value;
    left_ -= sizeof value;
    return ok_;
  }
  const std::uint8_t* here() const { return data_; }
  std::size_t left() const { return left_; }

 private:
  const std::uint8_t* data_;
  std::size_t left_;
  bool ok_ = true;
};

}  // namespace

FontFileIdentity identifyFontFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  FontFileIdentity identity;
  identity.size = bytes.size();
  std::error_code failed;
  const auto time = std::filesystem::last_write_time(path, failed);
  // If the time cannot be read it stays 0 and nothing is thrown; size and hash still tell fonts
  // apart.
  if (!failed) identity.modifiedTicks = static_cast<std::int64_t>(time.time_since_epoch().count());
  identity.contentHash = hashBytes(bytes.data(), bytes.size());
  return identity;
}

std::optional<GlyphAtlas> GlyphAtlasCache::load(const FontFileIdentity& font, std::string* why) const {
  auto refuse = [why](std::string text) -> std::optional<GlyphAtlas> {
    if (why) *why = std::move(text);
    return std::nullopt;
  };
  std::ifstream in(path_, std::ios::binary);
  if (!in) return refuse("none kept yet");
  const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size is tested first, so the comparison and both header reads below stay inside the file,
  // and the subtraction of HeaderSize cannot wrap.
  if (file.size() < HeaderSize || std::memcmp(file.data(), Magic, sizeof Magic) != 0)
    return refuse("damaged: not a kept font atlas");
  Reader header(file.data() + sizeof Magic, HeaderSize - sizeof Magic);
  std::uint64_t payloadSize = 0, payloadHash = 0;
  header.get(payloadSize);
  header.get(payloadHash);
  if (payloadSize != file.size() - HeaderSize)
    return refuse("damaged: " + std::to_string(file.size() - HeaderSize) + " bytes where its header says " +
                  std::to_string(payloadSize));
  // Hashing payloadSize bytes stays in bounds only because the size was matched to the file just
  // above.
  if (hashBytes(file.data() + HeaderSize, payloadSize) != payloadHash)
    return refuse("damaged: its contents do not match their hash");

  Reader payload(file.data() + HeaderSize, payloadSize);
  FontFileIdentity kept;
  std::uint64_t parameters = 0;
  payload.get(kept.size);
  payload.get(kept.modifiedTicks);
  payload.get(kept.contentHash);
  payload.get(parameters);
  if (parameters != GlyphAtlas::parametersKey()) return refuse("stale: made with other atlas parameters");
  if (kept != font) return refuse("stale: made from another version of the font file");

  GlyphAtlas atlas;
  std::int32_t width = 0, height = 0;
  std::uint32_t glyphCount = 0;
  payload.get(atlas.ascent_);
  payload.get(atlas.descent_);
  payload.get(atlas.lineHeight_);
  payload.get(width);
  payload.get(height);
  // This one result also answers for the five reads before it. The signs are checked before width
  // and height are converted to unsigned, where a negative value would become huge.
  if (!payload.get(glyphCount) || width <= 0 || height <= 0 || glyphCount == 0)
    return refuse("damaged: no atlas in it");
  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  // Exact equality: 2 glyphs and a 512 by 256 atlas must leave 80 + 131072 = 131152 bytes. After
  // this, no read in the loop can run short.
  if (payload.left() != glyphCount * GlyphSize + pixelCount)
    return refuse("damaged: its glyphs and pixels do not fill it");
  for (std::uint32_t i = 0; i < glyphCount; ++i) {
    std::uint32_t codePoint = 0;
    GlyphMetrics m;
    payload.get(codePoint);
    for (float* field : {&m.offsetX, &m.offsetY, &m.width, &m.height, &m.advance, &m.u0, &m.v0, &m.u1, &m.v1})
      payload.get(*field);
    atlas.glyphs_[codePoint] = m;
  }
  if (!atlas.has(U'?')) return refuse("damaged: it has no '?' glyph");
  atlas.width_ = width;
  atlas.height_ = height;
  // The loop has consumed exactly the glyph records, so the reader now stands on the first pixel.
  atlas.pixels_.assign(payload.here(), payload.here() + pixelCount);
  return atlas;
}

bool GlyphAtlasCache::save(const GlyphAtlas& atlas, const FontFileIdentity& font, std::string* error) const {
  Writer payload;
  // The fixed fields take 56 bytes (four of 8, six of 4), so 64 covers them and the buffer is not
  // reallocated as it grows.
  payload.bytes.reserve(64 + atlas.glyphs_.size() * GlyphSize + atlas.pixels_.size());
  payload.put(font.size);
  payload.put(font.modifiedTicks);
  payload.put(font.contentHash);
  payload.put(GlyphAtlas::parametersKey());
  payload.put(atlas.ascent_);
  payload.put(atlas.descent_);
  payload.put(atlas.lineHeight_);
  payload.put(static_cast<std::int32_t>(atlas.width_));
  payload.put(static_cast<std::int32_t>(atlas.height_));
  payload.put(static_cast<std::uint32_t>(atlas.glyphs_.size()));
  // The map's order is unspecified, so the same atlas may give different bytes; load does not
  // mind, as each record carries its code point.
  for (const auto& [codePoint, m] : atlas.glyphs_) {
    payload.put(static_cast<std::uint32_t>(codePoint));
    for (float field : {m.offsetX, m.offsetY, m.width, m.height, m.advance, m.u0, m.v0, m.u1, m.v1})
      payload.put(field);
  }
  const std::size_t pixelsAt = payload.bytes.size();
  payload.bytes.resize(pixelsAt + atlas.pixels_.size());
  std::memcpy(payload.bytes.data() + pixelsAt, atlas.pixels_.data(), atlas.pixels_.size());
  Writer header;
  for (char c : Magic) header.put(c);
  // The header can be made only now, as it needs the payload's final size and hash.
  header.put(static_cast<std::uint64_t>(payload.bytes.size()));
  header.put(hashBytes(payload.bytes.data(), payload.bytes.size()));

  // Beside the file, so the rename stays on one file system; named for this process, so two
  // games starting at once never write into one temporary file.
  const std::string temporary = path_ + ".tmp" + std::to_string(::getpid());
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(header.bytes.data()), static_cast<std::streamsize>(header.bytes.size()));
    out.write(reinterpret_cast<const char*>(payload.bytes.data()), static_cast<std::streamsize>(payload.bytes.size()));
    // Closing flushes what is still buffered, so a write error such as a full disk shows in the
    // stream's state before the rename can put the file in place.
    out.close();
    if (!out) {
      std::remove(temporary.c_str());
      if (error) *error = "cannot write " + temporary;
      return false;
    }
  }
  std::error_code failed;
  std::filesystem::rename(temporary, path_, failed);
  if (failed) {
    std::remove(temporary.c_str());
    if (error) *error = "cannot replace " + path_ + ": " + failed.message();
    return false;
  }
  return true;
}

std::optional<GlyphAtlas> loadOrBuildGlyphAtlas(const std::string& fontPath, const std::string& cachePath, Log& log,
                                                std::string* error) {
  // The font is read in full even when a kept atlas will serve, because the identity includes a
  // hash of its bytes.
  std::optional<std::vector<std::uint8_t>> ttf = GlyphAtlas::readFontFile(fontPath, error);
  if (!ttf) return std::nullopt;
  if (cachePath.empty()) return GlyphAtlas::build(*ttf, fontPath, error);

  const GlyphAtlasCache cache(cachePath);
  const FontFileIdentity identity = identifyFontFile(fontPath, *ttf);
  std::string why;
  if (std::optional<GlyphAtlas> kept = cache.load(identity, &why)) return kept;
  std::optional<GlyphAtlas> atlas = GlyphAtlas::build(*ttf, fontPath, error);
  if (!atlas) return std::nullopt;
  std::string saveError;
  // A failed save changes only the log line; the atlas just built is returned either way.
  if (cache.save(*atlas, identity, &saveError))
    log.info("font: atlas of " + fontPath + " built and kept in " + cachePath + " (" + why + ")");
  else
    log.info("font: atlas of " + fontPath + " built; it cannot be kept (" + saveError + ")");
  return atlas;
}

}  // namespace sr
