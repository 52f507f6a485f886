// Layout: anchors, pivots, positions and sizes give the same picture on screens of other
// sizes, because the canvas scales its 1080 × 1920 reference to the screen. Coordinates are
// screen pixels with y down.
#include "tests/engine/ui/ui_test_support.h"

namespace sr::test {
namespace {

// The layout fields of a UiRect.
struct Layout {
  // Vec2 order follows the parameters of layout() below. Anchors and pivot are fractions from 0 to
  // 1; position and size are canvas units, which the canvas scale turns into pixels.
  Vec2 anchorMin, anchorMax, pivot, position, size;
};

// One element with the rectangle it must have on each of two screens, so both expectations come
// from the same layout fields.
struct RectCase {
  const char* name;
  Layout element;
  bool childOfPrevious;   // laid out inside the previous case's element
  ScreenRect onReference;  // on 1080 × 1920: scale 1, canvas 1080 × 1920
  ScreenRect onTallSmall;  // on 540 × 1200: scale 0.5, canvas 1080 × 2400 (match Width)
};

// All five parameters have the same type, so the compiler does not catch two swapped arguments;
// keep the order of the fields in Layout.
Layout layout(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size) {
  return {anchorMin, anchorMax, pivot, position, size};
}

class UiLayout : public UiTest {
 protected:
  // The canvas keeps its default fields, so the expected numbers below rest on the defaults being
  // a 1080 × 1920 reference matched by width.
  UiLayout() { canvas = &world().create("Canvas").add<Canvas>(); }

  // Without a parent the element goes directly under the canvas. The fields are written after the
  // component is added, so its layout must be worked out from them later, when a rectangle is
  // asked for.
  UiRect& addElement(const std::string& name, const Layout& fields, Object* parent = nullptr) {
    UiRect& r = world().create(name, parent ? parent : &canvas->object()).add<UiRect>();
    r.anchorMin = fields.anchorMin;
    r.anchorMax = fields.anchorMax;
    r.pivot = fields.pivot;
    r.position = fields.position;
    r.size = fields.size;
    return r;
  }

  Canvas* canvas = nullptr;
};

// Compares edge by edge within a thousandth of a pixel, because scaling leaves rounding errors;
// the name tells which table row failed.
void expectRect(const ScreenRect& got, const ScreenRect& want, const char* name) {
  EXPECT_NEAR(got.left, want.left, 1e-3f) << name;
  EXPECT_NEAR(got.top, want.top, 1e-3f) << name;
  EXPECT_NEAR(got.right, want.right, 1e-3f) << name;
  EXPECT_NEAR(got.bottom, want.bottom, 1e-3f) << name;
}

// PinnedTopRight traced: the anchor is (1080, 0), the position moves the pivot to (1060, 20), and
// a pivot of (1, 0) puts the box to the left of and below it, 760 to 1060 by 20 to 120. With
// stretched anchors the size is added to the anchors' span: BottomBarStretchedAcross is 1080 - 100
// = 980 wide and ends 50 above the bottom, at 1870.
TEST_F(UiLayout, AnchorsAndPivotsKeepTheirPlaceOnTwoScreens) {
  const RectCase cases[] = {
      {"CentredBox", layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}), false,
       {440, 910, 640, 1010}, {220, 575, 320, 625}},
      {"PinnedTopRight", layout({1, 0}, {1, 0}, {1, 0}, {-20, 20}, {300, 100}), false,
       {760, 20, 1060, 120}, {380, 10, 530, 60}},
      {"ChildAtParentsTopLeft", layout({0, 0}, {0, 0}, {0, 0}, {10, 10}, {50, 50}), true,
       {770, 30, 820, 80}, {385, 15, 410, 40}},
      {"BottomBarStretchedAcross", layout({0, 1}, {1, 1}, {0.5f, 1}, {0, -50}, {-100, 80}), false,
       {50, 1790, 1030, 1870}, {25, 1135, 515, 1175}},
      {"FullScreenWithMargin", layout({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}), false,
       {20, 20, 1060, 1900}, {10, 10, 530, 1190}},
  };
  // Stays parallel to the cases, so index i means the same row in both. A child takes the last
  // element added as its parent, so the first row cannot be a child.
  std::vector<UiRect*> elements;
  for (const RectCase& c : cases)
    elements.push_back(&addElement(c.name, c.element, c.childOfPrevious ? &elements.back()->object() : nullptr));

  // No frame has run since the elements were added, so the rectangles must be right on request and
  // not just after a layout pass.
  for (std::size_t i = 0; i < std::size(cases); ++i) expectRect(elements[i]->screenRect(), cases[i].onReference, cases[i].name);
  engine->screen().setSize(540, 1200);
  frames(1);  // the input stage lays every canvas out for the new screen
  // 540 / 1080 = 0.5 by width. The canvas is then 1200 / 0.5 = 2400 units tall, which is why
  // bottom-anchored elements move while their size in units stays.
  EXPECT_FLOAT_EQ(canvas->scale(), 0.5f);
  for (std::size_t i = 0; i < std::size(cases); ++i) expectRect(elements[i]->screenRect(), cases[i].onTallSmall, cases[i].name);
  // The world position of a UI object is its pivot in screen pixels.
  EXPECT_EQ(elements[1]->object().position(), (Vec3{530, 10, 0}));
}

