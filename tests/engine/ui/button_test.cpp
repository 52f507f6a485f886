// Buttons: a press goes to the topmost visible button under the pointer and to no other;
// a button calls the operation its scene file binds, with its argument, on its target.
#include "tests/engine/ui/ui_test_support.h"

#include <functional>

namespace sr::test {
namespace {

// The encounter HUD: a full-screen tap panel, and above it (later in the file, so drawn on
// top) three sign buttons of 300 × 300 in a row near the bottom, 360 apart. On the
// reference screen Sign1 covers x 30..330, Sign2 390..690, Sign3 750..1050, y 1520..1820.
const char* encounterHud = R"({"objects": [
  {"name": "Manager", "components": [{"type": "Recorder"}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "TapPanel", "components": [
      {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
      {"type": "Button", "operation": "OnTap", "target": "Manager"}]},
    {"name": "Signs", "components": [
      {"type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "position": [0, -100],
       "size": [0, 300]}],
     "children": [
      {"name": "Sign1", "components": [
        {"type": "UiRect", "position": [-360, 0], "size": [300, 300]}, {"type": "Image"},
        {"type": "Button", "operation": "AttackButton", "argument": 1, "target": "Manager"}]},
      {"name": "Sign2", "components": [
        {"type": "UiRect", "position": [0, 0], "size": [300, 300]}, {"type": "Image"},
        {"type": "Button", "operation": "AttackButton", "argument": 2, "target": "Manager"}]},
      {"name": "Sign3", "components": [
        {"type": "UiRect", "position": [360, 0], "size": [300, 300]}, {"type": "Image"},
        {"type": "Button", "operation": "AttackButton", "argument": 3, "target": "Manager"}]}]}]}]})";

// Sign1's centre is 540 - 360 = 180 across, and 1670 is the middle of 1520..1820. BetweenSigns
// still lies inside the rectangle of Signs, which spans the full width, but that object has no
// Button.
constexpr Vec2 OnSign1{180, 1670};
constexpr Vec2 OnSign2{540, 1670};
constexpr Vec2 BetweenSigns{360, 1670};  // the gap between Sign1 and Sign2
constexpr Vec2 AboveSigns{540, 600};

// The HUD is already loaded when a test body starts; tests that need another layout load their own
// scene after it.
class ButtonPress : public UiTest {
 protected:
  ButtonPress() {
    assets.write("scenes/hud.json", encounterHud);
    // EXPECT rather than ASSERT, because gtest's ASSERT macros return from the function and do not
    // compile in a constructor.
    EXPECT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
  }
};

// One press: setUp changes the freshly loaded HUD, then a tap at `at` must leave exactly `calls`
// in the recorder, in that order. An empty list means that the recorder received nothing.
struct PressCase {
  const char* name;
  std::function<void(World&, HeadlessRunner&)> setUp;
  Vec2 at;
  std::vector<std::string> calls;
};

