// Material files read straight from their text: the same values as the document's reader
// gives, bit for bit, for every shipped material and for every form a value may take; and no
// file taken that the document refuses (hand-made faults and every one-byte damage of a
// small file), since the library refuses through the document only what the direct reader
// gave up on.
#include "engine/render/material_file_reader.h"

#include "engine/assets/asset_reader.h"
#include "engine/assets/json_document.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sr::test {
namespace {

// Every value, floats as their exact bits and sign, so two reads compare as text.
std::string describe(const MaterialFile& m) {
  std::ostringstream out;
  char bits[64];
  for (float v : {m.color.r, m.color.g, m.color.b, m.color.a, m.tiling.x, m.tiling.y}) {
    std::snprintf(bits, sizeof bits, "%a%s ", static_cast<double>(v), std::signbit(v) ? "(-)" : "");
    out << bits;
  }
  out << "texture " << m.hasTexture << " \"" << m.mainTexture << "\" transparent " << m.transparent << " unlit "
      << m.unlit;
  return out.str();
}

// The document's read of `text`, or nullopt when it refuses the file.
std::optional<MaterialFile> readThroughDocument(const std::string& text, std::string& error) {
  std::optional<JsonDocument> document = JsonDocument::parse(text, "assets/materials/x.json", &error);
  if (!document) return std::nullopt;
  AssetReader reader(*document);
  MaterialFile file;
  if (!readMaterialFile(reader, file)) {
    error = reader.error();
    return std::nullopt;
  }
  return file;
}

// The direct reader takes a file only when the document takes it, with the same values.
// With `mustTake`, it must also take every file the document takes.
void expectReadersAgree(const std::string& text, const std::string& label, bool mustTake) {
  std::string error;
  const std::optional<MaterialFile> fromDocument = readThroughDocument(text, error);
  MaterialFile direct;
  const bool taken = readMaterialFileDirect(text, direct);
  if (taken) {
    ASSERT_TRUE(fromDocument) << label << ": taken, but the document refuses it: " << error << "\n" << text;
    EXPECT_EQ(describe(direct), describe(*fromDocument)) << label << "\n" << text;
  } else if (mustTake) {
    EXPECT_FALSE(fromDocument) << label << ": the document takes it, the direct reader does not\n" << text;
  }
}

std::string fileText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(MaterialFileReader, EveryShippedMaterialReadsAsTheDocumentReadsIt) {
  const std::filesystem::path folder = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets" / "materials";
  int read = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string text = fileText(entry.path());
    MaterialFile direct;
    EXPECT_TRUE(readMaterialFileDirect(text, direct)) << entry.path();
    expectReadersAgree(text, entry.path().string(), true);
    ++read;
  }
  EXPECT_GT(read, 0) << "no material files under " << folder;
}

struct Variant {
  const char* name;
  const char* text;
};
void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

