#include "engine/assets/json_reader.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "engine/assets/utf8.h"

namespace sr {

namespace {

using nlohmann::json;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string positionText(SourcePosition p) {
  return std::to_string(p.line) + ":" + std::to_string(p.column);
}

// Why values are recorded where they are: nlohmann keeps an object's members in std::map
// nodes and an array's elements in a std::vector, each owned through a pointer. Moving a json
// value moves only that pointer, so a member's address is final as soon as it is inserted,
// while an array's elements may still be relocated by the next push_back: their addresses
// are recorded once the array is closed. Everything nested inside an element lives behind
// the element's own pointer and is unaffected by that relocation.
class Reader {
 public:
  Reader(std::string_view text, JsonPositionMap& positions) : text_(text), positions_(positions) {
    // Editors on some systems start UTF-8 files with a byte order mark; it is not content.
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") offset_ = 3;
  }

  bool readDocument(json& root) {
    SourcePosition start;
    if (!readValue(root, 0, start)) return false;
    positions_[&root] = start;
    if (!skipSpaceAndComments()) return false;
    if (atEnd()) return true;
    return fail(here(), "unexpected " + describeNext() + " after the end of the document");
  }

  const JsonSyntaxError& error() const { return error_; }

 private:
  // --- cursor ---

  bool atEnd() const { return offset_ >= text_.size(); }
  char peek() const { return text_[offset_]; }
  bool nextIs(char c) const { return !atEnd() && peek() == c; }
  SourcePosition here() const { return {line_, column_}; }

  void advance() {
    const auto c = static_cast<unsigned char>(text_[offset_++]);
    if (c == '\n' || (c == '\r' && !nextIs('\n'))) {
      ++line_;
      column_ = 1;
    } else if (c != '\r' && (c & 0xC0) != 0x80) {
      ++column_;  // continuation bytes belong to the character already counted
    }
  }

  bool fail(SourcePosition at, std::string message) {
    error_ = {at, std::move(message)};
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
  bool failExpected(const std::string& what, const char* openKind = nullptr,
                    SourcePosition open = {}) {
    if (!atEnd()) return fail(here(), "expected " + what + ", got " + describeNext());
    std::string message = "unexpected end of file; expected " + what;
    if (openKind) {
      message += std::string(" (the ") + openKind + " opened at " + positionText(open) + ")";
    }
    return fail(here(), std::move(message));
  }

  // --- white space and comments ---

  bool skipSpaceAndComments() {
    while (!atEnd()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        advance();
      } else if (c == '/') {
        if (!skipComment()) return false;
      } else {
        break;
      }
    }
    return true;
  }

  bool skipComment() {
    const SourcePosition start = here();
    advance();  // '/'
    if (nextIs('/')) {
      while (!atEnd() && peek() != '\n' && peek() != '\r') advance();
      return true;
    }
    if (nextIs('*')) {
      advance();
      while (!atEnd()) {
        if (peek() == '*' && offset_ + 1 < text_.size() && text_[offset_ + 1] == '/') {
          advance();
          advance();
          return true;
        }
        advance();
      }
      return fail(start, "unterminated comment; expected '*/' to close it");
    }
    return fail(start, "'/' starts no comment; write // or /*");
  }

  // --- values ---

  // Reads one value into `target` and sets `start` to where it begins; the caller records
  // `start` once `target`'s address is final.
  bool readValue(json& target, int depth, SourcePosition& start) {
    if (!skipSpaceAndComments()) return false;
    start = here();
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
    return fail(here(), "objects and arrays nested deeper than " +
                            std::to_string(jsonMaxNestingDepth) + " levels");
  }

