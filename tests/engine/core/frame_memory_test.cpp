// Where objects and components live: objects in the cells of their slots, components packed
// by size. A fault here shows as overlapping memory, a misaligned component, or a freed cell
// handed to a component of another size.
#include "engine/core/component_memory.h"
#include "tests/support/engine_fixture.h"

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace sr::test {
namespace {

TEST(ComponentMemory, CellsOfEverySizeAreAlignedApartAndReusedOnlyBySizesOfTheirClass) {
  struct Case {
    std::size_t size;       // asked for
    std::size_t sameClass;  // rounds to the same cell
    std::size_t nextClass;  // the next larger cell
  };
  const Case cases[] = {{1, 16, 17}, {24, 32, 33}, {72, 80, 81}, {200, 208, 209}, {1024, 1009, 1025}};
  for (const Case& c : cases) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    void* cells[3];
    for (int i = 0; i < 3; ++i) {
      cells[i] = ComponentMemory::allocate(c.size);
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cells[i]) % 16, 0u);
      std::memset(cells[i], 0xA0 + i, c.size);
    }
    // Each cell kept what was written to it: no two overlap.
    for (int i = 0; i < 3; ++i)
      for (std::size_t b = 0; b < c.size; ++b)
        ASSERT_EQ(static_cast<unsigned char*>(cells[i])[b], 0xA0 + i) << "cell " << i << " byte " << b;

    ComponentMemory::release(cells[1], c.size);
    void* larger = ComponentMemory::allocate(c.nextClass);
    EXPECT_NE(larger, cells[1]) << "a freed cell went to a larger size";
    void* again = ComponentMemory::allocate(c.sameClass);
    EXPECT_EQ(again, cells[1]) << "a freed cell is reused by its own size";
    ComponentMemory::release(again, c.sameClass);
    ComponentMemory::release(larger, c.nextClass);
    ComponentMemory::release(cells[0], c.size);
    ComponentMemory::release(cells[2], c.size);
  }
}

TEST(ComponentMemory, CellsOfALinesSizeEachFillOneLine) {
  // A small component fits one cache line; straddling two doubles what its frame reads.
  void* cells[8];
  for (void*& cell : cells) {
    cell = ComponentMemory::allocate(64);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(cell) % 64, 0u);
  }
  for (void* cell : cells) ComponentMemory::release(cell, 64);
}

class alignas(64) WideComponent : public Component {
 public:
  static constexpr const char* TypeName = "WideComponent";
  float lanes[16] = {};
};

class BigComponent : public Component {
 public:
  static constexpr const char* TypeName = "BigComponent";
  unsigned char bytes[4000] = {};
};

class FrameMemory : public EngineTest {};

TEST_F(FrameMemory, ObjectsMadeInTurnLieInTurnAndComponentsKeepTheirAlignment) {
  Object& a = world().create("A");
  Object& b = world().create("B");
  Object& c = world().create("C");
  EXPECT_EQ(reinterpret_cast<const char*>(&b) - reinterpret_cast<const char*>(&a),
            static_cast<std::ptrdiff_t>(sizeof(Object)));
  EXPECT_EQ(reinterpret_cast<const char*>(&c) - reinterpret_cast<const char*>(&b),
            static_cast<std::ptrdiff_t>(sizeof(Object)));
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&a) % alignof(Object), 0u);

  // Over-aligned and large components come from elsewhere, still whole and aligned.
  WideComponent& wide = a.add<WideComponent>();
  BigComponent& big = b.add<BigComponent>();
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&wide) % 64, 0u);
  big.bytes[3999] = 7;
  frames(1);
  EXPECT_EQ(a.get<WideComponent>(), &wide);
  EXPECT_EQ(b.get<BigComponent>()->bytes[3999], 7);
}

