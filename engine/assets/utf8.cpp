/*
 * Reads and writes single UTF-8 sequences without keeping any state. Checking picks a length and a
 * range for the second byte from the lead byte, then tests the rest; writing picks the shortest
 * form by the size of the code point.
 */
#include "engine/assets/utf8.h"

#include <cassert>

namespace sr {

namespace {

bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

int utf8SequenceLength(std::string_view bytes) {
  // Empty input gives 0, just as ill-formed input does, so a caller that must tell them apart
  // checks for the end first.
  if (bytes.empty()) return 0;
  const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  const unsigned char lead = byteAt(0);
  if (lead < 0x80) return 1;

  // The ranges allowed for the second byte come from the well-formed table of RFC 3629:
  // they exclude overlong forms (E0, F0), surrogates (ED) and code points past U+10FFFF (F4).
  int length = 0;
  unsigned char secondMin = 0x80, secondMax = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return 0;
  }
  // Must precede the byteAt() calls below, which do no bounds check.
  if (bytes.size() < static_cast<std::size_t>(length)) return 0;
  if (byteAt(1) < secondMin || byteAt(1) > secondMax) return 0;
  for (int i = 2; i < length; ++i) {
    if (!isContinuation(byteAt(static_cast<std::size_t>(i)))) return 0;
  }
  return length;
}

void appendUtf8(std::string& out, char32_t codePoint) {
  assert(codePoint <= 0x10FFFF && (codePoint < 0xD800 || codePoint > 0xDFFF));
  const auto put = [&](char32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (codePoint < 0x80) {
    put(codePoint);
  } else if (codePoint < 0x800) {
    // U+00E9: 0xE9 >> 6 is 3, giving C3; the low six bits, 0x29, give A9.
    put(0xC0 | (codePoint >> 6));
    put(0x80 | (codePoint & 0x3F));
  } else if (codePoint < 0x10000) {
    put(0xE0 | (codePoint >> 12));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  } else {
    put(0xF0 | (codePoint >> 18));
    put(0x80 | ((codePoint >> 12) & 0x3F));
    put(0x80 | ((codePoint >> 6) & 0x3F));
    put(0x80 | (codePoint & 0x3F));
  }
}

}  // namespace sr
