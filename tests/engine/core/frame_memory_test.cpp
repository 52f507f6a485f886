// Where objects and components live: objects in the cells of their slots, components packed
// by size. A fault here shows as overlapping memory, a misaligned component, or a freed cell
// handed to a component of another size.
#include "engine/core/component_memory.h"
#include "tests/support/engine_fixture.h"

#include <cstdint>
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
