// The render frame: every enabled renderer on an active object is drawn once, in one
// instanced batch per (mesh, sub-mesh, material); switched-off renderers, hidden objects and
// destroyed ones are left out from the next frame; transparent draws come last, farthest
// first; the backend receives each frame in order.
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <utility>

namespace sr::test {
namespace {

Vec3 translationOf(const Mat4& m) { return {m.m[12], m.m[13], m.m[14]}; }

class BatchBuilderTest : public EngineTest {
 protected:
  void SetUp() override {
    std::string error;
    box = render().meshes().get("box", &error);
    sphere = render().meshes().get("sphere", &error);
    red = render().materials().create("Red", {1, 0, 0, 1}, &error);
    blue = render().materials().create("Blue", {0, 0, 1, 1}, &error);
    ASSERT_TRUE(box && sphere && red && blue) << error;
  }

  RenderSystem& render() { return engine->render(); }

  MeshRenderer& add(const std::string& name, MeshRef mesh, MaterialRef material, Vec3 position,
                    Object* parent = nullptr) {
    Object& o = world().create(name, parent);
    o.setPosition(position);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.setMesh(std::move(mesh));
    r.setSharedMaterial(std::move(material));
    return r;
  }

  const RenderFrame& present() {
    frames(1);
    return render().lastFrame();
  }

  // The positions drawn in the frame, batch by batch, keyed by (mesh, material).
  static std::map<std::pair<const Mesh*, const Material*>, std::set<float>> drawnZ(const RenderFrame& f) {
    std::map<std::pair<const Mesh*, const Material*>, std::set<float>> out;
    for (const DrawBatch& b : f.batches)
      for (std::uint32_t i = 0; i < b.instanceCount; ++i)
        out[{b.mesh, b.material}].insert(translationOf(f.instanceTransforms[b.firstInstance + i]).z);
    return out;
  }

