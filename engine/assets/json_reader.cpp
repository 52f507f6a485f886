#include "engine/assets/json_reader.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "engine/assets/utf8.h"

namespace sr {

namespace {

using nlohmann::json;

using json_text::byteOrderMark;
using json_text::isDigit;
using json_text::isLetter;
using json_text::isPlainStringByte;

// The powers of ten a double holds exactly.
constexpr double exactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                       1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                       1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// A decimal token of at most 15 digits scaled by at most 10^22 either way, converted in one
// multiplication or division of two exact doubles: one rounding, so the same double as a
// correctly rounded strtod gives. Nearly every number in our assets is of this kind; the
// rest (nullopt) take the general path.
std::optional<double> shortDecimal(std::string_view token) {
  std::size_t i = 0;
  const bool negative = token[0] == '-';
  if (negative) ++i;
  std::uint64_t digits = 0;
  int digitCount = 0;
  int scale = 0;
  bool afterPoint = false;
  for (; i < token.size() && token[i] != 'e' && token[i] != 'E'; ++i) {
    if (token[i] == '.') {
      afterPoint = true;
      continue;
    }
    if (++digitCount > 15) return std::nullopt;  // beyond what 53 bits surely hold
    digits = digits * 10 + static_cast<std::uint64_t>(token[i] - '0');
    if (afterPoint) --scale;
  }
  if (i < token.size()) {
    ++i;  // 'e'
    bool negativeExponent = false;
    if (token[i] == '+' || token[i] == '-') negativeExponent = token[i++] == '-';
    int exponent = 0;
    for (; i < token.size(); ++i) {
      exponent = exponent * 10 + (token[i] - '0');
      if (exponent > 1000) return std::nullopt;
    }
    scale += negativeExponent ? -exponent : exponent;
  }
  if (scale < -22 || scale > 22) return std::nullopt;
  double value = static_cast<double>(digits);
  value = scale < 0 ? value / exactPowersOfTen[-scale] : value * exactPowersOfTen[scale];
  return negative ? -value : value;
}

// Why values are recorded where they are (when offsets are kept): nlohmann keeps an object's
// members in std::map nodes and an array's elements in a std::vector, each owned through a
// pointer. Moving a json value moves only that pointer, so a member's address is final as soon
// as it is inserted, while an array's elements are gathered first and moved into their vector
// once the array is closed: their addresses are recorded then. Everything nested inside an
// element lives behind the element's own pointer and is unaffected by that move.
class Reader {
 public:
  Reader(std::string_view text, JsonOffsetMap* offsets) : text_(text), offsets_(offsets) {
    // Editors on some systems start UTF-8 files with a byte order mark; it is not content.
    if (text_.substr(0, byteOrderMark.size()) == byteOrderMark) offset_ = byteOrderMark.size();
  }

  bool readDocument(json& root) {
    std::size_t start = 0;
    if (!readValue(root, 0, start)) return false;
    record(root, start);
    if (!skipSpaceAndComments()) return false;
    if (atEnd()) return true;
    return fail(offset_, "unexpected " + describeNext() + " after the end of the document");
  }

  const JsonSyntaxError& error() const { return error_; }
  // The failure was a duplicate key met without offsets, whose message needs them.
  bool wantsOffsets() const { return wantsOffsets_; }

 private:
  // --- cursor ---

  bool atEnd() const { return offset_ >= text_.size(); }
  char peek() const { return text_[offset_]; }
  bool nextIs(char c) const { return !atEnd() && peek() == c; }

  void record(const json& value, std::size_t start) {
    if (offsets_) (*offsets_)[&value] = start;
  }

  std::string positionText(std::size_t offset) const {
    const SourcePosition p = positionAtOffset(text_, offset);
    return std::to_string(p.line) + ":" + std::to_string(p.column);
  }

  bool fail(std::size_t at, std::string message) {
    error_ = {positionAtOffset(text_, at), std::move(message)};
    return false;
  }

  // The next character as a message shows it.
  std::string describeNext() const {
    if (atEnd()) return "end of file";
    const char c = peek();
    if (c == '\n' || c == '\r') return "line break";
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) return std::string("'") + c + "'";
    if (int length = utf8SequenceLength(text_.substr(offset_)); length > 1) {
      std::string quoted(1, '\'');
      quoted.append(text_.substr(offset_, static_cast<std::size_t>(length)));
      quoted.push_back('\'');
      return quoted;
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "byte 0x%02X", static_cast<unsigned>(byte));
    return hex;
  }