// Each object's other parts (name, layer, scale, children, activity) lie apart from its 32
// bytes; every object, across several arena blocks, must read back only what it was given,
// and its neighbours' moves must not reach it.
TEST_F(FrameMemory, EveryObjectKeepsItsOwnRestAcrossArenaBlocks) {
  constexpr int Count = 700;  // more than two blocks of objects
  std::vector<Object*> objects;
  for (int i = 0; i < Count; ++i) {
    Object& o = world().create("O" + std::to_string(i), i % 3 == 2 ? objects.back() : nullptr);
    o.setLayer(i % 32);
    o.setTag("T" + std::to_string(i));
    o.setLocalScale({1.0f + static_cast<float>(i), 1, 1});
    o.setLocalEulerAngles({0, static_cast<float>(i % 90), 0});
    o.setLocalPosition({0, static_cast<float>(i), 0});
    if (i % 5 == 0) o.setActive(false);
    objects.push_back(&o);
  }
  for (Object* o : objects) o->setLocalPosition(o->localPosition() + Vec3{1, 0, 0});
  for (int i = 0; i < Count; ++i) {
    SCOPED_TRACE("object " + std::to_string(i));
    const Object& o = *objects[static_cast<std::size_t>(i)];
    EXPECT_EQ(o.name(), "O" + std::to_string(i));
    EXPECT_EQ(o.tag(), "T" + std::to_string(i));
    EXPECT_EQ(o.layer(), i % 32);
    EXPECT_EQ(o.localScale().x, 1.0f + static_cast<float>(i));
    EXPECT_NEAR(o.localEulerAngles().y, static_cast<float>(i % 90), 1e-3f);
    EXPECT_EQ(o.localPosition(), (Vec3{1, static_cast<float>(i), 0}));
    EXPECT_EQ(o.activeSelf(), i % 5 != 0);
    EXPECT_EQ(o.childCount(), i % 3 == 1 ? 1 : 0);
    EXPECT_EQ(o.parent(), i % 3 == 2 ? objects[static_cast<std::size_t>(i - 1)] : nullptr);
    EXPECT_EQ(o.handle().get(), &o);
  }
}

// Reads its object as it goes, as a component that unregisters itself by name would.
class NameKeeper : public Component {
 public:
  static constexpr const char* TypeName = "NameKeeper";
  explicit NameKeeper(std::string* lastSeen) : lastSeen_(lastSeen) {}
  ~NameKeeper() override { *lastSeen_ = object().name() + "/" + object().tag(); }

 private:
  std::string* lastSeen_;
};

TEST_F(FrameMemory, ComponentsGoBeforeTheirObjectAndMayStillReadIt) {
  std::string seen;
  Object& keeper = world().create("Keeper");
  keeper.setTag("Kept");
  keeper.add<NameKeeper>(&seen);
  world().destroy(keeper);
  frames(1);
  EXPECT_EQ(seen, "Keeper/Kept");

  // Also when the world itself goes.
  seen.clear();
  world().create("Last").add<NameKeeper>(&seen);
  runner.reset();
  engine.reset();
  EXPECT_EQ(seen, "Last/Untagged");
}

// Components with 4 bytes of their own, one running update and one afterUpdate. Each
// counts its own calls in its own field and checks that it is called on its own object.
class Stepper : public Component {
 public:
  static constexpr const char* TypeName = "Stepper";
  void update() override {
    if (&object() == expectedObject) ++steps;
  }
  Object* expectedObject = nullptr;  // set by the test; not of the size
  float steps = 0;
};
class Trailer : public Component {
 public:
  static constexpr const char* TypeName = "Trailer";
  void afterUpdate() override { ++steps; }
  Routine ticking() {
    for (;;) {
      ++ticks;
      co_await nextFrame();
    }
  }
  float steps = 0;
  int ticks = 0;
};

class SmallComponent : public Component {
 public:
  static constexpr const char* TypeName = "SmallComponent";
  float value = 0;
};

TEST_F(FrameMemory, AComponentWithFourBytesOfItsOwnTakesHalfALine) {
  static_assert(sizeof(SmallComponent) <= 32);
  constexpr int Count = 64;
  std::vector<SmallComponent*> made;
  std::vector<Object*> objects;
  for (int i = 0; i < Count; ++i) {
    Object& o = world().create("S" + std::to_string(i));
    SmallComponent& c = o.add<SmallComponent>();
    c.value = static_cast<float>(i);
    if (i % 4 == 1) c.setEnabled(false);
    made.push_back(&c);
    objects.push_back(&o);
  }
  frames(1);
  for (int i = 0; i < Count; ++i) {
    SCOPED_TRACE("component " + std::to_string(i));
    const SmallComponent& c = *made[static_cast<std::size_t>(i)];
    // A half-line cell that straddled two lines would read two.
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&c) % 32, 0u);
    // Its own field, its switches and its object stand apart from the base's.
    EXPECT_EQ(c.value, static_cast<float>(i));
    EXPECT_EQ(&c.object(), objects[static_cast<std::size_t>(i)]);
    EXPECT_EQ(c.enabled(), i % 4 != 1);
    EXPECT_TRUE(c.created());
    EXPECT_EQ(c.type().name, "SmallComponent");
    EXPECT_EQ(&c.engine(), engine.get());
  }
}