  MeshRef box, sphere;
  MaterialRef red, blue;
};

TEST_F(BatchBuilderTest, GroupsRenderersByMeshAndMaterial) {
  // Twelve renderers over four (mesh, material) pairs, created interleaved.
  const MeshRef meshes[] = {box, sphere};
  const MaterialRef materials[] = {red, blue};
  for (int i = 0; i < 12; ++i)
    add("R" + std::to_string(i), meshes[i % 2], materials[(i / 2) % 2], {0, 0, static_cast<float>(i)});

  const RenderFrame& f = present();
  ASSERT_EQ(f.batches.size(), 4u);
  EXPECT_EQ(f.firstTransparentBatch, 4u);
  EXPECT_EQ(f.stats.batchCount, 4);
  EXPECT_EQ(f.stats.instanceCount, 12);
  EXPECT_EQ(f.instanceTransforms.size(), 12u);
  EXPECT_EQ(f.instanceColors.size(), 12u);
  EXPECT_EQ(f.stats.triangleCount, 6 * 12 + 6 * sphere->triangleCount());

  // Batches are contiguous runs of the instance arrays, sorted by mesh id, then material id.
  std::uint32_t next = 0;
  for (std::size_t i = 0; i < f.batches.size(); ++i) {
    EXPECT_EQ(f.batches[i].firstInstance, next);
    EXPECT_EQ(f.batches[i].instanceCount, 3u);
    next += f.batches[i].instanceCount;
    if (i > 0) {
      const DrawBatch &a = f.batches[i - 1], &b = f.batches[i];
      EXPECT_TRUE(a.mesh->id < b.mesh->id || (a.mesh == b.mesh && a.material->id() < b.material->id()));
    }
  }

  // Each renderer is in the batch of its own pair, with its own placement and colour.
  auto drawn = drawnZ(f);
  EXPECT_EQ(drawn[std::make_pair(box.get(), red.get())], (std::set<float>{0, 4, 8}));
  EXPECT_EQ(drawn[std::make_pair(sphere.get(), red.get())], (std::set<float>{1, 5, 9}));
  EXPECT_EQ(drawn[std::make_pair(box.get(), blue.get())], (std::set<float>{2, 6, 10}));
  EXPECT_EQ(drawn[std::make_pair(sphere.get(), blue.get())], (std::set<float>{3, 7, 11}));
  for (const DrawBatch& b : f.batches)
    for (std::uint32_t i = 0; i < b.instanceCount; ++i) EXPECT_EQ(f.instanceColors[b.firstInstance + i], b.material->color);
}

TEST_F(BatchBuilderTest, InstanceTransformsCarryWorldPlacementAndScale) {
  Object& track = world().create("Track");
  track.setPosition({0, 0, 100});
  track.setLocalScale({2, 2, 2});
  MeshRenderer& block = add("Block", box, red, {}, &track);
  block.object().setLocalPosition({1, 0, 0});
  block.object().setLocalEulerAngles({0, 90, 0});

  const RenderFrame& f = present();
  ASSERT_EQ(f.instanceTransforms.size(), 1u);
  const Mat4& m = f.instanceTransforms[0];
  const Vec3 corner = m.transformPoint({0.5f, 0.5f, 0.5f});  // a corner of the unit box
  const Vec3 expected = block.object().transformPoint({0.5f, 0.5f, 0.5f});
  EXPECT_NEAR(corner.x, expected.x, 1e-4f);
  EXPECT_NEAR(corner.y, expected.y, 1e-4f);
  EXPECT_NEAR(corner.z, expected.z, 1e-4f);
  EXPECT_NEAR(translationOf(m).x, 2, 1e-5f);
  EXPECT_NEAR(translationOf(m).z, 100, 1e-5f);
}

TEST_F(BatchBuilderTest, SkipsSwitchedOffRenderersAndHiddenOrDestroyedObjects) {
  MeshRenderer& gem = add("Gem", sphere, red, {0, 0, 1});
  Object& group = world().create("Group");
  add("Member", box, red, {0, 0, 2}, &group);
  MeshRenderer& wall = add("Wall", box, blue, {0, 0, 3});
  add("NoMaterial", box, nullptr, {0, 0, 4});
  add("NoMesh", nullptr, red, {0, 0, 5});
  EXPECT_EQ(drawnZ(present()).size(), 3u);

  gem.setEnabled(false);           // a collected gem
  group.setActive(false);          // a hidden parent hides its children
  world().destroy(wall.object());  // gone at the end of this frame
  const RenderFrame& f = present();
  EXPECT_EQ(f.batches.size(), 0u);
  EXPECT_EQ(f.stats.instanceCount, 0);
  EXPECT_EQ(render().drawnRendererCount(), 2);  // the two that cannot draw stay listed

  gem.setEnabled(true);
  group.setActive(true);
  auto drawn = drawnZ(present());
  EXPECT_EQ(drawn[std::make_pair(sphere.get(), red.get())], (std::set<float>{1}));
  EXPECT_EQ(drawn[std::make_pair(box.get(), red.get())], (std::set<float>{2}));
  EXPECT_EQ(drawn.size(), 2u);
}

TEST_F(BatchBuilderTest, TransparentDrawsComeAfterOpaqueOnesFarthestFirst) {
  std::string error;
  MaterialRef glass = render().materials().create("Glass", {1, 1, 1, 0.5f}, &error);
  ASSERT_TRUE(glass) << error;
  glass->transparent = true;
  add("Near", box, glass, {0, 0, 5});
  add("Far", box, glass, {0, 0, 40});
  add("Middle", sphere, glass, {0, 0, 20});
  add("Solid", box, red, {0, 0, 30});

  const RenderFrame& f = present();  // no camera: the default one at the origin looks along +z
  ASSERT_EQ(f.firstTransparentBatch, 1u);
  ASSERT_EQ(f.batches.size(), 4u);
  EXPECT_EQ(f.batches[0].material, red.get());
  float previous = 1e9f;
  for (std::size_t i = f.firstTransparentBatch; i < f.batches.size(); ++i) {
    const float z = translationOf(f.instanceTransforms[f.batches[i].firstInstance]).z;
    EXPECT_LT(z, previous);
    previous = z;
  }

  // Equal neighbours after sorting merge into one batch.
  add("Farther", box, glass, {0, 0, 45});
  EXPECT_EQ(present().batches.size(), 4u);
}

// Batches and instance data are kept from frame to frame and rewritten only where something
// changed. After each change below, the frame must hold exactly what a frame built from
// nothing would: every drawn renderer in view once, in the batch of its mesh and look, with
// its object's world matrix and its material's colour. The camera stands far back, so a
// renderer is out of view only when it was sent far aside or the camera turned away.
class KeptBatchesTest : public BatchBuilderTest {
 protected:
  void SetUp() override {
    BatchBuilderTest::SetUp();
    viewer = &world().create("Main Camera");
    viewer->setPosition({0, 5, -80});
    viewer->add<Camera>();
  }