// TapPanel has a Button but no Image, so a Button alone is enough to take a press. The reverse
// holds too: with Sign2's Button disabled or not interactable its Image is still there, yet the
// press goes through to the panel.
TEST_F(ButtonPress, TheTopmostVisibleButtonUnderThePointerTakesThePressAlone) {
  // Only the path pointer is captured. The paths are string literals, so it stays valid for as
  // long as the table is used.
  auto hide = [](const char* path) { return [path](World& w, HeadlessRunner&) { w.find(path)->setActive(false); }; };
  auto nothing = [](World&, HeadlessRunner&) {};
  const PressCase cases[] = {
      {"SignAbovePanel", nothing, OnSign2, {"AttackButton 2"}},
      {"PanelWhereNoSignIs", nothing, AboveSigns, {"OnTap"}},
      {"GapBetweenSigns", nothing, BetweenSigns, {"OnTap"}},
      {"HiddenSignLetsThePanelBelowTakeIt", hide("Canvas/Signs/Sign2"), OnSign2, {"OnTap"}},
      {"HiddenParentHidesItsSigns", hide("Canvas/Signs"), OnSign1, {"OnTap"}},
      {"NothingVisibleThere", [](World& w, HeadlessRunner&) {
         // Both have to be hidden: with Sign2 alone hidden, the full-screen panel would take the
         // press, as an earlier case shows.
         w.find("Canvas/Signs/Sign2")->setActive(false);
         w.find("Canvas/TapPanel")->setActive(false);
       }, OnSign2, {}},
      {"HiddenCanvas", hide("Canvas"), OnSign2, {}},
      {"DisabledButtonComponent", [](World& w, HeadlessRunner&) { w.find("Canvas/Signs/Sign2")->get<Button>()->setEnabled(false); },
       OnSign2, {"OnTap"}},
      {"NotInteractable", [](World& w, HeadlessRunner&) { w.find("Canvas/Signs/Sign2")->get<Button>()->interactable = false; },
       OnSign2, {"OnTap"}},
      {"ShownAgain", [](World& w, HeadlessRunner& r) {
         w.find("Canvas/Signs")->setActive(false);
         // A frame runs while the signs are hidden, so showing them has to bring them back from a
         // state a frame has already seen, not just cancel a change within one frame.
         r.runFrames(1);
         w.find("Canvas/Signs")->setActive(true);
       }, OnSign2, {"AttackButton 2"}},
  };
  for (const PressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Loading again undoes the previous case's changes and starts with a Recorder that has no
    // calls, so the cases don't depend on their order.
    ASSERT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
    frames(1);
    c.setUp(world(), *runner);
    tap(c.at);
    EXPECT_EQ(recorder().calls, c.calls);
  }
}

// Sign2's centre is 100 + 150 = 250 canvas units above the bottom, which is pixel y 1200 - 125 =
// 1075. The signs end at pixel 1150, so the second tap, at 1155, falls to the panel. If pixels
// were taken for reference-screen units, y 1075 would lie above the signs and the first tap would
// reach the panel too.
TEST_F(ButtonPress, OnAnotherScreenThePressFindsTheButtonWhereItIsDrawn) {
  engine->screen().setSize(540, 1200);  // scale 0.5; the canvas is 2400 units tall
  frames(1);
  tap({270, 1200 - 250 * 0.5f});  // Sign2's centre: 250 canvas units above the bottom
  tap({270, 1200 - 90 * 0.5f});   // below the signs (they end 100 units above the bottom)
  EXPECT_EQ(recorder().calls, (std::vector<std::string>{"AttackButton 2", "OnTap"}));
}

