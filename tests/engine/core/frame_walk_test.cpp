// The per-frame walk over the components that update: members that leave during the walk
// (disabled, hidden, destroyed, their object moved under a hidden parent) are skipped from
// that moment, also those a few places ahead of the one running, which the walk has already
// asked memory for; members that join during the walk run from the next frame.
#include "tests/support/engine_fixture.h"

#include <vector>

namespace sr::test {
namespace {

// Counts its updates in the test's table, which outlives a destroyed counter.
class Counter : public Component {
 public:
  static constexpr const char* TypeName = "WalkCounter";
  void update() override { ++*updates; }
  int* updates = nullptr;
};

// Once armed, does one thing to each of the counters at given places after its own.
class Meddler : public Component {
 public:
  static constexpr const char* TypeName = "WalkMeddler";
  std::vector<Counter*> row;
  Object* hiddenParent = nullptr;
  bool armed = false;
  void update() override {
    if (!armed) return;
    armed = false;
    row[1]->setEnabled(false);
    row[2]->object().setActive(false);
    engine().world().destroy(row[3]->object());  // still updates: destruction ends the frame
    row[4]->object().setParent(hiddenParent);
    row[9]->setEnabled(false);
    row[30]->setEnabled(false);
    row[5]->setEnabled(false);
    row[5]->setEnabled(true);  // back, out of order: waits for the next frame's walk
    engine().world().create("Joined").add<Counter>().updates = joinedUpdates;
  }
  int* joinedUpdates = nullptr;
};

class FrameWalk : public EngineTest {};

TEST_F(FrameWalk, MembersLeavingAheadOfTheWalkAreSkippedAndJoinersWaitForTheNextFrame) {
  Object& hidden = world().create("Hidden");
  hidden.setActive(false);
  Meddler& meddler = world().create("Meddler").add<Meddler>();
  std::vector<int> updates(40, 0);
  int joinedUpdates = 0;
  for (int i = 0; i < 40; ++i) {
    Counter& counter = world().create("C" + std::to_string(i)).add<Counter>();
    counter.updates = &updates[static_cast<std::size_t>(i)];
    meddler.row.push_back(&counter);
  }
  meddler.hiddenParent = &hidden;
  meddler.joinedUpdates = &joinedUpdates;
  frames(1);  // starts
  ASSERT_EQ(updates[0], 1);
  meddler.armed = true;
  frames(1);
  struct Case {
    int place;
    int updates;  // in the two frames so far
  };
  const Case cases[] = {{0, 2}, {1, 1}, {2, 1}, {3, 2}, {4, 1}, {5, 1}, {6, 2}, {9, 1}, {10, 2}, {30, 1}, {39, 2}};
  for (const Case& c : cases) EXPECT_EQ(updates[static_cast<std::size_t>(c.place)], c.updates) << "place " << c.place;
  EXPECT_EQ(joinedUpdates, 0);
  frames(1);
  EXPECT_EQ(joinedUpdates, 1);
  EXPECT_EQ(updates[5], 2);  // its place restored, in creation order
  EXPECT_EQ(updates[1], 1);
  EXPECT_EQ(find("C3"), nullptr);
}

}  // namespace
}  // namespace sr::test
