// The ability registry: the gained abilities in order, the last one current, and the sign
// combination of the current ability in the level's theme, in both themes.
#include "game/combat/ability_manger.h"
#include "tests/support/engine_fixture.h"

#include <algorithm>

namespace sr::test {
namespace {

using game::AbilityManger;
using game::GameName;
using Ability = AbilityManger::AbilityType;

class AbilityRegistry : public EngineTest {
 protected:
  // The type must be registered before a scene can name it, so this happens ahead of any
  // loadLevel().
  AbilityRegistry() { engine->registry().add<AbilityManger>(); }

  // Loads a level holding one registry of `theme`; the scene may store abilities, which the
  // registry must discard.
  AbilityManger* loadLevel(const char* theme, const char* storedAbilities = "[]") {
    // The theme is put between quotes that the surrounding text supplies, while storedAbilities is
    // pasted as it is and must be a complete JSON list.
    assets.write("scenes/level.json", std::string(R"({"objects": [{"name": "Managers", "components": [
        {"type": "AbilityManger", "gameName": ")") + theme + R"(", "currentAbilities": )" + storedAbilities + "}]}]}");
    // The log's last line is read only if the load fails, because GoogleTest evaluates the
    // streamed message on failure alone; an empty log does no harm on success.
    EXPECT_TRUE(engine->scenes().loadFile("scenes/level.json")) << engine->log().captured().back();
    // Looked up through the engine and not by object name, so each test also covers how other code
    // gets at the registry. Loading another level replaces it, so the pointer is not to be used
    // after the next call.
    return AbilityManger::instance(*engine);
  }
};

// Every ability, gained last, in each theme: its combination, or none.
struct Row {
  // A null combination means that the theme has no signs for the ability, although the ability can
  // still be gained.
  Ability ability;
  const char* tenvar;
  const char* brakka;
};
const Row Table[] = {
    {Ability::Fire, "123", nullptr},          {Ability::SwordRotate, "231", "231"},
    {Ability::RasenganShuriken, "312", "312"}, {Ability::TenvarShadowClone, "132", nullptr},
    {Ability::Turnado, "213", "213"},         {Ability::Rasengan, "321", "321"},
    {Ability::SwordAttack1, nullptr, "123"},  {Ability::BrakkaShadowClone, nullptr, "132"},
};

// Abilities pile up in one registry per theme, so each row also shows that the newest one wins
// over those before it. SwordAttack1 under Tenvar becomes current yet has no combination; under
// Brakka it gives "123".
TEST_F(AbilityRegistry, CombinationOfTheCurrentAbilityInEachTheme) {
  for (const char* theme : {"Tenvar", "Brakka"}) {
    AbilityManger* registry = loadLevel(theme);
    ASSERT_NE(registry, nullptr);
    for (const Row& row : Table) {
      // Adds theme and ability to failure messages, which would otherwise be the same for every
      // pass of the loops.
      SCOPED_TRACE(std::string(theme) + " " + game::abilityTypeName(row.ability));
      registry->addAbility(row.ability);
      ASSERT_EQ(registry->currentAbility(), row.ability);
      const char* expected = std::string(theme) == "Tenvar" ? row.tenvar : row.brakka;
      if (expected) EXPECT_EQ(registry->getCurrentAbilityStr(), std::optional<std::string>(expected));
      else EXPECT_EQ(registry->getCurrentAbilityStr(), std::nullopt);
    }
  }
}

// Three signs have 3 × 2 × 1 = 6 orderings. The map is a sequence of pairs, so the position of
// each entry is checked as well as its presence.
TEST_F(AbilityRegistry, EachThemeMapsTheSixOrderingsOfTheSignsInSearchOrder) {
  const std::vector<std::string> order{"213", "231", "312", "321", "123", "132"};
  for (GameName theme : {GameName::Tenvar, GameName::Brakka}) {
    const auto map = AbilityManger::abilityAttackMapFor(theme);
    // Stops the test on a wrong size, since the loop indexes the expected order by the map's
    // positions.
    ASSERT_EQ(map.size(), order.size());
    std::vector<Ability> abilities;
    for (std::size_t i = 0; i < map.size(); ++i) {
      EXPECT_EQ(map[i].first, order[i]);
      abilities.push_back(map[i].second);
    }
    // Sorting brings equal abilities next to each other, which is what adjacent_find needs to find
    // any duplicate.
    std::sort(abilities.begin(), abilities.end());
    EXPECT_EQ(std::adjacent_find(abilities.begin(), abilities.end()), abilities.end()) << "an ability twice";
  }
  // Only "123" and "132" differ between the themes.
  const auto tenvar = AbilityManger::abilityAttackMapFor(GameName::Tenvar);
  const auto brakka = AbilityManger::abilityAttackMapFor(GameName::Brakka);
  // Whole pairs are compared, combination and ability; the last two positions hold what differs.
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(tenvar[i], brakka[i]);
  EXPECT_EQ(tenvar[4].second, Ability::Fire);
  EXPECT_EQ(tenvar[5].second, Ability::TenvarShadowClone);
  EXPECT_EQ(brakka[4].second, Ability::SwordAttack1);
  EXPECT_EQ(brakka[5].second, Ability::BrakkaShadowClone);
}

