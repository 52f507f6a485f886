// JSON assets: comments, the position of every value, and refusals that name file:line:column.
#include "engine/assets/json_document.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace sr {
namespace {

using nlohmann::json;

// Hands back a document in either case, so a test can keep it in a plain variable. A failed parse
// is recorded with EXPECT rather than ASSERT, because ASSERT returns without a value and would not
// compile in a function that returns one.
JsonDocument parseOrFail(std::string_view text) {
  std::string error;
  std::optional<JsonDocument> document = JsonDocument::parse(text, "scene.json", &error);
  EXPECT_TRUE(document) << error;
  // After a failure the caller still needs something to read, so it gets a document holding just
  // null. The test is already marked failed, and what it then looks up in that null fails or
  // throws in its own right.
  if (!document) return std::move(*JsonDocument::parse("null", "scene.json", nullptr));
  return std::move(*document);
}

// If the text parses after all, the returned string stays empty, so the caller's comparison with
// an expected message fails as well as the check here, which prints the text.
std::string errorOf(std::string_view text) {
  std::string error;
  EXPECT_FALSE(JsonDocument::parse(text, "scene.json", &error)) << text;
  return error;
}

// The lookup must reach positionOf as a reference into the document's own tree: an equal copy has
// no position. An empty pointer names the root, and a path that is not in the document makes at()
// throw.
SourcePosition positionAt(const JsonDocument& document, const char* pointer) {
  return document.positionOf(document.root().at(json::json_pointer(pointer)));
}

// A scene as people write it: comments of both kinds wherever white space may stand.
constexpr std::string_view sceneText =
    "// Level one\n"                                                         // 1
    "{\n"                                                                    // 2
    "  \"name\": \"Level 1\", /* shown in the menu */\n"                     // 3
    "  \"objects\": [\n"                                                     // 4
    "    { \"tag\": \"Gate\", \"position\": [1, -2.5, 3e2] },\n"             // 5
    "    /* a block comment\n"                                               // 6
    "       over two lines */ {\"tag\": \"Door\",\n"                         // 7
    "      \"open\": true, \"speed\": null}\n"                               // 8
    "  ],\n"                                                                 // 9
    "  \"url\": \"http://x//y/*z*/\"  // markers inside strings are text\n"  // 10
    "}\n"                                                                    // 11
    "// trailing comment without a line break";

TEST(JsonDocument, ReadsCommentedJsonLikeNlohmann) {
  JsonDocument document = parseOrFail(sceneText);
  // The same tree, value types included, as nlohmann's own parser with comments allowed.
  EXPECT_EQ(document.root(), json::parse(sceneText, nullptr, true, true));
  EXPECT_EQ(document.root()["url"], "http://x//y/*z*/");
  EXPECT_EQ(document.fileName(), "scene.json");
}

TEST(JsonDocument, RemembersWhereEveryValueStarts) {
  JsonDocument document = parseOrFail(sceneText);
  struct Case {
    const char* pointer;
    int line, column;
  };
  const Case cases[] = {
      {"", 2, 1},        // the root object
      {"/name", 3, 11},  // a member: where its value starts, not its key
      {"/objects", 4, 14},
      {"/objects/0", 5, 5},  // array elements
      {"/objects/0/tag", 5, 14},
      {"/objects/0/position", 5, 34},
      {"/objects/0/position/1", 5, 38},
      {"/objects/0/position/2", 5, 44},
      {"/objects/1", 7, 26},  // after a block comment over two lines
      {"/objects/1/tag", 7, 34},
      {"/objects/1/open", 8, 15},  // a member on a later line than its object
      {"/objects/1/speed", 8, 30},
      {"/url", 10, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    const SourcePosition position = positionAt(document, c.pointer);
    EXPECT_EQ(position.line, c.line);
    EXPECT_EQ(position.column, c.column);
  }
  EXPECT_EQ(document.where(document.root()["objects"][1]["open"]), "scene.json:8:15");
}

TEST(JsonDocument, ValuesFromElsewhereHaveNoPosition) {
  JsonDocument document = parseOrFail(R"({"a": [1, 2]})");
  const json copy = document.root()["a"];  // equal, but not the document's value
  EXPECT_EQ(document.positionOf(copy).line, 0);
  EXPECT_EQ(document.where(copy), "scene.json");
}

TEST(JsonDocument, PositionsSurviveMovingTheDocument) {
  // Long arrays make the reader's vectors grow several times while nested values are
  // already recorded, which is where stale addresses would show.
  std::string text = "[\n";
  for (int i = 0; i < 100; ++i) text += "  {\"index\": [" + std::to_string(i) + "]},\n";
  text += "  \"last\"\n]";
  std::optional<JsonDocument> parsed = JsonDocument::parse(text, "list.json", nullptr);
  ASSERT_TRUE(parsed);

  std::vector<JsonDocument> documents;
  documents.push_back(std::move(*parsed));
  // This push may make the vector reallocate and so relocate the first document, one more way for
  // it to change place before the explicit moves below.
  documents.push_back(std::move(*JsonDocument::parse("{}", "other.json", nullptr)));
  JsonDocument moved = std::move(documents[0]);
  // The target already holds a parsed document with its own name and positions. Assignment has to
  // replace all of them together, or other.json's name would show up beside list.json's values.
  documents[1] = std::move(moved);  // move assignment too
  const JsonDocument& document = documents[1];

  EXPECT_EQ(document.fileName(), "list.json");
  for (int i = 0; i < 100; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(document.positionOf(document.root()[i]).line, i + 2);
    EXPECT_EQ(document.positionOf(document.root()[i]).column, 3);
    EXPECT_EQ(document.positionOf(document.root()[i]["index"][0]).column, 14);
  }
  EXPECT_EQ(document.where(document.root()[100]), "list.json:102:3");
  // The root is checked apart from its elements: nlohmann hands an array's elements over with
  // their storage when it is moved, so the root is the value whose own address a move can change.
  EXPECT_EQ(document.where(document.root()), "list.json:1:1");
}

// The types are asked for one by one because nlohmann's == treats 3 and 3.0 as equal. A fraction
// or an exponent is enough to make a number a float. The value of "big" is 2^64 - 1, the largest
// that fits an unsigned 64-bit integer; "huge" is one more and becomes a float.
TEST(JsonDocument, KeepsIntegersApartFromFloats) {
  JsonDocument document = parseOrFail(
      R"({"count": 3, "offset": -4, "big": 18446744073709551615, "huge": 18446744073709551616,
                      "speed": 3.0, "tiny": 1e-3, "zero": -0})");
  const json& root = document.root();
  EXPECT_TRUE(root["count"].is_number_integer());
  EXPECT_EQ(root["count"].get<int>(), 3);
  EXPECT_TRUE(root["offset"].is_number_integer());
  EXPECT_EQ(root["offset"].get<int>(), -4);
  EXPECT_TRUE(root["big"].is_number_unsigned());
  EXPECT_TRUE(root["huge"].is_number_float());  // past 64 bits, as nlohmann does it
  EXPECT_TRUE(root["speed"].is_number_float());
  EXPECT_DOUBLE_EQ(root["tiny"].get<double>(), 0.001);
  EXPECT_TRUE(root["zero"].is_number_integer());
}

// A whole number of up to 15 digits and a power of ten up to 10^22 are both exact as doubles, so
// one multiplication or division rounds just once and gives the nearest double. Past either limit
// that no longer holds. The tokens straddle both edges: 1e22 and 1e23, or 1234567890.12345 with 15
// digits and 1234567890.123456 with 16.
TEST(JsonDocument, ReadsDecimalsToTheSameDoubleAsTheGeneralConversion) {
  // Short decimals take a path of their own; the double must be the one nlohmann's own
  // conversion gives, to the last bit, on both sides of where that path ends (15 digits,
  // powers of ten up to 22 either way).
  const char* const tokens[] = {
      "0.1", "-0.0", "0.5", "3.14159", "-12.75e-2", "2.5E+3", "0.000001", "1e22", "1e23", "1e-22",
      "1e-23", "123456789012345.0", "1234567890.12345", "1234567890.123456", "0.30000000000000004",
      "9007199254740993.0", "8.589973e9", "4.9e-324", "1.7976931348623157e308", "1.0e+0", "99e20",
      "0.000000000000000000001", "7e-10",
  };
  for (const char* token : tokens) {
    SCOPED_TRACE(token);
    const JsonDocument document = parseOrFail(std::string("[") + token + "]");
    const json& read = document.root()[0];
    const json general = json::parse(token);
    ASSERT_TRUE(read.is_number_float());
    const double a = read.get<double>(), b = general.get<double>();
    // Bytes are compared because == calls -0.0 and 0.0 equal and would let a lost sign through.
    EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << a << " against " << b;
  }
}

TEST(JsonDocument, BuildsNestedArraysLikeNlohmann) {
  // Arrays inside arrays are gathered at each depth while the outer one is still open.
  const char* const texts[] = {
      "[[1, [2, 3]], [4], []]",
      "[{\"a\": [[], [[\"x\"]]]}, [[[5, 6]]], 7]",
      "{\"k\": [[1, 2], {\"m\": [3, [4, [5]]]}], \"n\": [[]]}",
  };
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // The parsed document is a temporary that lives until the end of this statement, long enough
    // for the comparison. The position checks below need a named one.
    EXPECT_EQ(parseOrFail(text).root(), json::parse(text));
  }
  const JsonDocument document = parseOrFail("[[1, [2, 3]],\n [4]]");
  // In [[1, [2, 3]], the path /0/1/1 leads to the 3: the inner array opens at column 6, the 2 is
  // at 7 and the 3 at 10. Mixing up the elements of two open depths would give a wrong value or a
  // wrong position.
  EXPECT_EQ(positionAt(document, "/0/1/1").column, 10);
  EXPECT_EQ(positionAt(document, "/1").line, 2);
  EXPECT_EQ(positionAt(document, "/1/0").column, 3);
}

