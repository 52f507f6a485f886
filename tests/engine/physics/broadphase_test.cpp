// The broadphase and the contact table against plain brute force, over many random rounds of
// moves, arrivals and departures: every pair it must propose, once, and nothing else.
#include "engine/physics/broadphase.h"
#include "engine/physics/contact_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <utility>

namespace sr::test {
namespace {

using Pair = std::pair<std::uint32_t, std::uint32_t>;

Pair ordered(std::uint32_t a, std::uint32_t b) { return a < b ? Pair{a, b} : Pair{b, a}; }

TEST(Broadphase, ProposesExactlyThePairsBruteForceFinds) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> place(0, 100), length(0, 4), nudge(-1, 1);
  std::uniform_int_distribution<int> layer(0, 3), percent(0, 99);

  LayerMatrix layers;
  layers.setSees(1, 2, false);
  layers.setSeenBy(3, LayerMask::of(0));

  struct Nothing {};
  struct Source {
    float minKey, maxKey;
    std::uint32_t info;
  };
  std::vector<Source> sources;
  std::vector<bool> present;
  Broadphase<Nothing> broadphase;
  auto randomSource = [&] {
    const float lo = place(rng);
    return Source{lo, lo + length(rng), SpanInfo::make(percent(rng) < 90, percent(rng) < 30, layer(rng))};
  };
  for (std::uint32_t slot = 0; slot < 300; ++slot) {
    sources.push_back(randomSource());
    present.push_back(true);
    broadphase.add(slot);
  }

  bool sawFullSort = false, sawInsertionSort = false;
  for (int round = 0; round < 40; ++round) {
    // Now and then everything jumps (a scene load): the sort gives up part way through its
    // pass and sorts afresh, and must still take in the keys of the spans it had not reached.
    const bool scatter = round % 8 == 7;
    for (std::uint32_t slot = 0; slot < sources.size(); ++slot) {
      if (!present[slot]) {
        // Slots that left in an earlier round come back as newcomers.
        if (percent(rng) < 50) {
          sources[slot] = randomSource();
          present[slot] = true;
          broadphase.add(slot);
        }
        continue;
      }
      if (percent(rng) < 3) {
        present[slot] = false;
        broadphase.remove(slot);
        continue;
      }
      // Most move a little (the common case); a few jump far (the worst case for the sort).
      Source& s = sources[slot];
      const float shift = scatter || percent(rng) < 5 ? place(rng) - s.minKey : nudge(rng);
      s.minKey += shift;
      s.maxKey += shift;
      if (percent(rng) < 5) s.info ^= SpanInfo::TakesPart;
    }
    // The world writes the keys of every present proxy, as the physics step does when it places them.
    for (std::uint32_t slot = 0; slot < sources.size(); ++slot) {
      if (!present[slot]) continue;
      Broadphase<Nothing>::Keys& keys = broadphase.keys(slot);
      keys.minKey = sources[slot].minKey;
      keys.maxKey = sources[slot].maxKey;
      keys.info = sources[slot].info;
    }
    broadphase.update();
    (broadphase.lastSortWasFull() ? sawFullSort : sawInsertionSort) = true;

    std::multiset<Pair> proposed;
    broadphase.forEachPair(layers, [&](const Broadphase<Nothing>::Span& a, const Broadphase<Nothing>::Span& b) {
      proposed.insert(ordered(a.slot, b.slot));
    });
    std::multiset<Pair> expected;
    for (std::uint32_t a = 0; a < sources.size(); ++a)
      for (std::uint32_t b = a + 1; b < sources.size(); ++b) {
        const Source &sa = sources[a], &sb = sources[b];
        if (!present[a] || !present[b]) continue;
        if (!(sa.info & SpanInfo::TakesPart) || !(sb.info & SpanInfo::TakesPart)) continue;
        if (!(sa.info & SpanInfo::Trigger) && !(sb.info & SpanInfo::Trigger)) continue;
        if (!layers.sees(int(sa.info & SpanInfo::LayerBits), int(sb.info & SpanInfo::LayerBits))) continue;
        if (sa.maxKey < sb.minKey || sb.maxKey < sa.minKey) continue;
        expected.insert({a, b});
      }
    ASSERT_EQ(proposed, expected) << "round " << round;
  }
  // Both ways of sorting were tried above.
  EXPECT_TRUE(sawFullSort);
  EXPECT_TRUE(sawInsertionSort);
}

TEST(ContactTable, FindsInsertsAndErasesLikeASet) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<std::uint32_t> slot(0, 200);
  ContactTable table;
  std::set<std::uint64_t> reference;
  for (int i = 0; i < 20000; ++i) {
    const std::uint64_t key = pairKey(slot(rng), slot(rng));
    if (rng() % 3 == 0) {
      table.erase(key);
      reference.erase(key);
    } else if (!table.contains(key)) {
      table.insert(key);
      reference.insert(key);
    }
    ASSERT_EQ(table.size(), reference.size());
  }
  std::multiset<std::uint64_t> listed;
  table.forEach([&](std::uint64_t key) { listed.insert(key); });
  EXPECT_EQ(listed, std::multiset<std::uint64_t>(reference.begin(), reference.end()));
  for (std::uint32_t a = 0; a <= 200; a += 7)
    for (std::uint32_t b = 0; b <= 200; b += 5)
      EXPECT_EQ(table.contains(pairKey(a, b)), reference.count(pairKey(a, b)) == 1);
  EXPECT_EQ(pairKey(3, 9), pairKey(9, 3));
}