  bool readObject(json& target, int depth) {
    if (!checkDepth(depth)) return false;
    const SourcePosition open = here();
    advance();  // '{'
    target = json::object();
    auto& members = target.get_ref<json::object_t&>();
    if (!skipSpaceAndComments()) return false;
    if (nextIs('}')) {
      advance();
      return true;
    }
    while (true) {
      if (!skipSpaceAndComments()) return false;
      if (!nextIs('"')) return failExpected("a member name in double quotes", "object", open);
      const SourcePosition keyStart = here();
      std::string key;
      if (!readString(key)) return false;
      auto [member, inserted] = members.emplace(std::move(key), nullptr);
      if (!inserted) {
        // Refused rather than letting the later value win: in a hand-edited file the lost
        // value is almost always a mistake.
        return fail(keyStart, "duplicate key \"" + member->first + "\" (first value at " +
                                  positionText(positions_[&member->second]) + ")");
      }
      if (!skipSpaceAndComments()) return false;
      if (!nextIs(':')) {
        return failExpected("':' after member name \"" + member->first + "\"", "object", open);
      }
      advance();
      SourcePosition valueStart;
      if (!readValue(member->second, depth, valueStart)) return false;
      positions_[&member->second] = valueStart;

      if (!skipSpaceAndComments()) return false;
      if (nextIs('}')) {
        advance();
        return true;
      }
      if (!nextIs(',')) return failExpected("',' or '}' after object member", "object", open);
      const SourcePosition comma = here();
      advance();
      if (!skipSpaceAndComments()) return false;
      if (nextIs('}')) return fail(comma, "trailing ',' after the last member; remove it");
    }
  }

  bool readArray(json& target, int depth) {
    if (!checkDepth(depth)) return false;
    const SourcePosition open = here();
    advance();  // '['
    target = json::array();
    auto& elements = target.get_ref<json::array_t&>();
    std::vector<SourcePosition> starts;
    if (!skipSpaceAndComments()) return false;
    if (nextIs(']')) {
      advance();
      return true;
    }
    while (true) {
      elements.emplace_back();
      starts.emplace_back();
      if (!readValue(elements.back(), depth, starts.back())) return false;

      if (!skipSpaceAndComments()) return false;
      if (nextIs(']')) {
        advance();
        break;
      }
      if (!nextIs(',')) return failExpected("',' or ']' after array element", "array", open);
      const SourcePosition comma = here();
      advance();
      if (!skipSpaceAndComments()) return false;
      if (nextIs(']')) return fail(comma, "trailing ',' after the last element; remove it");
    }
    for (std::size_t i = 0; i < elements.size(); ++i) positions_[&elements[i]] = starts[i];
    return true;
  }

  bool readWord(json& target) {
    const SourcePosition start = here();
    const std::size_t first = offset_;
    while (!atEnd() && (isLetter(peek()) || isDigit(peek()) || peek() == '_')) advance();
    const std::string_view word = text_.substr(first, offset_ - first);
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
    while (!atEnd() && isDigit(peek())) advance();
    return true;
  }

  bool readNumber(json& target) {
    const SourcePosition start = here();
    const std::size_t first = offset_;
    if (nextIs('-')) advance();
    if (nextIs('0')) {
      advance();
      if (!atEnd() && isDigit(peek())) return fail(start, "numbers cannot start with a leading 0");
    } else if (!readDigits("a digit after '-'")) {
      return false;
    }
    bool integral = true;
    if (nextIs('.')) {
      integral = false;
      advance();
      if (!readDigits("a digit after '.'")) return false;
    }
    if (nextIs('e') || nextIs('E')) {
      integral = false;
      advance();
      if (nextIs('+') || nextIs('-')) advance();
      if (!readDigits("a digit in the exponent")) return false;
    }
    const std::string_view token = text_.substr(first, offset_ - first);
    // Integers take the types nlohmann gives them: unsigned when not negative, signed when
    // negative, a float past 64 bits (left to the general path below).
    if (integral && token.front() == '-') {
      std::int64_t value = 0;
      if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) {
        target = value;
        return true;
      }
    } else if (integral) {
      std::uint64_t value = 0;
      if (std::from_chars(token.data(), token.data() + token.size(), value).ec == std::errc{}) {
        target = value;
        return true;
      }
    }
    // The token is valid JSON here. nlohmann converts the rest, so floats are read the way
    // they are everywhere else and without depending on the C locale's decimal point.
    target = json::parse(token.begin(), token.end(), nullptr, false);
    if (!target.is_number()) {
      return fail(start, "number " + std::string(token) + " is out of range");
    }
    return true;
  }