// Height gives 1920 / 1920 = 1, where width would give 1440 / 1080. The spare width goes to the
// canvas, so the centre is at x = 720 and the box spans 620 to 820. No frame runs after the resize
// here.
TEST_F(UiLayout, MatchingHeightFillsTheScreensHeight) {
  canvas->match = CanvasMatch::Height;
  engine->screen().setSize(1440, 1920);
  UiRect& box = addElement("Box", layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}));
  EXPECT_FLOAT_EQ(canvas->scale(), 1);
  EXPECT_EQ(canvas->size(), (Vec2{1440, 1920}));
  expectRect(box.screenRect(), {620, 910, 820, 1010}, "Box");
}

// Writing the object's position has to feed back into the layout field; otherwise the next layout
// would put the element back where it was. The pivot at (100, 200) minus the anchor at (540, 960)
// gives (-440, -760).
TEST_F(UiLayout, MovingTheObjectMovesTheElementAndKeepsItsAnchor) {
  UiRect& box = addElement("Box", layout({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 100}));
  box.object().setPosition({100, 200, 0});  // as a tween or a flying gem icon does
  expectRect(box.screenRect(), {0, 150, 200, 250}, "moved");
  EXPECT_EQ(box.position, (Vec2{-440, -760}));  // taken in, relative to the centre anchor

  engine->screen().setSize(540, 1200);
  frames(1);
  // Still 440 left of and 760 above the centre, in canvas units: (540 - 440, 1200 - 760) / 2.
  EXPECT_EQ(box.object().position(), (Vec3{50, 220, 0}));

  // The object's scale multiplies the canvas scale and shrinks about the pivot: 200 × 100 units
  // are 100 × 50 pixels at 0.5, then 50 × 25 around (50, 220).
  box.object().setLocalScale({0.5f, 0.5f, 1});  // a pop tween's scale shrinks the rectangle
  expectRect(box.screenRect(), {25, 207.5f, 75, 232.5f}, "scaled");
}

// The same layout read from a scene file, with the button's target found by object name. The
// button covers the whole screen, and the tap at y = 1000 lies well below the label, which ends at
// 160.
TEST_F(UiLayout, SceneFileCanvasWithTextAndButton) {
  assets.write("scenes/hud.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "Recorder"}]},
    {"name": "Canvas", "components": [{"type": "Canvas", "referenceSize": [1080, 1920], "match": "Width"}],
     "children": [
      {"name": "LevelLabel", "components": [
        {"type": "UiRect", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0], "pivot": [0.5, 0],
         "position": [0, 40], "size": [600, 120]},
        {"type": "Text", "text": "Level 1", "fontSizePixels": 64, "color": "#ffffff", "alignment": "Top"}]},
      {"name": "StartButton", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Image", "color": [0, 0, 0, 0.5]},
        {"type": "Button", "operation": "OnStartGamePanelClicked", "target": "Manager"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
  Object* label = find("Canvas/LevelLabel");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get<Text>()->text, "Level 1");
  EXPECT_EQ(label->get<Text>()->alignment, TextAlignment::Top);
  expectRect(label->get<UiRect>()->screenRect(), {240, 40, 840, 160}, "LevelLabel");
  Button* button = find("Canvas/StartButton")->get<Button>();
  EXPECT_EQ(button->receiver(), find("Manager"));
  tap({540, 1000});
  // Comparing the whole list also shows that one press and release calls the operation exactly
  // once.
  EXPECT_EQ(recorder().calls, std::vector<std::string>{"OnStartGamePanelClicked"});
}

// A component the loader must refuse, and the pieces of text its log line must contain.
struct BadUiField {
  const char* name;
  const char* component;
  std::vector<const char*> fragments;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the struct's
// raw bytes.
void PrintTo(const BadUiField& c, std::ostream* os) { *os << c.name; }

class UiFieldRefusal : public UiTest, public ::testing::WithParamInterface<BadUiField> {};

TEST_P(UiFieldRefusal, NamesTheFileTheObjectAndTheField) {
  assets.write("scenes/bad.json", std::string("{\"objects\": [{\"name\": \"Canvas\", \"components\": [\n") +
                                      GetParam().component + "]}]}");
  // Emptied first so that the count below covers this load alone: one refusal, one line.
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  EXPECT_NE(line.find("assets/scenes/bad.json:2:"), std::string::npos) << line;
  EXPECT_NE(line.find("object \"Canvas\""), std::string::npos) << line;
  for (const char* f : GetParam().fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
}

// Each row expects the field as Type.field and part of the explanation. 1e300 is a valid double
// but far above the largest float, about 3.4e38, so it parses as a number and is refused for its
// range.
const BadUiField badUiFields[] = {
    {"CanvasMatch", R"({"type": "Canvas", "match": "Diagonal"})",
     {"Canvas.match", "expected one of \"Width\" \"Height\""}},
    {"Anchor", R"({"type": "UiRect", "anchorMin": [0.5]})", {"UiRect.anchorMin", "expected [x, y]"}},
    {"ButtonArgument", R"({"type": "Button", "operation": "AttackButton", "argument": [1, 2]})",
     {"Button.argument", "expected an argument"}},
    {"ButtonArgumentBeyondFloat", R"({"type": "Button", "operation": "SetVolume", "argument": 1e300})",
     {"Button.argument", "number 1e+300 out of range"}},
    {"FillMethod", R"({"type": "Image", "fillMethod": "Spiral"})", {"Image.fillMethod", "\"Radial\""}},
    {"Alignment", R"({"type": "Text", "alignment": 12})", {"Text.alignment", "\"BottomRight\""}},
};

// The names become part of the test names, so they must be unique and hold just letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, UiFieldRefusal, ::testing::ValuesIn(badUiFields),
                         [](const ::testing::TestParamInfo<BadUiField>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