  bool inView(const MeshRenderer& r) const {
    return !turnedAway && std::abs(r.object().position().x) < farAside / 2;
  }

  struct Drawn {
    const Mesh* mesh;
    const Material* look;
    std::array<float, 16> matrix;
    std::array<float, 4> color;
    auto operator<=>(const Drawn&) const = default;
  };

  static Drawn drawnOf(const Mesh* mesh, const Material* look, const Mat4& m, Color c) {
    Drawn d{mesh, look, {}, {c.r, c.g, c.b, c.a}};
    std::copy(std::begin(m.m), std::end(m.m), d.matrix.begin());
    return d;
  }

  std::vector<Drawn> expected() const {
    std::vector<Drawn> out;
    for (MeshRenderer* r : all) {
      if (!r || !r->isActiveAndEnabled() || !r->mesh() || !r->material() || !inView(*r)) continue;
      const Object& o = r->object();
      out.push_back(drawnOf(r->mesh().get(), &r->material()->batchMaterial(),
                            Mat4::trs(o.position(), o.rotation(), o.lossyScale()), r->material()->color));
    }
    std::sort(out.begin(), out.end());
    return out;
  }

  static std::vector<Drawn> actual(const RenderFrame& f) {
    std::vector<Drawn> out;
    for (std::size_t b = 0; b < f.batches.size(); ++b) {
      const DrawBatch& batch = f.batches[b];
      EXPECT_EQ(batch.material->transparent, b >= f.firstTransparentBatch) << "batch " << b;
      for (std::uint32_t i = 0; i < batch.instanceCount; ++i)
        out.push_back(drawnOf(batch.mesh, batch.material, f.instanceTransforms[batch.firstInstance + i],
                              f.instanceColors[batch.firstInstance + i]));
    }
    EXPECT_EQ(out.size(), f.instanceTransforms.size());
    std::sort(out.begin(), out.end());
    return out;
  }