TEST(JsonDocument, DecodesEscapesAndUnicode) {
  JsonDocument document =
      parseOrFail(R"(["a\"b\\c\/d\b\f\n\r\t", "\u00e9\u20AC", "\ud83d\ude00",)"
                  R"( "ü€😀", "\u0000"])");
  const json& root = document.root();
  EXPECT_EQ(root[0], "a\"b\\c/d\b\f\n\r\t");
  // The expected bytes are UTF-8: two for U+00E9 and three for U+20AC. The surrogate pair in the
  // next element joins into one character: 0x10000 + 0x3D * 0x400 + 0x200 = U+1F600, four bytes.
  EXPECT_EQ(root[1], "\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(root[2], "\xF0\x9F\x98\x80");
  EXPECT_EQ(root[3], "\xC3\xBC\xE2\x82\xAC\xF0\x9F\x98\x80");
  // The expected string is built with an explicit length, since a literal "\0" would be taken as
  // an empty C string and the decoded NUL would not be checked.
  EXPECT_EQ(root[4].get<std::string>(), std::string(1, '\0'));
}

TEST(JsonDocument, CountsColumnsInCharacters) {
  // An editor shows the 2 in column 14, whatever bytes the accents take.
  JsonDocument document = parseOrFail("[\"héllo wö\", 2]");
  // The two accented letters take two bytes each, so counting bytes would give 16 here.
  EXPECT_EQ(document.where(document.root()[1]), "scene.json:1:14");
  // A byte order mark is not a character, and \r\n is one line break.
  JsonDocument windows = parseOrFail("\xEF\xBB\xBF{\r\n  \"a\": 1\r\n}");
  EXPECT_EQ(windows.where(windows.root()), "scene.json:1:1");
  EXPECT_EQ(windows.where(windows.root()["a"]), "scene.json:2:8");
}