// Every form of every value, and the faults where a reader of its own could slip. Each is
// taken by both readers alike or refused by both.
const Variant variants[] = {
    {"ColourOnly", R"({"color": "#808080"})"},
    {"EveryMember", R"({"color": "#ffffff", "mainTexture": "textures/road.json", "tiling": [1, 40],
                        "transparent": true, "unlit": false})"},
    {"AnyOrder", R"({"unlit": true, "tiling": [0.25, 3.5], "mainTexture": "t.json", "transparent": false, "color": "#010203"})"},
    {"ColourWithAlpha", R"({"color": "#3a8cff73"})"},
    {"UpperCaseHex", R"({"color": "#ABCDEF"})"},
    {"ColourThreeNumbers", R"({"color": [0.1, 0.2, 0.3]})"},
    {"ColourFourNumbers", R"({"color": [1, 0, 0.5, 0.25]})"},
    {"ColourIntegersAndExponents", R"({"color": [1, 0, 2e-1, -0.0]})"},
    {"ColourLargestFloat", R"({"color": [3.4028234e38, 0, 0]})"},
    {"ColourOutOfFloatRange", R"({"color": [3.5e38, 0, 0]})"},
    {"ColourTwoNumbers", R"({"color": [1, 0]})"},
    {"ColourFiveNumbers", R"({"color": [1, 0, 0, 1, 1]})"},
    {"ColourTextInArray", R"({"color": [1, "0", 0]})"},
    {"ColourShortHex", R"({"color": "#fff"})"},
    {"ColourBadDigit", R"({"color": "#ffffgf"})"},
    {"ColourNoHash", R"({"color": "ffffff0"})"},
    {"ColourEscaped", R"({"color": "\u0023a0b0c0"})"},
    {"ColourNumber", R"({"color": 7})"},
    {"ColourNull", R"({"color": null})"},
    {"KeyEscaped", R"({"col\u006fr": "#a0b0c0"})"},
    {"TextureEscaped", R"({"color": "#ffffff", "mainTexture": "textures\/a\u00e9.json"})"},
    {"TextureEmpty", R"({"color": "#ffffff", "mainTexture": ""})"},
    {"TextureNull", R"({"color": "#ffffff", "mainTexture": null})"},
    {"TextureNumber", R"({"color": "#ffffff", "mainTexture": 3})"},
    {"TilingZero", R"({"color": "#ffffff", "tiling": [0, 1]})"},
    {"TilingNegative", R"({"color": "#ffffff", "tiling": [1, -2]})"},
    {"TilingOneNumber", R"({"color": "#ffffff", "tiling": [1]})"},
    {"TilingThreeNumbers", R"({"color": "#ffffff", "tiling": [1, 1, 1]})"},
    {"TilingTiny", R"({"color": "#ffffff", "tiling": [1e-30, 1e-45]})"},
    {"FlagAsNumber", R"({"color": "#ffffff", "transparent": 1})"},
    {"FlagAsNull", R"({"color": "#ffffff", "unlit": null})"},
    {"MissingColour", R"({"tiling": [1, 1]})"},
    {"UnknownMember", R"({"color": "#ffffff", "colour": 1})"},
    {"RepeatedMember", R"({"color": "#ffffff", "unlit": true, "unlit": false})"},
    {"RepeatedColour", R"({"color": "#ffffff", "color": "#000000"})"},
    {"CommentsAndByteOrderMark", "\xEF\xBB\xBF// a note\n{ /* the wall */ \"color\": \"#102030\" // end\n}\n"},
    {"TrailingComma", R"({"color": "#ffffff",})"},
    {"TrailingCommaInArray", R"({"color": [1, 1, 1,]})"},
    {"SecondDocument", R"({"color": "#ffffff"} {})"},
    {"UnclosedComment", "{\"color\": \"#ffffff\"} /* "},
    {"RootArray", R"([{"color": "#ffffff"}])"},
    {"Empty", ""},
    {"InvalidUtf8InText", "{\"color\": \"#ffffff\", \"mainTexture\": \"\xC3\x28.json\"}"},
};

class MaterialFileVariant : public ::testing::TestWithParam<Variant> {};

TEST_P(MaterialFileVariant, BothReadersAgree) { expectReadersAgree(GetParam().text, GetParam().name, true); }

INSTANTIATE_TEST_SUITE_P(Files, MaterialFileVariant, ::testing::ValuesIn(variants),
                         [](const auto& test) { return std::string(test.param.name); });

// A small file with every member, damaged one byte at a time in every place: the byte cut,
// doubled, or replaced by one of a few characters that JSON gives meaning to. Whatever the
// direct reader takes, the document must take with the same values.
TEST(MaterialFileReader, NoDamagedFileIsTakenThatTheDocumentRefuses) {
  const std::string whole =
      "// wall\n{\"color\": [0.5, 1, 0.25], \"mainTexture\": \"t.json\", \"tiling\": [2, 0.5],\n"
      " \"transparent\": true, \"unlit\": false}\n";
  expectReadersAgree(whole, "whole", true);
  const char replacements[] = {'"', ',', ':', '[', ']', '{', '}', '0', '-', '/', '#', 'e'};
  for (std::size_t i = 0; i < whole.size(); ++i) {
    std::vector<std::string> damaged = {whole.substr(0, i) + whole.substr(i + 1),
                                        whole.substr(0, i + 1) + whole.substr(i)};
    for (char c : replacements) damaged.push_back(whole.substr(0, i) + c + whole.substr(i + 1));
    for (const std::string& text : damaged) {
      expectReadersAgree(text, "damaged at " + std::to_string(i), true);
      if (::testing::Test::HasFatalFailure()) return;
    }
  }
}

}  // namespace
}  // namespace sr::test