  // --- strings ---

  bool readString(std::string& out) {
    const SourcePosition start = here();
    advance();  // '"'
    while (true) {
      if (atEnd()) return fail(start, "unterminated string; expected a closing '\"'");
      const auto c = static_cast<unsigned char>(peek());
      if (c == '"') {
        advance();
        return true;
      }
      if (c == '\\') {
        if (!readEscape(out, start)) return false;
      } else if (c == '\n' || c == '\r') {
        return fail(start, "unterminated string; a line break comes before the closing '\"'");
      } else if (c < 0x20) {
        char escape[8];
        std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(c));
        return fail(here(), std::string("control character in string; write it as ") +
                                (c == '\t' ? "\\t" : escape));
      } else if (c < 0x80) {
        out.push_back(static_cast<char>(c));
        advance();
      } else {
        const int length = utf8SequenceLength(text_.substr(offset_));
        if (length == 0) return fail(here(), "invalid UTF-8 in string; save the file as UTF-8");
        out.append(text_.substr(offset_, static_cast<std::size_t>(length)));
        for (int i = 0; i < length; ++i) advance();
      }
    }
  }

  bool readEscape(std::string& out, SourcePosition stringStart) {
    const SourcePosition start = here();
    advance();  // '\'
    if (atEnd()) return fail(stringStart, "unterminated string; expected a closing '\"'");
    const char c = peek();
    // The one-letter escapes, and the character each stands for.
    constexpr std::string_view letters = "\"\\/bfnrt";
    constexpr std::string_view meanings = "\"\\/\b\f\n\r\t";
    if (const std::size_t index = letters.find(c); index != std::string_view::npos) {
      out.push_back(meanings[index]);
      advance();
      return true;
    }
    if (c != 'u') {
      return fail(start,
                  "invalid escape '\\" + std::string(1, c) +
                      "' in string; the escapes are \\\" \\\\ \\/ \\b \\f \\n \\r \\t \\uXXXX");
    }
    advance();  // 'u'
    char32_t unit = 0;
    if (!readHex4(unit, start)) return false;
    if (unit >= 0xDC00 && unit <= 0xDFFF) {
      return fail(start, "invalid \\u escape: a low surrogate without a high surrogate before it");
    }
    if (unit >= 0xD800 && unit <= 0xDBFF) {
      char32_t low = 0;
      if (!nextIs('\\') || offset_ + 1 >= text_.size() || text_[offset_ + 1] != 'u') {
        return fail(
            start,
            "invalid \\u escape: a high surrogate must be followed by \\u and a low surrogate");
      }
      advance();
      advance();
      if (!readHex4(low, start)) return false;
      if (low < 0xDC00 || low > 0xDFFF) {
        return fail(
            start,
            "invalid \\u escape: a high surrogate must be followed by \\u and a low surrogate");
      }
      unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, unit);
    return true;
  }

  bool readHex4(char32_t& value, SourcePosition escapeStart) {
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
      advance();
    }
    return true;
  }

  std::string_view text_;
  JsonPositionMap& positions_;
  std::size_t offset_ = 0;
  int line_ = 1;
  int column_ = 1;
  JsonSyntaxError error_;
};

}  // namespace

std::optional<JsonSyntaxError> readJsonWithPositions(std::string_view text, json& root,
                                                     JsonPositionMap& positions) {
  // Our assets spend about ten bytes of text per value; reserving once saves the rehashes
  // that otherwise cost a fifth of the parse.
  positions.reserve(positions.size() + text.size() / 8);
  Reader reader(text, positions);
  if (reader.readDocument(root)) return std::nullopt;
  return reader.error();
}

}  // namespace sr