// Gaining appends: the current ability is the end of the list, and the earlier ones keep their
// order in front of it.
TEST_F(AbilityRegistry, TheLastGainedIsCurrentAndEarlierOnesStay) {
  AbilityManger* registry = loadLevel("Tenvar");
  registry->addAbility(Ability::Fire);
  registry->addAbility(Ability::Rasengan);
  EXPECT_EQ(registry->currentAbility(), Ability::Rasengan);
  EXPECT_EQ(registry->getCurrentAbilityStr(), std::optional<std::string>("321"));
  EXPECT_EQ(registry->currentAbilities, (std::vector<Ability>{Ability::Fire, Ability::Rasengan}));
  // The same door twice: still current, and listed twice.
  registry->addAbility(Ability::Turnado);
  // Duplicates are kept, so the length of the list counts gains and not distinct abilities.
  registry->addAbility(Ability::Turnado);
  EXPECT_EQ(registry->currentAbility(), Ability::Turnado);
  EXPECT_EQ(std::count(registry->currentAbilities.begin(), registry->currentAbilities.end(), Ability::Turnado), 2);
}

// An empty list gives no value from either call, so callers must check before using the result.
TEST_F(AbilityRegistry, BeforeTheFirstDoorThereIsNothingToFire) {
  AbilityManger* registry = loadLevel("Brakka");
  EXPECT_EQ(registry->currentAbility(), std::nullopt);
  EXPECT_EQ(registry->getCurrentAbilityStr(), std::nullopt);
}

TEST_F(AbilityRegistry, EveryLevelStartsEmptyWithItsOwnTheme) {
  // The stored names are valid abilities, so the load succeeds and the empty list comes from the
  // registry discarding them. No frame has to run first.
  AbilityManger* first = loadLevel("Tenvar", R"(["Fire", "Rasengan"])");
  EXPECT_TRUE(first->currentAbilities.empty()) << "what the scene stored is discarded";
  first->addAbility(Ability::SwordRotate);
  // Reloading (a replay, the next level) makes a fresh registry; the old one counts as none.
  AbilityManger* second = loadLevel("Brakka");
  ASSERT_NE(second, nullptr);
  EXPECT_TRUE(second->currentAbilities.empty());
  // "123" belongs to SwordAttack1 in Brakka alone, so this result shows that the new registry uses
  // its own theme and not the previous level's.
  second->addAbility(Ability::SwordAttack1);
  EXPECT_EQ(second->getCurrentAbilityStr(), std::optional<std::string>("123"));
}

// The second registry is added by code while the level's is alive. It exists as a separate
// component, but instance() keeps returning the first.
TEST_F(AbilityRegistry, ASecondRegistryDoesNotReplaceTheFirst) {
  AbilityManger* first = loadLevel("Tenvar");
  Object& other = engine->world().create("Other");
  AbilityManger& second = other.add<AbilityManger>();
  EXPECT_EQ(AbilityManger::instance(*engine), first);
  EXPECT_NE(&second, first);
}

// One valid and one unknown name in the same list: a single bad entry refuses the whole scene. The
// component stands on the file's second line, hence ":2:" in the message.
TEST_F(AbilityRegistry, AbilitiesAreWrittenByNameInScenes) {
  EXPECT_STREQ(game::abilityTypeName(Ability::BrakkaShadowClone), "BrakkaShadowClone");
  assets.write("scenes/bad.json", R"({"objects": [{"name": "Managers", "components": [
      {"type": "AbilityManger", "currentAbilities": ["Fire", "Lightning"]}]}]})");
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  EXPECT_TRUE(engine->log().contains("bad.json:2:")) << engine->log().captured().back();
  EXPECT_TRUE(engine->log().contains("AbilityManger.currentAbilities")) << engine->log().captured().back();
  EXPECT_TRUE(engine->log().contains("got \"Lightning\"")) << engine->log().captured().back();
}

}  // namespace
}  // namespace sr::test