// Steps as the worlds run them: each marks some contacts seen, adds and removes others
// (deletions shift entries within their probe runs), then takes out the ones it did not
// see. Exactly those must come out, whatever the table did to them on the way; the rest go
// on and read as unseen again in the next step. Slots up to 2^31 - 1 keep the seen bit
// apart from the keys.
TEST(ContactTable, EachStepTakesOutExactlyTheContactsItDidNotSee) {
  std::mt19937 rng(5);
  std::uniform_int_distribution<std::uint32_t> slot(0, 24);
  const std::uint32_t farSlots[] = {0x7FFFFFFFu, 0x7FFFFFFEu, 0x40000000u};
  auto anySlot = [&] { return rng() % 16 == 0 ? farSlots[rng() % 3] : slot(rng); };
  ContactTable table;
  std::set<std::uint64_t> contacts;
  std::vector<std::uint64_t> taken;
  bool sawCarriedOver = false, sawUnseen = false;
  for (int step = 0; step < 300; ++step) {
    table.beginStep();
    std::set<std::uint64_t> seen, joined;
    for (int op = 0; op < 60; ++op) {
      const std::uint64_t key = pairKey(anySlot(), anySlot());
      const unsigned what = rng() % 4;
      if (what == 0) {
        table.erase(key);
        contacts.erase(key);
        seen.erase(key);
      } else if (table.markSeen(key)) {
        ASSERT_EQ(contacts.count(key), 1u) << "step " << step;
        seen.insert(key);
        sawCarriedOver = sawCarriedOver || !joined.count(key);
      } else {
        ASSERT_EQ(contacts.count(key), 0u) << "step " << step;
        if (what == 1) continue;  // looked for, not there, and stays out
        table.insert(key);
        contacts.insert(key);
        seen.insert(key);
        joined.insert(key);
      }
    }
    std::set<std::uint64_t> unseen;
    for (std::uint64_t key : contacts)
      if (!seen.count(key)) unseen.insert(key);
    taken.assign(1, 42);  // appends after what the list holds
    table.takeUnseen(taken);
    ASSERT_EQ(taken.front(), 42u);
    EXPECT_EQ(std::multiset<std::uint64_t>(taken.begin() + 1, taken.end()),
              std::multiset<std::uint64_t>(unseen.begin(), unseen.end()))
        << "step " << step;
    for (std::uint64_t key : unseen) contacts.erase(key);
    ASSERT_EQ(table.size(), contacts.size()) << "step " << step;
    for (std::uint64_t key : contacts) ASSERT_TRUE(table.contains(key)) << "step " << step;
    sawUnseen = sawUnseen || !unseen.empty();
  }
  EXPECT_TRUE(sawCarriedOver);
  EXPECT_TRUE(sawUnseen);
}

}  // namespace
}  // namespace sr::test
