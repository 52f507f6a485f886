/*
 * Reads JSON text in place by moving one byte offset, with no tree and no error wording. Entering
 * a container sets first_, nextEntry() consumes the commas and the closing bracket, and between
 * its calls the caller must read or skip exactly one value. A failure sets failed_, which peek()
 * and nextEntry() test, so it stops the steps that follow. Decoded strings share one buffer, and
 * skipped containers leave their ends in a list that makes a second skip cheap.
 */
#include "engine/assets/json_cursor.h"

#include "engine/assets/json_reader.h"
#include "engine/assets/utf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace sr {

namespace {

using json_text::byteOrderMark;
using json_text::isDigit;
using json_text::isLetter;
using json_text::isPlainStringByte;

// Where the run of plain string bytes from `at` ends. Eight bytes are tested at once while
// none of them is a control character, a quote, a backslash or beyond ASCII (the usual
// word-wide tests: a byte below n borrows into its high bit on subtracting n).
std::size_t plainRunEnd(std::string_view text, std::size_t at) {
  // Multiplying ones by a byte value repeats it in all eight bytes, and highs picks the top bit of
  // each.
  constexpr std::uint64_t ones = 0x0101010101010101ull;
  constexpr std::uint64_t highs = 0x8080808080808080ull;
  // A borrow can also flag a 0x01 byte above a real zero, which does no harm because the result is
  // used only as a yes or no.
  const auto hasZeroByte = [](std::uint64_t w) { return (w - ones) & ~w & highs; };
  while (at + 8 <= text.size()) {
    std::uint64_t w;
    // memcpy because the text may start at any alignment. Byte order does not matter, since no
    // position is taken from the word.
    std::memcpy(&w, text.data() + at, 8);
    const std::uint64_t stop = ((w - ones * 0x20) & ~w & highs) | (w & highs) | hasZeroByte(w ^ (ones * '"')) |
                               hasZeroByte(w ^ (ones * '\\'));
    // The word only tells that a stop byte is among the eight; the loop below finds which one.
    if (stop) break;
    at += 8;
  }
  while (at < text.size() && isPlainStringByte(text[at])) ++at;
  return at;
}

// Where the line comment's text from `at` ends: at the first '\n', or a lone '\r' before it.
std::size_t lineEnd(std::string_view text, std::size_t at) {
  const char* p = text.data() + at;
  const std::size_t left = text.size() - at;
  const auto* lineFeed = static_cast<const char*>(std::memchr(p, '\n', left));
  // The '\r' is searched only up to the '\n', so "a\r\nb" ends at index 1 and the line break is
  // left for the caller to skip as white space.
  const std::size_t stop = lineFeed ? static_cast<std::size_t>(lineFeed - p) : left;
  const auto* carriageReturn = static_cast<const char*>(std::memchr(p, '\r', stop));
  return at + (carriageReturn ? static_cast<std::size_t>(carriageReturn - p) : stop);
}

}  // namespace

// The text is viewed, not copied, and must outlive the cursor. Offsets count from its very start,
// a byte order mark included.
JsonCursor::JsonCursor(std::string_view text) : text_(text) {
  if (text_.substr(0, byteOrderMark.size()) == byteOrderMark) offset_ = byteOrderMark.size();
}

bool JsonCursor::fail() {
  failed_ = true;
  return false;
}

bool JsonCursor::skipSpaceAndCommentsFrom() {
  const char* const begin = text_.data();
  const char* const end = begin + text_.size();
  const char* p = begin + offset_;
  while (p < end) {
    const char c = *p;
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
      ++p;
    } else if (c == '/') {
      ++p;
      if (p < end && *p == '/') {
        p = begin + lineEnd(text_, static_cast<std::size_t>(p - begin) + 1);
      } else if (p < end && *p == '*') {
        // The '*' that opens the comment does not also close it: "/*/" is unterminated.
        const std::size_t close = text_.find("*/", static_cast<std::size_t>(p - begin) + 1);
        if (close == std::string_view::npos) {
          offset_ = static_cast<std::size_t>(p - begin);
          return fail();
        }
        p = begin + close + 2;
      } else {
        offset_ = static_cast<std::size_t>(p - begin);
        return fail();
      }
    } else {
      break;
    }
  }
  offset_ = static_cast<std::size_t>(p - begin);
  return true;
}