  // "expected X, got Y", or at the end of the file "unexpected end of file; expected X",
  // naming the unclosed object or array (`openKind` at `open`) that most likely lacks its end.
  bool failExpected(const std::string& what, const char* openKind = nullptr, std::size_t open = 0) {
    if (!atEnd()) return fail(offset_, "expected " + what + ", got " + describeNext());
    std::string message = "unexpected end of file; expected " + what;
    if (openKind) message += std::string(" (the ") + openKind + " opened at " + positionText(open) + ")";
    return fail(offset_, std::move(message));
  }

  // --- white space and comments ---

  bool skipSpaceAndComments() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        ++offset_;
      } else if (c == '/') {
        if (!skipComment()) return false;
      } else {
        break;
      }
    }
    return true;
  }

  bool skipComment() {
    const std::size_t start = offset_;
    ++offset_;  // '/'
    if (nextIs('/')) {
      while (!atEnd() && peek() != '\n' && peek() != '\r') ++offset_;
      return true;
    }
    if (nextIs('*')) {
      const std::size_t end = text_.find("*/", offset_ + 1);
      if (end == std::string_view::npos) return fail(start, "unterminated comment; expected '*/' to close it");
      offset_ = end + 2;
      return true;
    }
    return fail(start, "'/' starts no comment; write // or /*");
  }

  // --- values ---

  // Reads one value into `target` and sets `start` to where it begins; the caller records
  // `start` once `target`'s address is final.
  bool readValue(json& target, int depth, std::size_t& start) {
    if (!skipSpaceAndComments()) return false;
    start = offset_;
    if (atEnd()) return fail(start, "unexpected end of file; expected a value");
    const char c = peek();
    if (c == '{') return readObject(target, depth + 1);
    if (c == '[') return readArray(target, depth + 1);
    if (c == '"') {
      std::string text;
      if (!readString(text)) return false;
      target = std::move(text);
      return true;
    }
    if (c == '-' || isDigit(c)) return readNumber(target);
    if (isLetter(c)) return readWord(target);
    return failExpected("a value");
  }

  bool checkDepth(int depth) {
    if (depth <= jsonMaxNestingDepth) return true;
    return fail(offset_, "objects and arrays nested deeper than " + std::to_string(jsonMaxNestingDepth) + " levels");
  }

  bool readObject(json& target, int depth) {
    if (!checkDepth(depth)) return false;
    const std::size_t open = offset_;
    ++offset_;  // '{'
    target = json::object();
    auto& members = target.get_ref<json::object_t&>();
    if (!skipSpaceAndComments()) return false;
    if (nextIs('}')) {
      ++offset_;
      return true;
    }
    while (true) {
      if (!skipSpaceAndComments()) return false;
      if (!nextIs('"')) return failExpected("a member name in double quotes", "object", open);
      const std::size_t keyStart = offset_;
      std::string key;
      if (!readString(key)) return false;
      auto [member, inserted] = members.emplace(std::move(key), nullptr);
      if (!inserted) {
        // Refused rather than letting the later value win: in a hand-edited file the lost
        // value is almost always a mistake.
        if (!offsets_) {
          wantsOffsets_ = true;
          return false;
        }
        return fail(keyStart, "duplicate key \"" + member->first + "\" (first value at " +
                                  positionText((*offsets_)[&member->second]) + ")");
      }
      if (!skipSpaceAndComments()) return false;
      if (!nextIs(':')) return failExpected("':' after member name \"" + member->first + "\"", "object", open);
      ++offset_;
      std::size_t valueStart = 0;
      if (!readValue(member->second, depth, valueStart)) return false;
      record(member->second, valueStart);

      if (!skipSpaceAndComments()) return false;
      if (nextIs('}')) {
        ++offset_;
        return true;
      }
      if (!nextIs(',')) return failExpected("',' or '}' after object member", "object", open);
      const std::size_t comma = offset_;
      ++offset_;
      if (!skipSpaceAndComments()) return false;
      if (nextIs('}')) return fail(comma, "trailing ',' after the last member; remove it");
    }
  }

  bool readArray(json& target, int depth) {
    if (!checkDepth(depth)) return false;
    const std::size_t open = offset_;
    ++offset_;  // '['
    target = json::array();
    if (!skipSpaceAndComments()) return false;
    if (nextIs(']')) {
      ++offset_;
      return true;
    }
    // Elements are gathered in a list kept for this depth and reused by every array at it,
    // then moved into a vector of their exact number: one allocation per array.
    if (gathered_.size() < static_cast<std::size_t>(depth)) gathered_.resize(static_cast<std::size_t>(depth));
    std::vector<json>& elements = gathered_[static_cast<std::size_t>(depth) - 1];
    elements.clear();
    std::vector<std::size_t> starts;  // only when offsets are kept
    while (true) {
      elements.emplace_back();
      std::size_t start = 0;
      if (!readValue(elements.back(), depth, start)) return false;
      if (offsets_) starts.push_back(start);

      if (!skipSpaceAndComments()) return false;
      if (nextIs(']')) {
        ++offset_;
        break;
      }
      if (!nextIs(',')) return failExpected("',' or ']' after array element", "array", open);
      const std::size_t comma = offset_;
      ++offset_;
      if (!skipSpaceAndComments()) return false;
      if (nextIs(']')) return fail(comma, "trailing ',' after the last element; remove it");
    }
    auto& array = target.get_ref<json::array_t&>();
    array.reserve(elements.size());
    for (json& element : elements) array.push_back(std::move(element));
    elements.clear();
    for (std::size_t i = 0; i < starts.size(); ++i) record(array[i], starts[i]);
    return true;
  }

  bool readWord(json& target) {
    const std::size_t start = offset_;
    while (!atEnd() && (isLetter(peek()) || isDigit(peek()) || peek() == '_')) ++offset_;
    const std::string_view word = text_.substr(start, offset_ - start);
    if (word == "true") {
      target = true;
    } else if (word == "false") {
      target = false;
    } else if (word == "null") {
      target = nullptr;
    } else {
      return fail(start, "unknown word '" + std::string(word) +
                             "'; expected a value (text needs double quotes; the literals are "
                             "true, false and null)");
    }
    return true;
  }

  bool readDigits(const char* expected) {
    if (atEnd() || !isDigit(peek())) return failExpected(expected);
    while (!atEnd() && isDigit(peek())) ++offset_;
    return true;
  }

  bool readNumber(json& target) {
    const std::size_t start = offset_;
    if (nextIs('-')) ++offset_;
    if (nextIs('0')) {
      ++offset_;
      if (!atEnd() && isDigit(peek())) return fail(start, "numbers cannot start with a leading 0");
    } else if (!readDigits("a digit after '-'")) {
      return false;
    }
    bool integral = true;
    if (nextIs('.')) {
      integral = false;
      ++offset_;
      if (!readDigits("a digit after '.'")) return false;
    }
    if (nextIs('e') || nextIs('E')) {
      integral = false;
      ++offset_;
      if (nextIs('+') || nextIs('-')) ++offset_;
      if (!readDigits("a digit in the exponent")) return false;
    }
    const std::string_view token = text_.substr(start, offset_ - start);
    if (!convertJsonNumber(token, integral, target)) return fail(start, "number " + std::string(token) + " is out of range");
    return true;
  }

  // --- strings ---

  bool readString(std::string& out) {
    const std::size_t start = offset_;
    ++offset_;  // '"'
    while (true) {
      const std::size_t run = offset_;
      while (!atEnd() && isPlainStringByte(peek())) ++offset_;
      out.append(text_.data() + run, offset_ - run);
      if (atEnd()) return fail(start, "unterminated string; expected a closing '\"'");
      const auto c = static_cast<unsigned char>(peek());
      if (c == '"') {
        ++offset_;
        return true;
      }
      if (c == '\\') {
        if (!readEscape(out, start)) return false;
      } else if (c == '\n' || c == '\r') {
        return fail(start, "unterminated string; a line break comes before the closing '\"'");
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        return fail(offset_, std::string("control character in string; write it as ") + (c == '\t' ? "\\t" : escape));
      } else {
        const int length = utf8SequenceLength(text_.substr(offset_));
        if (length == 0) return fail(offset_, "invalid UTF-8 in string; save the file as UTF-8");
        out.append(text_.substr(offset_, static_cast<std::size_t>(length)));
        offset_ += static_cast<std::size_t>(length);
      }
    }
  }

  bool readEscape(std::string& out, std::size_t stringStart) {
    const std::size_t start = offset_;
    ++offset_;  // '\'
    if (atEnd()) return fail(stringStart, "unterminated string; expected a closing '\"'");
    const char c = peek();
    // The one-letter escapes, and the character each stands for.
    constexpr std::string_view letters = "\"\\/bfnrt";
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
    if (const std::size_t index = letters.find(c); index != std::string_view::npos) {
      out.push_back(meanings[index]);
      ++offset_;
      return true;
    }
    if (c != 'u') {
      return fail(start, "invalid escape '\\" + std::string(1, c) +
                             "' in string; the escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX");
    }
    ++offset_;  // 'u'
    char32_t unit = 0;
    if (!readHex4(unit, start)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return fail(start, "invalid \\u escape: a low surrogate without a high surrogate before it");
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char32_t low = 0;
      if (!nextIs('\\') || offset_ + 1 >= text_.size() || text_[offset_ + 1] != 'u') {
        return fail(start, "invalid \\u escape: a high surrogate must be followed by \\u and a low surrogate");
      }
      offset_ += 2;
      if (!readHex4(low, start)) return false;
      if (low < 0xDC00 || low > 0xDFFF) {
        return fail(start, "invalid \\u escape: a high surrogate must be followed by \\u and a low surrogate");
      }
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, unit);
    return true;
  }

  bool readHex4(char32_t& value, std::size_t escapeStart) {
    for (int i = 0; i < 4; ++i) {
      if (atEnd()) return fail(escapeStart, "invalid \\u escape: expected four hex digits");
      const char c = peek();
      int digit = 0;
      if (isDigit(c)) {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return fail(escapeStart, "invalid \\u escape: expected four hex digits");
      }
      value = value * 16 + static_cast<char32_t>(digit);
      ++offset_;
    }
    return true;
  }

  std::string_view text_;
  JsonOffsetMap* offsets_;
  std::size_t offset_ = 0;
  // Arrays being read, one list per depth; a deque, so a deeper level added while an outer
  // array is open leaves the outer list where it is.
  std::deque<std::vector<json>> gathered_;
  bool wantsOffsets_ = false;
  JsonSyntaxError error_;
};

}  // namespace