TEST(JsonDocument, RefusesSyntaxErrorsAtTheirPosition) {
  struct Case {
    const char* text;
    const char* expected;  // the start of the message, position included
  };
  // The position is where the reader can best point. An unterminated string or comment is reported
  // where it opens, a trailing comma at the comma, and a bad escape at its backslash. A leading 0
  // or an out-of-range number is reported at the number's start, but a missing digit at the
  // character found in its place. At the end of the text it is one past the last character: {"a":
  // 1 is seven characters long, so column 8.
  const Case cases[] = {
      {"", "scene.json:1:1: unexpected end of file; expected a value"},
      {"  // only a comment\n", "scene.json:2:1: unexpected end of file; expected a value"},
      {"{\"a\": 1",
       "scene.json:1:8: unexpected end of file; expected ',' or '}' after object member (the "
       "object opened at 1:1)"},
      {"{\"a\": 1\n \"b\": 2}",
       "scene.json:2:2: expected ',' or '}' after object member, got '\"'"},
      {"[1 2]", "scene.json:1:4: expected ',' or ']' after array element, got '2'"},
      {"[\n  1,\n  2\n",
       "scene.json:4:1: unexpected end of file; expected ',' or ']' after array element (the array "
       "opened at 1:1)"},
      {"{\"a\": 1,}", "scene.json:1:8: trailing ',' after the last member"},
      {"[1,\n 2, ]", "scene.json:2:3: trailing ',' after the last element"},
      {"[,1]", "scene.json:1:2: expected a value, got ','"},
      {"{name: 1}", "scene.json:1:2: expected a member name in double quotes, got 'n'"},
      {"{\"a\" 1}", "scene.json:1:6: expected ':' after member name \"a\", got '1'"},
      {"{\"a\": fast}", "scene.json:1:7: unknown word 'fast'; expected a value"},
      {"[True]", "scene.json:1:2: unknown word 'True'"},
      {"[nulls]", "scene.json:1:2: unknown word 'nulls'"},
      {"{\"a\": \u201Cb\u201D}", "scene.json:1:7: expected a value, got '\u201C'"},
      {"{} {}", "scene.json:1:4: unexpected '{' after the end of the document"},
      {"[1] /* never\n closed", "scene.json:1:5: unterminated comment"},
      {"[1, / 2]", "scene.json:1:5: '/' starts no comment"},
      {"[\"abc", "scene.json:1:2: unterminated string"},
      {"[\"abc\n\"]", "scene.json:1:2: unterminated string; a line break comes before"},
      {"[\"a\tb\"]", "scene.json:1:4: control character in string; write it as \\t"},
      {"[\"a\\qb\"]", "scene.json:1:4: invalid escape '\\q'"},
      {"[\"\\u12g4\"]", "scene.json:1:3: invalid \\u escape: expected four hex digits"},
      {"[\"\\udc00\"]", "scene.json:1:3: invalid \\u escape: a low surrogate"},
      {"[\"\\ud83d x\"]", "scene.json:1:3: invalid \\u escape: a high surrogate must be followed"},
      {"[\"\xC3\x28\"]", "scene.json:1:3: invalid UTF-8 in string"},
      {"[\"\xED\xA0\x80\"]", "scene.json:1:3: invalid UTF-8 in string"},  // an encoded surrogate
      {"[\"\xC0\xAF\"]", "scene.json:1:3: invalid UTF-8 in string"},      // overlong
      {"[-]", "scene.json:1:3: expected a digit after '-', got ']'"},
      {"[012]", "scene.json:1:2: numbers cannot start with a leading 0"},
      {"[1.]", "scene.json:1:4: expected a digit after '.', got ']'"},
      {"[.5]", "scene.json:1:2: expected a value, got '.'"},
      {"[+1]", "scene.json:1:2: expected a value, got '+'"},
      {"[1e+]", "scene.json:1:5: expected a digit in the exponent"},
      {"{\n  \"speed\": 1e400\n}", "scene.json:2:12: number 1e400 is out of range"},
      {"[\x01]", "scene.json:1:2: expected a value, got byte 0x01"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string error = errorOf(c.text);
    // Only the start is compared, so a message may go on with advice that the table leaves out. A
    // message shorter than expected still fails, since substr then yields the whole of it.
    EXPECT_EQ(error.substr(0, std::string(c.expected).size()), c.expected) << error;
  }
}

TEST(JsonDocument, RefusesDuplicateKeysAtTheSecondKey) {
  // The message gives two kinds of place: the second key's opening quote, and the value, not the
  // key, of the first member. Here the second "name" is at 4:3 and the value "a" at 2:11.
  EXPECT_EQ(errorOf("{\n  \"name\": \"a\",\n  \"speed\": 2,\n  \"name\": \"b\"\n}"),
            "scene.json:4:3: duplicate key \"name\" (first value at 2:11)");
  // Keys are compared after escapes are decoded.
  EXPECT_EQ(errorOf(R"({"a": 1, "\u0061": 2})"),
            "scene.json:1:10: duplicate key \"a\" (first value at 1:7)");
  // Nested objects are checked too; the same key in sibling objects is fine.
  EXPECT_EQ(errorOf(R"([{"k": 1}, {"k": 2, "x": {"y": 1, "y": 1}}])"),
            "scene.json:1:35: duplicate key \"y\" (first value at 1:32)");
}

TEST(JsonDocument, RefusesRunawayNestingInsteadOfOverflowingTheStack) {
  const auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // Exactly 512 levels are accepted, which fixes the limit from below; the next check fixes it
  // from above.
  EXPECT_TRUE(JsonDocument::parse(nested(512), "deep.json", nullptr));
  // None of these brackets is closed, yet the error is about depth: reading stops at bracket 513,
  // in column 513, long before the end of the text is reached.
  const std::string error = errorOf(std::string(100000, '['));
  EXPECT_EQ(error, "scene.json:1:513: objects and arrays nested deeper than 512 levels");
}

}  // namespace
}  // namespace sr
