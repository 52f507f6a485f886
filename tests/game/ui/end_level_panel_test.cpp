// The end-level panel of the shipped level 1: the multiplied gems shown, banked and stored at
// once, fifteen icons a second later, the next-level button a second after that.
#include "engine/ui/text.h"
#include "game/ui/end_level_panel.h"
#include "game/ui/ui_manager.h"
#include "tests/game/finale/finale_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

namespace sr::test {
namespace {

int iconCount(Engine& engine) {
  int n = 0;
  const Object* canvas = engine.world().find("Canvas");
  for (int i = 0; i < canvas->childCount(); ++i) n += canvas->child(i)->name() == "GemIcon";
  return n;
}

struct PanelCase {
  int levelGems;
  int blocksTouched;  // the last one reads 1 + 0.2 x (blocks - 1)
  int bankBefore;     // before the level's own gems
};

TEST_F(FinaleTest, TheEndPanelBanksTheMultipliedGemsAtOnceThenIconsThenTheButton) {
  for (const PanelCase c : {PanelCase{20, 6, 100}, PanelCase{0, 3, 40}}) {
    SCOPED_TRACE(std::to_string(c.levelGems) + " gems");
    engine.store().setInt("GAmount", c.bankBefore);
    loadLevel();
    manager()->setGemAmount(c.bankBefore + c.levelGems);
    manager()->currentLevelGainedGem = c.levelGems;
    tower()->lastHittedBlockIndex = 0;
    for (int i = 0; i < c.blocksTouched; ++i)
      tower()->blocks().at(static_cast<std::size_t>(i)).get()->get<game::ScoreTowerBlock>()->onTriggerEnter(
          *boss()->pelvis.get()->get<Collider>());
    const int paid = manager()->incomeGem();
    EXPECT_EQ(paid, c.levelGems * (10 + 2 * (c.blocksTouched - 1)) / 10);
    const int iconsBefore = iconCount(engine);
    game::UIManager::instance(engine)->showEndLevelPanel();
    frames(1);
    EXPECT_EQ(text("Canvas/EndLevelPanel/GemText"), std::to_string(paid));
    EXPECT_EQ(manager()->gemAmount(), c.bankBefore + paid);
    EXPECT_EQ(engine.store().getInt("GAmount"), c.bankBefore + paid) << "stored with the bank";
    EXPECT_EQ(text("Canvas/Hud/GemBox/GemText"), std::to_string(c.bankBefore + paid)) << "before any icon arrives";
    EXPECT_FALSE(shown("Canvas/EndLevelPanel/NextLevelButton"));
    seconds(1.05);
    EXPECT_EQ(logCount("end panel: 15 gem icons fly to the gem box"), 1);
    // Scattered within 150 px, the icons overlap one another from the start; none may remove
    // another, and each removes itself only on reaching the gem box.
    EXPECT_EQ(iconCount(engine) - iconsBefore, 15) << "no icon lost on leaving";
    EXPECT_FALSE(shown("Canvas/EndLevelPanel/NextLevelButton"));
    std::vector<std::pair<ObjectHandle, Vec3>> flying;  // each icon and where it was last seen
    const Object* canvas = engine.world().find("Canvas");
    for (int i = 0; i < canvas->childCount(); ++i)
      if (canvas->child(i)->name() == "GemIcon") flying.emplace_back(canvas->child(i)->handle(), Vec3{});
    const Vec3 box = engine.world().find("Canvas/Hud/GemBox")->position();
    for (int frame = 0; frame < 90 && !flying.empty(); ++frame) {
      for (auto& [icon, seen] : flying) seen = icon.get()->position();
      frames(1);
      for (std::size_t i = flying.size(); i-- > 0;) {
        if (flying[i].first.get()) continue;
        const Vec3 last = flying[i].second;
        // Seen a frame before it met the box: the box's reach plus one frame of its flight.
        EXPECT_LT(std::hypot(last.x - box.x, last.y - box.y), 200.f)
            << "an icon vanished at (" << last.x << ", " << last.y << "), away from the gem box";
        flying.erase(flying.begin() + static_cast<std::ptrdiff_t>(i));
      }
    }
    EXPECT_TRUE(flying.empty()) << flying.size() << " icons never reached the gem box";
    seconds(0.3);
    EXPECT_TRUE(shown("Canvas/EndLevelPanel/NextLevelButton"));
    EXPECT_NE(engine.ui().findVisibleButton("NextLevel"), nullptr);
  }
}

}  // namespace
}  // namespace sr::test