JsonCursor::Kind JsonCursor::peek() {
  // Running out of text gives Invalid without setting failed_, while a broken comment sets it.
  if (failed_ || !skipSpaceAndComments() || offset_ >= text_.size()) return Kind::Invalid;
  const char c = text_[offset_];
  if (c == '{') return Kind::Object;
  if (c == '[') return Kind::Array;
  if (c == '"') return Kind::String;
  if (c == '-' || isDigit(c)) return Kind::Number;
  if (isLetter(c)) return Kind::Word;
  return Kind::Invalid;
}

bool JsonCursor::enterObject() {
  if (peek() != Kind::Object) return fail();
  ++offset_;
  // One flag serves all nesting levels: nextEntry() clears it before the entry's value is read, so
  // it is already false when a nested container ends and the outer one goes on.
  first_ = true;
  return true;
}

bool JsonCursor::enterArray() {
  if (peek() != Kind::Array) return fail();
  ++offset_;
  first_ = true;
  return true;
}

// For "[1, 2]" the first call stops on the 1, the second consumes the ',' and stops on the 2, and
// the third consumes the ']' and returns false.
bool JsonCursor::nextEntry(char close) {
  const bool first = first_;
  first_ = false;
  if (failed_ || !skipSpaceAndComments()) return fail();
  if (offset_ >= text_.size()) return fail();
  if (text_[offset_] == close) {
    ++offset_;
    return false;
  }
  // No comma is looked for here, so "[,1]" passes this step and fails when the value is read, as
  // ',' starts none.
  if (first) return true;
  if (text_[offset_] != ',') return fail();
  ++offset_;
  if (!skipSpaceAndComments()) return fail();
  if (offset_ < text_.size() && text_[offset_] == close) return fail();  // a trailing ','
  return true;
}

bool JsonCursor::nextKey(std::string_view& key) {
  if (!nextEntry('}')) return false;
  if (!readString(key) || !skipSpaceAndComments()) return fail();
  if (offset_ >= text_.size() || text_[offset_] != ':') return fail();
  ++offset_;
  return true;
}

bool JsonCursor::nextElement() { return nextEntry(']'); }

bool JsonCursor::readString(std::string_view& out) {
  if (peek() != Kind::String) return fail();
  ++offset_;  // '"'
  const std::size_t start = offset_;
  // A string of plain bytes alone ends at its quote here and is returned as a view, with no copy.
  offset_ = plainRunEnd(text_, offset_);
  if (offset_ < text_.size() && text_[offset_] == '"') {
    out = text_.substr(start, offset_ - start);
    ++offset_;
    return true;
  }
  // Escapes or characters beyond ASCII: decoded into the cursor's own buffer.
  decoded_.assign(text_.data() + start, offset_ - start);
  while (true) {
    const std::size_t run = offset_;
    offset_ = plainRunEnd(text_, offset_);
    decoded_.append(text_.data() + run, offset_ - run);
    if (offset_ >= text_.size()) return fail();
    const auto c = static_cast<unsigned char>(text_[offset_]);
    if (c == '"') {
      ++offset_;
      out = decoded_;
      return true;
    }
    if (c == '\\') {
      if (!readEscape()) return false;
    } else if (c < 0x20) {
      return fail();  // line breaks and control characters
    } else {
      // A length of 0 marks a malformed sequence; otherwise the whole character is copied
      // unchanged.
      const int length = utf8SequenceLength(text_.substr(offset_));
      if (length == 0) return fail();
      decoded_.append(text_.substr(offset_, static_cast<std::size_t>(length)));
      offset_ += static_cast<std::size_t>(length);
    }
  }
}

bool JsonCursor::readEscape() {
  ++offset_;  // '\'
  if (offset_ >= text_.size()) return fail();
  // The two texts run in parallel: 'n' is at index 5 in letters, and index 5 of meanings is the
  // line feed.
  constexpr std::string_view letters = "\"\\/bfnrt";
  constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
  const char c = text_[offset_++];
  if (const std::size_t index = letters.find(c); index != std::string_view::npos) {
    decoded_.push_back(meanings[index]);
    return true;
  }
  if (c != 'u') return fail();
  char32_t unit = 0;
  if (!readHex4(unit)) return false;
  if (unit >= 0xDC00 && unit <= 0xDFFF) return fail();  // a low surrogate alone
  if (unit >= 0xD800 && unit <= 0xDBFF) {
    if (offset_ + 1 >= text_.size() || text_[offset_] != '\\' || text_[offset_ + 1] != 'u') return fail();
    offset_ += 2;
    char32_t low = 0;
    if (!readHex4(low)) return false;
    if (low < 0xDC00 || low > 0xDFFF) return fail();
    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
  }
  appendUtf8(decoded_, unit);
  return true;
}