// Components come and go in every frame, reusing the cells and records of those that went:
// each live one must still run its hook once a frame on its own object, report its own
// type, and end its routine when hidden. Two components sharing a record, or a record
// kept past its component, shows here as a missed or doubled hook or a routine left running.
TEST_F(FrameMemory, EveryComponentKeepsItsOwnRecordWhileOthersComeAndGo) {
  struct Live {
    ObjectHandle object;
    Stepper* stepper = nullptr;
    Trailer* trailer = nullptr;
    int framesRun = 0;  // frames it should have been called in
    bool hidden = false;
    bool routineEnded = false;  // hidden once: its routine ended for good
  };
  std::vector<Live> live;
  for (int round = 0; round < 8; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    // Destroy every third of the oldest, hide or show every fifth.
    for (std::size_t i = 0; i < live.size(); ++i) {
      Object* o = live[i].object.get();
      ASSERT_NE(o, nullptr);
      if ((i + static_cast<std::size_t>(round)) % 3 == 0) {
        world().destroy(*o);
        live[i].object = ObjectHandle();
      } else if ((i + static_cast<std::size_t>(round)) % 5 == 0) {
        live[i].hidden = !live[i].hidden;
        live[i].routineEnded = live[i].routineEnded || live[i].hidden;
        o->setActive(!live[i].hidden);
      }
    }
    frames(1);  // the destroyed ones go at its end, freeing cells and records
    live.erase(std::remove_if(live.begin(), live.end(), [](const Live& l) { return !l.object.alive(); }),
               live.end());
    for (int i = 0; i < 30; ++i) {
      Object& o = world().create("R" + std::to_string(round) + "_" + std::to_string(i));
      Live l;
      l.object = o.handle();
      if (i % 2 == 0) {
        l.stepper = &o.add<Stepper>();
        l.stepper->expectedObject = &o;
      } else {
        l.trailer = &o.add<Trailer>();
        l.trailer->startRoutine(l.trailer->ticking());
      }
      live.push_back(l);
    }
    // The new ones start in this frame and run in it, as the old ones do.
    for (Live& l : live) l.framesRun = l.stepper ? static_cast<int>(l.stepper->steps) : static_cast<int>(l.trailer->steps);
    std::vector<int> ticks;
    for (const Live& l : live) ticks.push_back(l.trailer ? l.trailer->ticks : 0);
    frames(2);
    for (std::size_t i = 0; i < live.size(); ++i) {
      const Live& l = live[i];
      SCOPED_TRACE(l.object.get()->name());
      const float expected = static_cast<float>(l.framesRun + (l.hidden ? 0 : 2));
      if (l.stepper) {
        EXPECT_EQ(l.stepper->steps, expected);
        EXPECT_EQ(l.stepper->type().name, "Stepper");
      } else {
        EXPECT_EQ(l.trailer->steps, expected);
        EXPECT_EQ(l.trailer->type().name, "Trailer");
        EXPECT_EQ(l.trailer->ticks, ticks[i] + (l.routineEnded ? 0 : 2)) << "a routine ends when its owner is hidden";
      }
    }
  }
}

TEST_F(FrameMemory, AnObjectMadeInAFreedCellIsANewObjectToEveryHandle) {
  Object& first = world().create("First");
  first.add<Probe>();
  const ObjectHandle firstHandle = first.handle();
  const ComponentHandle<Probe> firstProbe(first.get<Probe>());
  const Object* cell = &first;
  world().destroy(first);
  frames(1);

  Object& second = world().create("Second");
  second.add<Probe>();
  ASSERT_EQ(&second, cell) << "the freed cell is reused by the next object";
  EXPECT_FALSE(firstHandle.alive());
  EXPECT_FALSE(firstProbe.alive());
  EXPECT_EQ(second.name(), "Second");
  EXPECT_EQ(second.localPosition(), Vec3{});
  EXPECT_EQ(second.tag(), "Untagged");
  EXPECT_EQ(second.childCount(), 0);
  EXPECT_TRUE(second.handle().alive());
}

}  // namespace
}  // namespace sr::test
