// The theme switch: before its first frame it shows the active theme's object and hides the
// other, whatever the scene showed; a side it has no object for is left alone; any theme value
// other than Tenvar counts as Brakka; with no game manager it takes the Tenvar side; and later
// changes of the theme do not move it.
#include "game/track/tenvar_or_brakka.h"
#include "tests/game/game_fixture.h"

namespace sr::test {
namespace {

using game::GameName;

struct SwitchCase {
  const char* name;
  const char* gameName;  // the scene's GameManager.gameName; nullptr: no game manager
  bool tenvarShownInScene, brakkaShownInScene;
  bool tenvarSet, brakkaSet;  // whether the switch names each object
  bool tenvarShown, brakkaShown;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const SwitchCase& c, std::ostream* os) { *os << c.name; }

class TenvarOrBrakkaTest : public GameTest {
 protected:
  // Managers (when `gameName` is given), the two themed objects and the switch, on an object
  // of its own that starts hidden when `switchActive` is false.
  void loadScene(const char* gameName, bool tenvarShown, bool brakkaShown, bool tenvarSet = true,
                 bool brakkaSet = true, bool switchActive = true) {
    auto shown = [](bool on) { return on ? "true" : "false"; };
    std::string objects;
    if (gameName)
      objects += std::string(R"({"name": "Managers", "components": [{"type": "GameManager", "gameName": ")") +
                 gameName + R"("}]}, )";
    objects += std::string(R"({"name": "TenvarBanner", "active": )") + shown(tenvarShown) + R"(},
        {"name": "BrakkaBanner", "active": )" + shown(brakkaShown) + R"(},
        {"name": "Switch", "active": )" + shown(switchActive) + R"(, "components": [{"type": "TenvarOrBrakka")";
    if (tenvarSet) objects += R"(, "tenvarObject": "TenvarBanner")";
    if (brakkaSet) objects += R"(, "brakkaObject": "BrakkaBanner")";
    objects += "}]}";
    assets.write("scenes/themed.json", "{\"objects\": [" + objects + "]}");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/themed.json")) << engine->log().captured().back();
  }
  bool tenvarShown() { return find("TenvarBanner")->activeSelf(); }
  bool brakkaShown() { return find("BrakkaBanner")->activeSelf(); }
};

class TenvarOrBrakkaCases : public TenvarOrBrakkaTest, public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(TenvarOrBrakkaCases, ShowsTheActiveThemesObjectFromTheFirstFrame) {
  const SwitchCase& c = GetParam();
  loadScene(c.gameName, c.tenvarShownInScene, c.brakkaShownInScene, c.tenvarSet, c.brakkaSet);
  frames(1);
  EXPECT_EQ(tenvarShown(), c.tenvarShown);
  EXPECT_EQ(brakkaShown(), c.brakkaShown);
}

INSTANTIATE_TEST_SUITE_P(
    Themes, TenvarOrBrakkaCases,
    ::testing::Values(
        // Either theme wins over what the scene shows: both, neither, or the wrong one.
        SwitchCase{"TenvarBothShown", "Tenvar", true, true, true, true, true, false},
        SwitchCase{"TenvarNoneShown", "Tenvar", false, false, true, true, true, false},
        SwitchCase{"TenvarWrongShown", "Tenvar", false, true, true, true, true, false},
        SwitchCase{"BrakkaBothShown", "Brakka", true, true, true, true, false, true},
        SwitchCase{"BrakkaNoneShown", "Brakka", false, false, true, true, false, true},
        SwitchCase{"BrakkaWrongShown", "Brakka", true, false, true, true, false, true},
        // A side without an object: the named one still follows the theme, the other is left.
        SwitchCase{"BrakkaWithoutTenvarObject", "Brakka", true, false, false, true, true, true},
        SwitchCase{"BrakkaWithoutBrakkaObject", "Brakka", true, false, true, false, false, false},
        SwitchCase{"TenvarWithoutBrakkaObject", "Tenvar", false, true, true, false, true, true},
        SwitchCase{"TenvarWithoutEither", "Tenvar", false, true, false, false, false, true},
        // No game manager in the scene: the Tenvar side.
        SwitchCase{"NoGameManager", nullptr, false, true, true, true, true, false}),
    [](const ::testing::TestParamInfo<SwitchCase>& c) { return std::string(c.param.name); });

TEST_F(TenvarOrBrakkaTest, AnyThemeValueOtherThanTenvarCountsAsBrakka) {
  // The switch waits hidden, so it meets the theme only when it is first shown.
  loadScene("Tenvar", true, false, true, true, /*switchActive=*/false);
  frames(1);
  EXPECT_TRUE(tenvarShown());
  manager()->gameName = static_cast<GameName>(7);
  find("Switch")->setActive(true);
  frames(1);
  EXPECT_FALSE(tenvarShown());
  EXPECT_TRUE(brakkaShown());
}

TEST_F(TenvarOrBrakkaTest, DecidesOnceAndIgnoresLaterThemeChanges) {
  loadScene("Brakka", true, true);
  frames(1);
  manager()->gameName = GameName::Tenvar;
  find("Switch")->setActive(false);
  find("Switch")->setActive(true);  // shown again: its before-first-frame step does not rerun
  frames(3);
  EXPECT_FALSE(tenvarShown());
  EXPECT_TRUE(brakkaShown());
}

TEST_F(TenvarOrBrakkaTest, AnObjectNamedOnBothSidesEndsUpShown) {
  assets.write("scenes/themed.json", R"({"objects": [
      {"name": "Managers", "components": [{"type": "GameManager", "gameName": "Brakka"}]},
      {"name": "Banner", "active": false},
      {"name": "Switch", "components": [{"type": "TenvarOrBrakka", "tenvarObject": "Banner", "brakkaObject": "Banner"}]}]})");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/themed.json"));
  frames(1);
  EXPECT_TRUE(find("Banner")->activeSelf());
}

TEST_F(TenvarOrBrakkaTest, AnObjectDestroyedBeforeTheSwitchStartsIsSkipped) {
  loadScene("Brakka", true, false, true, true, /*switchActive=*/false);
  world().destroy(*find("TenvarBanner"));
  frames(1);
  ASSERT_EQ(find("TenvarBanner"), nullptr);
  find("Switch")->setActive(true);
  frames(1);
  EXPECT_TRUE(brakkaShown());
}

}  // namespace
}  // namespace sr::test