TEST_F(ButtonPress, ALaterCanvasOrAHigherSortOrderIsOnTop) {
  // Both buttons fill the screen, so only the order of the canvases decides. Front comes first in
  // the file, and its sortOrder of 1 is what puts it on top for the first tap.
  assets.write("scenes/two.json", R"({"objects": [
    {"name": "Manager", "components": [{"type": "Recorder"}]},
    {"name": "Front", "components": [{"type": "Canvas", "sortOrder": 1}], "children": [
      {"name": "Tap", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Button", "operation": "OnTap", "target": "Manager"}]}]},
    {"name": "Back", "components": [{"type": "Canvas"}], "children": [
      {"name": "Start", "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
        {"type": "Button", "operation": "OnStartGamePanelClicked", "target": "Manager"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/two.json"));
  tap({540, 960});
  find("Front")->get<Canvas>()->sortOrder = 0;  // same order: the later canvas in the file is on top
  tap({540, 960});
  EXPECT_EQ(recorder().calls, (std::vector<std::string>{"OnTap", "OnStartGamePanelClicked"}));
}

// A button bound in a scene file calls its operation with the argument of the file.
struct BindingCase {
  const char* name;
  const char* binding;  // the Button's fields after "type"
  std::vector<std::string> calls;
};

TEST_F(ButtonPress, CallsTheBoundOperationWithItsArgument) {
  // The recorded text shows the type that arrived: floats are written with six decimals, so the
  // integer 1 given to SetVolume reads 1.000000, while AttackButton's 3 stays 3.
  const BindingCase cases[] = {
      {"NoArgument", R"("operation": "OnStartGamePanelClicked")", {"OnStartGamePanelClicked"}},
      {"Int", R"("operation": "AttackButton", "argument": 3)", {"AttackButton 3"}},
      {"Float", R"("operation": "SetVolume", "argument": 0.25)", {"SetVolume 0.250000"}},
      {"IntServesAFloatOperation", R"("operation": "SetVolume", "argument": 1)", {"SetVolume 1.000000"}},
      {"Bool", R"("operation": "SetMusic", "argument": false)", {"SetMusic false"}},
      {"Text", R"("operation": "OnSwipe", "argument": "Left")", {"OnSwipe Left"}},
  };
  for (const BindingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The binding is spliced in as the last fields of the Button, so it has to be plain key and
    // value pairs without a trailing comma. The text after it closes the component, its object,
    // the canvas and the file.
    assets.write("scenes/bound.json", std::string(R"({"objects": [
      {"name": "Manager", "components": [{"type": "Recorder"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Button", "components": [{"type": "UiRect", "size": [400, 200]},
          {"type": "Button", "target": "Manager", )") + c.binding + "}]}]}]}");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/bound.json"));
    // The button names no anchors or position and so sits centred: 400 × 200 around (540, 960),
    // where this tap lands.
    tap({540, 960});
    EXPECT_EQ(recorder().calls, c.calls);
  }
}

// The Recorder sits on the same object as the Button, so the call can be recorded only if a
// missing target means the button's own object.
TEST_F(ButtonPress, WithoutATargetTheButtonsOwnObjectReceives) {
  assets.write("scenes/own.json", R"({"objects": [
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Tap", "components": [{"type": "UiRect", "size": [400, 200]}, {"type": "Recorder"},
        {"type": "Button", "operation": "OnTap"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/own.json"));
  tap({540, 960});
  EXPECT_EQ(recorder("Canvas/Tap").calls, std::vector<std::string>{"OnTap"});
}

TEST_F(ButtonPress, AnOperationNoComponentOffersIsLoggedOnceWithPathAndName) {
  assets.write("scenes/typo.json", R"({"objects": [
    {"name": "Managers", "children": [{"name": "Game", "components": [{"type": "Recorder"}]}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
      {"name": "Replay", "components": [{"type": "UiRect", "size": [400, 200]},
        {"type": "Button", "operation": "Replya", "target": "Managers/Game"}]}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/typo.json"));
  // Clearing after the load leaves only what the taps log.
  engine->log().clearCaptured();
  tap({540, 960});
  // The second tap fails in the same way and must not add a second line.
  tap({540, 960});
  std::vector<std::string> lines;
  for (const std::string& l : engine->log().captured())
    if (l.find("Replya") != std::string::npos) lines.push_back(l);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("\"Managers/Game\""), std::string::npos) << lines[0];
  EXPECT_NE(lines[0].find("\"Replya\""), std::string::npos) << lines[0];
  EXPECT_TRUE(recorder("Managers/Game").calls.empty());
}

TEST_F(ButtonPress, ATargetDestroyedSinceLoadingIsReportedNotCalled) {
  world().destroy(*find("Manager"));
  // A destroyed object goes at the end of a frame, so one has to run before the target is really
  // gone.
  frames(1);
  engine->log().clearCaptured();
  tap(OnSign2);
  tap(OnSign2);
  int reports = 0;
  // The report is found by the path of the button, which is still in the scene, and two presses
  // must give just one.
  for (const std::string& l : engine->log().captured())
    if (l.find("Canvas/Signs/Sign2") != std::string::npos && l.find("target object is gone") != std::string::npos)
      ++reports;
  EXPECT_EQ(reports, 1);
}

// Hiding Signs also hides its three buttons, yet the trace names only the object that was
// switched. The lines are compared as a whole list, so an extra line for a sign would fail the
// test.
TEST_F(ButtonPress, ShowingAndHidingAPanelIsTracedOnceForThePanel) {
  engine->log().setTracing(true);
  engine->log().clearCaptured();
  Object& signs = *find("Canvas/Signs");
  signs.setActive(false);
  frames(1);
  signs.setActive(true);
  frames(1);
  tap(OnSign1);
  EXPECT_EQ(uiLines(), (std::vector<std::string>{"ui: hidden Canvas/Signs", "ui: shown Canvas/Signs",
                                                 "ui: pressed Canvas/Signs/Sign1 (AttackButton 1)"}));
}

}  // namespace
}  // namespace sr::test