// Adds to what `value` holds, so callers pass 0: "00e9" goes 0, 0, 14, 233.
bool JsonCursor::readHex4(char32_t& value) {
  for (int i = 0; i < 4; ++i, ++offset_) {
    if (offset_ >= text_.size()) return fail();
    const char c = text_[offset_];
    int digit = 0;
    if (isDigit(c)) digit = c - '0';
    else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    else return fail();
    value = value * 16 + static_cast<char32_t>(digit);
  }
  return true;
}

bool JsonCursor::readNumber(nlohmann::json& out) {
  std::size_t start = 0;
  bool integral = true;
  if (!scanNumber(start, integral)) return false;
  // The form is already checked, but the conversion can still refuse the token; skipNumber()
  // leaves that test out.
  if (!convertJsonNumber(text_.substr(start, offset_ - start), integral, out)) return fail();
  return true;
}

bool JsonCursor::skipNumber() {
  std::size_t start = 0;
  bool integral = true;
  return scanNumber(start, integral);
}

bool JsonCursor::scanNumber(std::size_t& start, bool& integral) {
  if (peek() != Kind::Number) return fail();
  // Taken after peek(), which has moved the offset past white space and comments.
  start = offset_;
  const auto digits = [&] {
    // At least one digit is required, which refuses "-", "1." and "1e".
    if (offset_ >= text_.size() || !isDigit(text_[offset_])) return false;
    while (offset_ < text_.size() && isDigit(text_[offset_])) ++offset_;
    return true;
  };
  if (text_[offset_] == '-') ++offset_;
  if (offset_ < text_.size() && text_[offset_] == '0') {
    ++offset_;
    if (offset_ < text_.size() && isDigit(text_[offset_])) return fail();  // a leading 0
  } else if (!digits()) {
    return fail();
  }
  integral = true;
  if (offset_ < text_.size() && text_[offset_] == '.') {
    integral = false;
    ++offset_;
    if (!digits()) return fail();
  }
  if (offset_ < text_.size() && (text_[offset_] == 'e' || text_[offset_] == 'E')) {
    // An exponent alone makes the number non-integral, so "1e3" is not converted as an integer.
    integral = false;
    ++offset_;
    if (offset_ < text_.size() && (text_[offset_] == '+' || text_[offset_] == '-')) ++offset_;
    if (!digits()) return fail();
  }
  // What follows the token is not looked at: "12abc" stops after 12, and the next step meets the
  // 'a'.
  return true;
}

bool JsonCursor::readWord(std::string_view& out) {
  if (peek() != Kind::Word) return fail();
  const std::size_t start = offset_;
  while (offset_ < text_.size() &&
         (isLetter(text_[offset_]) || isDigit(text_[offset_]) || text_[offset_] == '_'))
    ++offset_;
  // The whole run of letters, digits and '_' is taken first, so "trueish" is refused instead of
  // being read as true.
  out = text_.substr(start, offset_ - start);
  if (out != "true" && out != "false" && out != "null") return fail();
  return true;
}

bool JsonCursor::readBool(bool& out) {
  std::string_view word;
  if (!readWord(word) || word == "null") return fail();
  out = word == "true";
  return true;
}

bool JsonCursor::readNull() {
  std::string_view word;
  if (!readWord(word) || word != "null") return fail();
  return true;
}

bool JsonCursor::skipValue() { return skipNested(); }

// Leaves the offset after the object's '}', so a reader seeks to each member's value. Reading a
// nested object's members appends to the same list and may move it: keep indices rather than
// references, and drop the inner members before the outer ones.
bool JsonCursor::readMembers(std::size_t& first) {
  first = members_.size();
  if (!enterObject()) return false;
  std::string_view key;
  while (nextKey(key)) {
    // A key in the decoding buffer would be overwritten by the next string, so it cannot be stored
    // as a view.
    if (!inText(key) || !skipSpaceAndComments()) return fail();
    const std::size_t value = offset_;
    if (!skipValue()) return false;
    members_.push_back({key, value, offset_});
  }
  // nextKey() returns false for the closing '}' and for a failure alike.
  if (failed_) return false;
  const auto begin = members_.begin() + static_cast<std::ptrdiff_t>(first);
  std::sort(begin, members_.end(), [](const JsonMember& a, const JsonMember& b) { return a.key < b.key; });
  const auto same = [](const JsonMember& a, const JsonMember& b) { return a.key == b.key; };
  // Sorting has put equal keys side by side: b, a, b becomes a, b, b.
  if (std::adjacent_find(begin, members_.end(), same) != members_.end()) return fail();
  return true;
}

