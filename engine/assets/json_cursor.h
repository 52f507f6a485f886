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
#include <vector>

namespace sr {

// One member of an object met by JsonCursor::readMembers: its key (a view into the text) and
// where its value starts and ends.
struct JsonMember {
  std::string_view key;
  std::size_t value = 0;
  std::size_t end = 0;
};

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
  bool readNull();
  // One of the words true, false and null.
  bool readWord(std::string_view& out);

  // Steps over the next value. A text, number or word is checked as JsonDocument would
  // (a number's range excepted); inside an object or array only the structure is followed
  // (brackets, texts, comments), the rest left to whoever comes back to read the values, as
  // a reader of the cursor does for every value of a file it takes. Values nested deeper than
  // skipDepthLimit inside it fail, so that a file the cursor takes stays well within the
  // document's own nesting limit.
  static constexpr int skipDepthLimit = 200;
  bool skipValue();

  // The members of the object that comes next, appended to the cursor's own list of members
  // and sorted there by key, as the document's tree holds them: a reader that meets them in
  // that order does what a reader of the tree does, side effects and all. Each value is
  // skipped (skipValue) and left for the reader to come back to. Fails on a key written with
  // an escape or beyond ASCII (a view into the text is kept) and on a duplicate key.
  // `first` is where this object's members start in members(); dropMembers(first) forgets them.
  bool readMembers(std::size_t& first);
  const std::vector<JsonMember>& members() const { return members_; }
  void dropMembers(std::size_t first) { members_.resize(first); }

  // Where the next step starts, as a byte offset into the text, and a return to an offset
  // met before (a value skipped, to be read later where its reader wants it).
  std::size_t offset() const { return offset_; }
  std::string_view text() const { return text_; }
  void seek(std::size_t offset) {
    offset_ = offset;
    first_ = false;
  }
  // Whether `s` (from readString or nextKey) views the text itself, and so stays valid as
  // long as the text does (else it is the cursor's buffer, valid until the next string).
  bool inText(std::string_view s) const {
    return s.data() >= text_.data() && s.data() + s.size() <= text_.data() + text_.size();
  }

  // Whether only white space and comments are left.
  bool atEnd();
  // Whether a step met something wrong; every later step then fails too.
  bool failed() const { return failed_; }

 private:
  bool fail();
  // Most steps start on the value itself, so that case costs one comparison here.
  bool skipSpaceAndComments() {
    if (offset_ < text_.size()) {
      const char c = text_[offset_];
      if (c > ' ' && c != '/') return true;
    }
    return skipSpaceAndCommentsFrom();
  }
  bool skipSpaceAndCommentsFrom();
  bool readEscape();
  bool readHex4(char32_t& value);
  // Reads the ',' or the closing `close` after an element or member; `first` for the first one.
  bool nextEntry(char close);
  bool skipNested();
  bool skipContainer();
  bool skipNumber();
  // The next number's token, checked for its form only: from `start` to the offset.
  bool scanNumber(std::size_t& start, bool& integral);

  std::string_view text_;
  std::size_t offset_ = 0;
  std::string decoded_;
  std::vector<JsonMember> members_;
  // Where each object or array skipped so far ends, by where it starts (in increasing order):
  // a reader that skips an object's members and then reads them skips the same nested values
  // again at every level, and a level file is a dozen levels deep.
  struct Skipped {
    std::size_t start;
    std::size_t end;
  };
  std::vector<Skipped> skipped_;
  struct Open {
    char close;
    std::size_t slot;  // in skipped_, or none
  };
  std::vector<Open> open_;  // the containers a skip is inside
  bool first_ = false;  // the object or array just entered has had no entry yet
  bool failed_ = false;
};

}  // namespace sr