std::optional<JsonSyntaxError> readJsonText(std::string_view text, json& root, JsonOffsetMap* offsets) {
  Reader reader(text, offsets);
  if (reader.readDocument(root)) return std::nullopt;
  if (!reader.wantsOffsets()) return reader.error();
  // A duplicate key's message names where the first value stood: read again, keeping offsets,
  // to the same refusal.
  JsonOffsetMap kept;
  json again;
  Reader keeping(text, &kept);
  keeping.readDocument(again);
  return keeping.error();
}

namespace {

// Writes `value` in place where `target` already holds a number of its type: a cursor reads
// every number into one value, and assigning a new one each time is most of a number's cost.
// The type is compared itself: nlohmann hands out a signed pointer into an unsigned number.
template <class Number>
void setNumber(json& target, Number value) {
  if (target.type() == json(value).type()) *target.get_ptr<Number*>() = value;
  else target = value;
}

}  // namespace

bool convertJsonNumber(std::string_view token, bool integral, json& target) {
  // Integers take the types nlohmann gives them: unsigned when not negative, signed when
  // negative, a float past 64 bits (left to the general path below).
  if (integral && token.front() == '-') {
    json::number_integer_t value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) {
      setNumber(target, value);
      return true;
    }
  } else if (integral) {
    json::number_unsigned_t value = 0;
    if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) {
      setNumber(target, value);
      return true;
    }
  } else if (std::optional<double> value = shortDecimal(token)) {
    setNumber(target, static_cast<json::number_float_t>(*value));
    return true;
  }
  // nlohmann converts the rest, so long floats are read the way they are everywhere else and
  // without depending on the C locale's decimal point.
  target = json::parse(token.begin(), token.end(), nullptr, false);
  return target.is_number();
}

SourcePosition positionAtOffset(std::string_view text, std::size_t offset) {
  SourcePosition position{1, 1};
  std::size_t i = text.substr(0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;
  for (const std::size_t end = std::min(offset, text.size()); i < end; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || (c == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
      ++position.line;
      position.column = 1;
    } else if (c != '\r' && (c & 0xC0) != 0x80) {
      ++position.column;  // continuation bytes belong to the character already counted
    }
  }
  return position;
}

}  // namespace sr