bool JsonCursor::skipNested() {
  switch (peek()) {
    case Kind::Object:
    case Kind::Array: return skipContainer();
    case Kind::String: {
      // The text is thrown away, but reading it checks its escapes and UTF-8, and may overwrite
      // the decoding buffer.
      std::string_view text;
      return readString(text);
    }
    case Kind::Number: return skipNumber();
    case Kind::Word: {
      std::string_view word;
      return readWord(word);
    }
    case Kind::Invalid: break;
  }
  return fail();
}

bool JsonCursor::skipContainer() {
  // Only the structure is followed here: brackets, texts and comments. Whatever else the
  // container holds is checked by whoever reads its values (each value of a file the cursor
  // takes is read, and must end where its skip ended), so the skip need not read it too.
  constexpr std::size_t notRecorded = static_cast<std::size_t>(-1);
  const std::size_t size = text_.size();
  // A local position is advanced, and offset_ moves only once the container has closed.
  std::size_t at = offset_;
  open_.clear();
  while (at < size) {
    const char c = text_[at];
    if (c == '{' || c == '[') {
      // Skipped before: its end is known. (Only a container at or before the last one
      // recorded can be, so a first skip looks nothing up.)
      if (!skipped_.empty() && skipped_.back().start >= at) {
        const auto known = std::lower_bound(skipped_.begin(), skipped_.end(), at,
                                            [](const Skipped& k, std::size_t start) { return k.start < start; });
        // An end of 0 means entered but not closed; no real end is 0, as a container takes at
        // least two bytes.
        if (known != skipped_.end() && known->start == at && known->end != 0) {
          at = known->end;
          // With nothing open, the known container is the very one to skip. Otherwise the scan
          // jumps over it and goes on in its parent.
          if (open_.empty()) {
            offset_ = at;
            return true;
          }
          continue;
        }
      }
      if (open_.size() >= static_cast<std::size_t>(skipDepthLimit)) return fail();
      // Recorded as it is entered, so that the list stays in the order of the starts.
      std::size_t slot = notRecorded;
      // A container that starts before the last recorded one, met after seeking back, is not
      // added, because the binary search needs increasing starts. It is still skipped correctly,
      // just scanned again each time.
      if (skipped_.empty() || skipped_.back().start < at) {
        slot = skipped_.size();
        skipped_.push_back({at, 0});
      }
      open_.push_back({c == '{' ? '}' : ']', slot});
      ++at;
    } else if (c == '}' || c == ']') {
      if (open_.empty() || open_.back().close != c) return fail();
      ++at;
      // For {"a":[1,2]} the list ends as 0 to 11 and 5 to 10, so a later skip from offset 5 goes
      // straight to 10.
      if (open_.back().slot != notRecorded) skipped_[open_.back().slot].end = at;
      open_.pop_back();
      if (open_.empty()) {
        offset_ = at;
        return true;
      }
    } else if (c == '"') {
      ++at;
      while (true) {
        at = plainRunEnd(text_, at);
        if (at >= size) return fail();
        if (text_[at] == '"') break;
        // Stepping over both bytes keeps an escaped quote from ending the text. A backslash as the
        // last byte takes `at` past the end, which the size test above catches.
        at += text_[at] == '\\' ? 2 : 1;  // an escape's letter, or a byte beyond ASCII
      }
      ++at;
    } else if (c == '/') {
      // Comments are stepped over whole, so that brackets and quotes inside them do not count.
      if (at + 1 < size && text_[at + 1] == '/') {
        at = lineEnd(text_, at + 2);
      } else if (at + 1 < size && text_[at + 1] == '*') {
        const std::size_t close = text_.find("*/", at + 2);
        if (close == std::string_view::npos) return fail();
        at = close + 2;
      } else {
        return fail();
      }
    } else {
      // Commas, colons, digits and letters pass unchecked, so "[1 2]" is skipped and fails only
      // when its elements are read.
      ++at;
    }
  }
  // The text ended with a container still open.
  return fail();
}

bool JsonCursor::atEnd() {
  // Leftover content gives false without setting failed_, so the caller must use this result and
  // not failed() alone.
  return !failed_ && skipSpaceAndComments() && offset_ >= text_.size();
}

}  // namespace sr