  static constexpr float farAside = 500;  // metres: well outside the view at any of its depths
  std::vector<MeshRenderer*> all;
  Object* viewer = nullptr;
  bool turnedAway = false;
};

TEST_F(KeptBatchesTest, EveryChangeBetweenFramesReachesTheNextFrame) {
  std::string error;
  MaterialRef glass = render().materials().create("Glass", {1, 1, 1, 0.5f}, &error);
  ASSERT_TRUE(glass) << error;
  glass->transparent = true;
  Object& track = world().create("Track");
  // Four groups; the first (box, red) is the one whose size changes move the others' runs.
  const MeshRef meshes[] = {box, sphere};
  const MaterialRef materials[] = {red, blue};
  for (int i = 0; i < 16; ++i)
    all.push_back(&add("R" + std::to_string(i), meshes[i % 2], materials[(i / 2) % 2],
                       {static_cast<float>(i % 3), 0, static_cast<float>(i)}, i % 4 == 0 ? &track : nullptr));
  all.push_back(&add("Pane", box, glass, {0, 0, 20}));
  MeshRenderer& first = *all[0];   // box, red, under the track
  MeshRenderer& loose = *all[5];   // sphere, red, a root
  MeshRenderer& last = *all[15];   // sphere, blue
  MeshRenderer& middle = *all[3];  // sphere, blue, a root
  MeshRenderer& pane = *all[16];
  const auto sendAside = [](MeshRenderer& r) {
    Vec3 p = r.object().localPosition();
    r.object().setLocalPosition({p.x + farAside, p.y, p.z});
  };
  const auto bringBack = [](MeshRenderer& r) {
    Vec3 p = r.object().localPosition();
    r.object().setLocalPosition({p.x - farAside, p.y, p.z});
  };

  const struct {
    const char* change;
    std::function<void()> apply;
  } steps[] = {
      {"nothing", [] {}},
      {"a root object moves alone", [&] { loose.object().setPosition({5, 1, 2}); }},
      {"an object turns and grows", [&] {
         loose.object().setEulerAngles({0, 45, 0});
         loose.object().setLocalScale({1, 2, 1});
       }},
      {"a parent moves its children", [&] { track.setPosition({0, 0, -30}); }},
      {"a renderer of the first group is switched off", [&] { first.setEnabled(false); }},
      {"it is switched on again and moved", [&] {
         first.setEnabled(true);
         first.object().setLocalPosition({9, 9, 9});
       }},
      {"a renderer takes another mesh", [&] { last.setMesh(box); }},
      {"a renderer takes another shared material", [&] { last.setSharedMaterial(red); }},
      {"a renderer's own copy is recoloured", [&] { loose.ownMaterial()->color = {0, 1, 0, 1}; }},
      {"a shared material turns transparent", [&] { blue->transparent = true; }},
      {"it turns opaque again", [&] { blue->transparent = false; }},
      {"the transparent pane turns opaque", [&] { glass->transparent = false; }},
      {"an object is destroyed", [&] {
         world().destroy(all[2]->object());
         all[2] = nullptr;
       }},
      {"a hidden parent hides its children", [&] { track.setActive(false); }},
      {"shown again", [&] { track.setActive(true); }},
      // Out of view: runs shrink at the front of the first group and inside others.
      {"renderers leave the view", [&] {
         sendAside(first);
         sendAside(middle);
         sendAside(pane);
       }},
      {"the camera turns away", [&] {
         viewer->setEulerAngles({0, 180, 0});
         turnedAway = true;
       }},
      {"and back", [&] {
         viewer->setEulerAngles({0, 0, 0});
         turnedAway = false;
       }},
      {"a material turns transparent while one of its renderers is out of view", [&] { blue->transparent = true; }},
      {"the renderers come back", [&] {
         bringBack(first);
         bringBack(middle);
         bringBack(pane);
       }},
      {"the material turns opaque again", [&] { blue->transparent = false; }},
      {"a renderer out of view takes another material, then comes back", [&] {
         sendAside(middle);
         present();
         middle.setSharedMaterial(red);
         present();
         bringBack(middle);
       }},
  };
  for (const auto& step : steps) {
    step.apply();
    // Twice: the change itself, then a frame in which nothing changed.
    for (int frame = 0; frame < 2; ++frame) {
      const RenderFrame& f = present();
      EXPECT_EQ(actual(f), expected()) << step.change << ", frame " << frame;
    }
  }
}

// What the backend sees: the three calls once per frame, in order, with the frame's numbers.
class RecordingBackend final : public RenderBackend {
 public:
  void beginFrame(const RenderFrame& f) override { calls.push_back("begin " + std::to_string(f.frameNumber)); }
  void drawBatches(const RenderFrame& f) override { calls.push_back("draw " + std::to_string(f.stats.batchCount)); }
  void endFrame(const RenderFrame& f) override { calls.push_back("end " + std::to_string(f.frameNumber)); }
  std::vector<std::string> calls;
};

TEST_F(BatchBuilderTest, TheBackendReceivesEachFrameInOrder) {
  add("Block", box, red, {0, 0, 5});
  frames(1);
  EXPECT_EQ(render().lastFrame().frameNumber, 1u);

  RecordingBackend backend;
  render().setBackend(&backend);
  frames(2);
  render().setBackend(nullptr);
  frames(1);
  EXPECT_EQ(backend.calls, (std::vector<std::string>{"begin 2", "draw 1", "end 2", "begin 3", "draw 1", "end 3"}));
  EXPECT_EQ(render().lastFrame().frameNumber, 4u);
}

TEST_F(BatchBuilderTest, TheNullBackendCountsWhatItWasGiven) {
  add("A", box, red, {0, 0, 5});
  add("B", box, red, {0, 0, 6});
  frames(3);
  auto* null = dynamic_cast<NullRenderBackend*>(&render().backend());
  ASSERT_NE(null, nullptr);
  EXPECT_EQ(null->frameCount(), 3u);
  EXPECT_EQ(null->lastStats().instanceCount, 2);
  EXPECT_EQ(null->lastStats().batchCount, 1);
}

}  // namespace
}  // namespace sr::test
