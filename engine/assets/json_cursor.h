#pragma once
// JsonCursor: reads JSON with // and /* */ comments value by value, building no tree, for a
// reader that fills its own structures straight from the text (a character's state machine
// is tens of thousands of numbers, and a tree of them costs more than the reading).
//
// It accepts exactly what JsonDocument accepts, by the same rules (comments, a leading byte
// order mark, no trailing commas, UTF-8 strings, numbers converted by the same code), but it
// words no refusal: a step that meets anything wrong returns false, and the caller reads the
// file through JsonDocument to refuse it with its file, line and column. Duplicate keys are
// the caller's to notice: it knows which keys it has seen.
//
//   JsonCursor c(text);
//   std::string_view key;
//   if (!c.enterObject()) return false;
//   while (c.nextKey(key)) { ... read the member's value ... }
//   if (c.failed()) return false;  // nextKey is also false at the closing '}'
//   return c.atEnd();

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace sr {

class JsonCursor {
 public:
  explicit JsonCursor(std::string_view text);

  enum class Kind { Object, Array, String, Number, Word, Invalid };
  // What the next value is, after white space and comments (Invalid at the end of the text,
  // on a character that starts no value, or on a broken comment). Consumes nothing else.
  Kind peek();

  // Enters the object or array that comes next.
  bool enterObject();
  bool enterArray();
  // The next member of the object just entered, up to and including its ':'; false at the
  // object's closing '}' (consumed) and on anything wrong (then failed()). `key` stays valid
  // until the next string is read.
  bool nextKey(std::string_view& key);
  // Whether another element of the array just entered follows; false at the closing ']'
  // (consumed) and on anything wrong (then failed()).
  bool nextElement();

  // The values. A string stays valid until the next string is read: a view into the text
  // where it holds no escape, else decoded into the cursor's own buffer.
  bool readString(std::string_view& out);
  bool readNumber(nlohmann::json& out);  // an integer or a double, as JsonDocument reads it
  bool readBool(bool& out);

  // Whether only white space and comments are left.
  bool atEnd();
  // Whether a step met something wrong; every later step then fails too.
  bool failed() const { return failed_; }

 private:
  bool fail();
  bool skipSpaceAndComments();
  bool readEscape();
  bool readHex4(char32_t& value);
  // Reads the ',' or the closing `close` after an element or member; `first` for the first one.
  bool nextEntry(char close);

  std::string_view text_;
  std::size_t offset_ = 0;
  std::string decoded_;
  bool first_ = false;  // the object or array just entered has had no entry yet
  bool failed_ = false;
};

}  // namespace sr
