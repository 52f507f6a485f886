// The player character's model templates: each theme's model loads and copies, stands on the
// ground at a person's height, carries what the game's code reaches (hand points, a hidden
// sword, the state machine on its root), and the two themes share one skeleton so one state
// machine poses both while they look different.
#include "tests/assets/player_model_fixture.h"

#include <map>
#include <set>

namespace sr::test {
namespace {

// Every object path below `root`, with its object.
void collect(const Object& root, const std::string& prefix, std::map<std::string, const Object*>& out) {
  for (int i = 0; i < root.childCount(); ++i) {
    const Object* child = root.child(i);
    const std::string path = prefix.empty() ? child->name() : prefix + "/" + child->name();
    out[path] = child;
    collect(*child, path, out);
  }
}

class PlayerModel : public PlayerModelTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(PlayerModel, LoadsAndCopiesWithWhatTheGameReaches) {
  place(GetParam());
  Object* second = copyTemplate(playerTemplate(GetParam()));
  ASSERT_NE(second, nullptr);
  frames(2);

  for (Object* copy : {model, second}) {
    Animator* a = copy->get<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->controllerPath(), PlayerController);
    EXPECT_TRUE(a->isInState("Idle"));
    for (const char* path : {HandR, HandL, FootR, FootL, Head, Sword}) EXPECT_NE(copy->find(path), nullptr) << path;
    // The sword waits hidden until a sword ability shows it.
    EXPECT_FALSE(copy->find(Sword)->activeSelf());
    for (MeshRenderer* r : copy->getAllInChildren<MeshRenderer>(true)) {
      EXPECT_NE(r->mesh(), nullptr) << r->object().path();
      EXPECT_NE(r->material(), nullptr) << r->object().path();
    }
  }
  // Each copy is its own tree, drawn beside the other.
  EXPECT_NE(model->find(HandR), second->find(HandR));
  const int drawnPerCopy = static_cast<int>(model->getAllInChildren<MeshRenderer>().size());
  EXPECT_GT(drawnPerCopy, 20);
  EXPECT_EQ(engine.render().drawnRendererCount(), 2 * drawnPerCopy);
  // Every pose track found its object, and nothing else went wrong on the way.
  EXPECT_EQ(loggedLines("Animator"), "");
  EXPECT_EQ(loggedLines("refused"), "");
}

TEST_P(PlayerModel, StandsOnTheGroundAtAPersonsHeight) {
  place(GetParam());
  frames(1);
  const VerticalExtent e = drawnExtent();
  EXPECT_NEAR(e.lowest, 0.0f, 0.02f) << "the soles should touch y = 0";
  EXPECT_GT(e.highest, 1.75f);
  EXPECT_LT(e.highest, 2.0f);
  // Hands hang beside the hips, feet under the hips.
  EXPECT_NEAR(point(HandR).y, 0.9f, 0.1f);
  EXPECT_GT(point(HandR).x, 0.2f);
  EXPECT_LT(point(HandL).x, -0.2f);
  EXPECT_NEAR(point(FootR).y, 0.08f, 0.02f);
  EXPECT_NEAR(point(Head).y, 1.7f, 0.1f);
}

INSTANTIATE_TEST_SUITE_P(Themes, PlayerModel, ::testing::ValuesIn(PlayerThemes));

TEST_F(PlayerModelTest, ThemesShareOneSkeletonAndLookDifferent) {
  Object* tenvar = copyTemplate(playerTemplate("tenvar"));
  Object* brakka = copyTemplate(playerTemplate("brakka"));
  ASSERT_TRUE(tenvar && brakka);
  std::map<std::string, const Object*> a, b;
  collect(*tenvar, "", a);
  collect(*brakka, "", b);

  // The joints the clips move sit at the same places in both, so one state machine fits both.
  int channels = 0;
  for (const std::string& path : controller().channels) {
    ASSERT_NE(path, "") << "no clip may move the root: steering and the spin turn it";
    ASSERT_TRUE(a.count(path) && b.count(path)) << path;
    EXPECT_EQ(a[path]->localPosition(), b[path]->localPosition()) << path;
    ++channels;
  }
  EXPECT_EQ(channels, 15);

  // Colours tell them apart ...
  auto colourOf = [](const std::map<std::string, const Object*>& parts, const std::string& path) {
    return parts.at(path)->get<MeshRenderer>()->material()->color;
  };
  for (const char* path : {"Pelvis/Spine/Chest", "Pelvis/Spine/ShoulderR/UpperArmR", "Pelvis/Hips",
                           "Pelvis/Spine/ShoulderR/ElbowR/ForearmR", "Pelvis/Spine/Neck/Head"})
    EXPECT_NE(colourOf(a, path), colourOf(b, path)) << path;
  // ... and so does the outfit: a headband and a sash against a hood, a cape, pads and a belt.
  const std::set<std::string> tenvarOnly{"Pelvis/Spine/Neck/Headband", "Pelvis/Spine/Neck/Hair", "Pelvis/Sash"};
  const std::set<std::string> brakkaOnly{"Pelvis/Spine/Neck/Hood", "Pelvis/Spine/Cape", "Pelvis/Belt",
                                         "Pelvis/Spine/ShoulderR/PadR", "Pelvis/Spine/ShoulderL/PadL"};
  for (const std::string& path : tenvarOnly) EXPECT_TRUE(a.count(path) && !b.count(path)) << path;
  for (const std::string& path : brakkaOnly) EXPECT_TRUE(b.count(path) && !a.count(path)) << path;
}

TEST_F(PlayerModelTest, CopiesArePosedOneByOne) {
  place();
  Object* other = copyTemplate(playerTemplate("tenvar"));
  ASSERT_NE(other, nullptr);
  frames(1);
  const Vec3 otherFoot = other->find(FootR)->position();
  const Vec3 foot = point(FootR);
  animator->setBool("Run", true);
  seconds(0.2);
  EXPECT_GT(distance(point(FootR), foot), 0.1f);
  // The other one still stands and breathes: its feet stay put.
  EXPECT_TRUE(other->get<Animator>()->isInState("Idle"));
  EXPECT_LT(distance(other->find(FootR)->position(), otherFoot), 0.01f);
}

}  // namespace
}  // namespace sr::test
