// Drawing only what the camera can see: a renderer whose mesh, as placed, lies wholly outside
// the main camera's view is left out of the frame, and nothing that pokes into the view is.
// The view's planes here are worked out from the camera's field of view, the screen's aspect
// and its near and far distances, apart from the engine's own matrices.
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/view_volume.h"

#include "tests/support/engine_fixture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace sr::test {
namespace {

constexpr float Width = 540, Height = 960;
constexpr float FieldOfView = 50, Near = 0.5f, Far = 80;

class ViewCullTest : public EngineTest {
 protected:
  void SetUp() override {
    engine->screen().setSize(Width, Height);
    std::string error;
    box = render().meshes().get("box", &error);
    sphere = render().meshes().get("sphere", &error);
    red = render().materials().create("Red", {1, 0, 0, 1}, &error);
    blue = render().materials().create("Blue", {0, 0, 1, 1}, &error);
    glass = render().materials().create("Glass", {1, 1, 1, 0.5f}, &error);
    ASSERT_TRUE(box && sphere && red && blue && glass) << error;
    glass->transparent = true;
    // Turned and lifted, so that no plane of the view lines up with the world's axes.
    Object& o = world().create("Main Camera");
    o.setTag("MainCamera");
    o.setPosition({3, 2, -5});
    o.setEulerAngles({10, 35, 0});
    camera = &o.add<Camera>();
    camera->fieldOfViewDegrees = FieldOfView;
    camera->nearDistance = Near;
    camera->farDistance = Far;
  }

  RenderSystem& render() { return engine->render(); }
  const RenderStats& present() {
    frames(1);
    return render().lastStats();
  }

  MeshRenderer& add(const std::string& name, MeshRef mesh, MaterialRef material, Vec3 position, Object* parent = nullptr) {
    Object& o = world().create(name, parent);
    o.setPosition(position);
    MeshRenderer& r = o.add<MeshRenderer>();
    r.setMesh(std::move(mesh));
    r.setSharedMaterial(std::move(material));
    return r;
  }

  // The camera's axes and the tangents of half its view, up and across.
  Vec3 eye() const { return camera->object().position(); }
  Vec3 forward() const { return camera->object().forward(); }
  Vec3 right() const { return camera->object().right(); }
  Vec3 up() const { return camera->object().up(); }
  static float tanUp() { return std::tan(FieldOfView * 0.5f * DegToRad); }
  static float tanAcross() { return tanUp() * Width / Height; }

  // Whether `p` is inside the view, by where it lands on the screen.
  bool seen(Vec3 p) const {
    const Vec3 s = camera->worldToScreen(p);
    return s.x > 0 && s.x < Width && s.y > 0 && s.y < Height && s.z > Near && s.z < Far;
  }

  MeshRef box, sphere;
  MaterialRef red, blue, glass;
  Camera* camera = nullptr;
};

// Each plane of the view by a point on it and its normal pointing into the view.
struct ViewPlane {
  const char* name;
  Vec3 point;
  Vec3 inward;
};

TEST_F(ViewCullTest, ARendererJustInsideEachPlaneIsDrawnAndJustOutsideIsLeftOut) {
  const float depth = 10;  // where the four edges are probed
  const Vec3 ahead = eye() + forward() * depth;
  const ViewPlane planes[] = {
      {"left", ahead - right() * (depth * tanAcross()), (right() + forward() * tanAcross()).normalized()},
      {"right", ahead + right() * (depth * tanAcross()), (forward() * tanAcross() - right()).normalized()},
      {"bottom", ahead - up() * (depth * tanUp()), (up() + forward() * tanUp()).normalized()},
      {"top", ahead + up() * (depth * tanUp()), (forward() * tanUp() - up()).normalized()},
      {"near", eye() + forward() * Near, forward()},
      {"far", eye() + forward() * Far, -forward()},
  };
  // A small box square to the world: its world box is itself, so how far it reaches
  // towards a plane is exact.
  const Vec3 half{0.1f, 0.1f, 0.1f};
  MeshRenderer& probe = add("Probe", box, red, {});
  probe.object().setLocalScale(half * 2);
  const float margin = 0.05f;  // metres into or out of the view
  for (const ViewPlane& plane : planes)
    for (bool inside : {true, false}) {
      SCOPED_TRACE(std::string(plane.name) + (inside ? ": just inside" : ": just outside"));
      const float reach = std::abs(plane.inward.x) * half.x + std::abs(plane.inward.y) * half.y +
                          std::abs(plane.inward.z) * half.z;
      probe.object().setPosition(plane.point + plane.inward * (inside ? margin - reach : -margin - reach));
      const RenderStats& stats = present();
      EXPECT_EQ(stats.instanceCount, inside ? 1 : 0);
      EXPECT_EQ(stats.culledInstanceCount, inside ? 0 : 1);
      EXPECT_EQ(stats.triangleCount, inside ? box->triangleCount() : 0);
    }
}

TEST_F(ViewCullTest, ATurnedAndStretchedRendererWhoseEndPokesInIsDrawn) {
  // A beam 8 m long whose centre is 2 m outside the right edge: only turned and stretched
  // does it reach in (its end 0.4 m inside). A unit box turned any way reaches 1.5 m at most.
  const float depth = 10;
  const Vec3 inward = (forward() * tanAcross() - right()).normalized();
  const Vec3 onEdge = eye() + forward() * depth + right() * (depth * tanAcross());
  const Vec3 centre = onEdge - inward * 2.0f;
  const Vec3 pokingAxis = (inward * 0.6f + up() * 0.8f).normalized();
  ASSERT_TRUE(seen(centre + pokingAxis * 4)) << "the beam's end must be in view for this test";
  ASSERT_FALSE(seen(centre));

  MeshRenderer& beam = add("Beam", box, red, centre);
  const struct {
    const char* name;
    Vec3 axis;   // where the beam's length points
    Vec3 scale;
    bool drawn;
  } cases[] = {
      {"turned to poke in", pokingAxis, {0.2f, 0.2f, 8}, true},
      {"mirrored along its length", pokingAxis, {0.2f, 0.2f, -8}, true},
      {"upright", up(), {0.2f, 0.2f, 8}, false},
      {"turned but not stretched", pokingAxis, {1, 1, 1}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    beam.object().setRotation(Quat::lookRotation(c.axis, forward()));
    beam.object().setLocalScale(c.scale);
    const RenderStats& stats = present();
    EXPECT_EQ(stats.instanceCount, c.drawn ? 1 : 0);
    EXPECT_EQ(stats.culledInstanceCount, c.drawn ? 0 : 1);
  }
}

TEST_F(ViewCullTest, WhatIsBehindTheCameraIsLeftOut) {
  const struct {
    const char* name;
    Vec3 position;
    bool drawn;
  } cases[] = {
      {"ahead", eye() + forward() * 5, true},
      {"behind", eye() - forward() * 5, false},
      // A projection mirrors what is behind into the middle of the screen.
      {"behind and aside", eye() - forward() * 5 + right() * 1 + up() * 0.5f, false},
  };
  MeshRenderer& probe = add("Probe", box, red, {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    probe.object().setPosition(c.position);
    EXPECT_EQ(present().instanceCount, c.drawn ? 1 : 0);
  }
}

TEST_F(ViewCullTest, ARendererIsJudgedWhereItIsNow) {
  Object& track = world().create("Track");
  MeshRenderer& block = add("Block", box, red, eye() + forward() * 10 + right() * 30, &track);
  EXPECT_EQ(present().instanceCount, 0) << "far to the side";

  block.object().setPosition(eye() + forward() * 10);
  ASSERT_EQ(present().instanceCount, 1) << "moved into view";
  const Mat4& m = render().lastFrame().instanceTransforms[0];
  EXPECT_EQ((Vec3{m.m[12], m.m[13], m.m[14]}), block.object().position());

  track.setPosition(forward() * -20);  // its parent takes it behind the camera
  EXPECT_EQ(present().instanceCount, 0) << "moved out with its parent";

  camera->object().setPosition(eye() + forward() * -20);  // the camera follows
  EXPECT_EQ(present().instanceCount, 1) << "in view of the moved camera";
  camera->farDistance = 5;
  EXPECT_EQ(present().instanceCount, 0) << "beyond a nearer far plane";
}

TEST_F(ViewCullTest, OverFramesTheDrawnSetIsWhatTestingEveryRendererSays) {
  // Renderers cross the view's edges frame after frame: with a track that moves back and
  // forth, alone from side to side, turning and stretching, and standing while the camera
  // now turns, now steps back, now stands still. Eleven boxes make a group that does not
  // fill its last four; a ball has a colour of its own; a pane is transparent.
  // The middle four boxes stand, so that only the view moves them across its edges. A box
  // whose mesh lies 3 m off its origin goes sideways and turns.
  Object& track = world().create("Track");
  std::vector<MeshRenderer*> renderers;
  for (int i = 0; i < 11; ++i) {
    const Vec3 at = eye() + forward() * (4.0f + 7.0f * static_cast<float>(i)) + right() * (i % 2 ? 7.0f : -3.0f);
    renderers.push_back(&add("Box", box, red, at, i >= 4 && i < 8 ? nullptr : &track));
  }
  Mesh offCentre = *box;
  for (Vertex& v : offCentre.vertices) v.position = v.position + Vec3{0, 0, 3};
  std::string error;
  const MeshRef offBox = render().meshes().add("Off-centre box", offCentre, &error);
  ASSERT_TRUE(offBox) << error;
  for (int i = 0; i < 4; ++i)
    renderers.push_back(&add("Ball", sphere, red, eye() + forward() * (9.0f + 11.0f * static_cast<float>(i)), &track));
  renderers.back()->ownMaterial()->color = {0, 1, 0, 1};
  MeshRenderer& sideways = add("Sideways", offBox, blue, {});
  MeshRenderer& beam = add("Beam", offBox, red, {});
  MeshRenderer& pane = add("Pane", box, glass, {});
  renderers.insert(renderers.end(), {&sideways, &beam, &pane});
  const Vec3 cameraStart = eye();
  const Vec3 edge = eye() + forward() * 20 + right() * (20 * tanAcross());  // on the right edge

  std::map<const MeshRenderer*, std::pair<int, int>> seenAndMissed;
  for (int frame = 0; frame < 90; ++frame) {
    SCOPED_TRACE("frame " + std::to_string(frame));
    const float f = static_cast<float>(frame);
    track.setPosition(forward() * (30 * std::sin(f * 0.11f)) + right() * (frame % 30 < 10 ? 0.0f : 4.0f));
    sideways.object().setPosition(eye() + forward() * 15 + right() * (14 * std::sin(f * 0.37f)));
    beam.object().setPosition(edge + right() * 3.0f);
    beam.object().setEulerAngles({0, 35 + static_cast<float>((frame * 23) % 360), 0});
    beam.object().setLocalScale({0.2f, 0.2f, frame % 7 < 3 ? 1.0f : 10.0f});
    pane.object().setPosition(edge + right() * (2 * std::sin(f * 0.5f)) + forward() * (frame % 11 < 5 ? 0.0f : 60.0f));
    if (frame >= 20 && frame < 35) camera->object().setEulerAngles({10, 35 + 4 * (f - 19), 0});
    if (frame >= 50 && frame < 56) camera->object().setPosition(cameraStart - forward() * (f - 49));

    const RenderStats& stats = present();
    const RenderFrame& drawnFrame = render().lastFrame();
    const ViewVolume volume = ViewVolume::of(drawnFrame.view);
    // Every instance the frame holds, by mesh, material and matrix.
    std::vector<std::tuple<const Mesh*, const Material*, Mat4, Color>> instances;
    for (const DrawBatch& b : drawnFrame.batches)
      for (std::uint32_t k = 0; k < b.instanceCount; ++k)
        instances.emplace_back(b.mesh, b.material, drawnFrame.instanceTransforms[b.firstInstance + k],
                               drawnFrame.instanceColors[b.firstInstance + k]);
    int expected = 0;
    for (const MeshRenderer* r : renderers) {
      const Object& o = r->object();
      const Mat4 placement = Mat4::trs(o.position(), o.rotation(), o.lossyScale());
      const bool shows = volume.mayShow(placeBox(placement, r->mesh()->boundsMin, r->mesh()->boundsMax));
      (shows ? seenAndMissed[r].first : seenAndMissed[r].second)++;
      const Material& material = *r->materials()[0];
      const auto drawn = std::find_if(instances.begin(), instances.end(), [&](const auto& in) {
        return std::get<0>(in) == r->mesh().get() && std::get<1>(in) == &material.batchMaterial() &&
               std::get<2>(in) == placement && std::get<3>(in) == material.color;
      });
      EXPECT_EQ(drawn != instances.end(), shows) << o.name() << (shows ? " in view but not drawn as placed" : " drawn out of view");
      expected += shows ? 1 : 0;
    }
    EXPECT_EQ(instances.size(), static_cast<std::size_t>(expected));
    EXPECT_EQ(stats.culledInstanceCount, static_cast<int>(renderers.size()) - expected);
  }
  // The run is only a check if each renderer that moves across an edge was both in and out.
  for (const MeshRenderer* r : {renderers[0], renderers[1], renderers[4], renderers[5], renderers[12], &sideways, &beam, &pane}) {
    EXPECT_GT(seenAndMissed[r].first, 0) << r->object().name() << " never in view";
    EXPECT_GT(seenAndMissed[r].second, 0) << r->object().name() << " never out of view";
  }
}

// What the backend receives in one frame.
class CountingBackend final : public RenderBackend {
 public:
  void beginFrame(const RenderFrame&) override {}
  void drawBatches(const RenderFrame& f) override {
    batches = f.batches.size();
    opaqueBatches = f.firstTransparentBatch;
    instances = 0;
    for (const DrawBatch& b : f.batches) instances += b.instanceCount;
    transforms = f.instanceTransforms.size();
    colors = f.instanceColors.size();
    culled = f.stats.culledInstanceCount;
  }
  void endFrame(const RenderFrame&) override {}
  std::size_t batches = 0, opaqueBatches = 0, instances = 0, transforms = 0, colors = 0;
  int culled = 0;
};

TEST_F(ViewCullTest, TheBackendReceivesOnlyTheInstancesInView) {
  const Vec3 ahead = eye() + forward() * 12, aside = right() * 40;
  for (int i = 0; i < 7; ++i) add("Box", box, red, ahead + up() * (0.2f * i) + (i % 2 ? aside : Vec3{}));  // 4 in, 3 out
  for (int i = 0; i < 3; ++i) add("Ball", sphere, blue, ahead - up() * (0.3f * i) + (i == 1 ? aside : Vec3{}));  // 2 in, 1 out
  add("Pane", box, glass, ahead + right());
  add("Pane aside", box, glass, ahead + aside);
  add("Always", box, red, eye() - forward() * 5).setAlwaysDrawn(true);  // behind, drawn anyway

  CountingBackend backend;
  render().setBackend(&backend);
  for (int frame = 0; frame < 2; ++frame) {  // the first frame, then a kept one
    SCOPED_TRACE(frame);
    frames(1);
    EXPECT_EQ(backend.batches, 3u);
    EXPECT_EQ(backend.opaqueBatches, 2u);
    EXPECT_EQ(backend.instances, 8u) << "4 boxes, the one always drawn, 2 balls, 1 pane";
    EXPECT_EQ(backend.transforms, 8u);
    EXPECT_EQ(backend.colors, 8u);
    EXPECT_EQ(backend.culled, 5);
  }
  render().setBackend(nullptr);
}

TEST_F(ViewCullTest, ARendererAlwaysDrawnIsDrawnOutOfView) {
  // A scene replaces the fixture's objects: it brings the same camera.
  assets.write("scenes/level.json", R"({"objects": [
      {"name": "Main Camera", "tag": "MainCamera", "position": [3, 2, -5], "rotation": [10, 35, 0], "components": [
        {"type": "Camera", "fieldOfViewDegrees": 50, "nearDistance": 0.5, "farDistance": 80}]},
      {"name": "Behind", "position": [3, 2, -30], "components": [
        {"type": "MeshRenderer", "mesh": "box", "material": "materials/plain.json", "alwaysDrawn": true}]}]})");
  assets.write("materials/plain.json", R"({"color": "#808080"})");
  writeBuildList({"scenes/level.json"});
  ASSERT_TRUE(engine->scenes().load(0));
  frames(1);
  camera = find("Main Camera")->get<Camera>();
  ASSERT_NE(camera, nullptr);
  MeshRenderer* behind = find("Behind")->get<MeshRenderer>();
  ASSERT_NE(behind, nullptr);
  ASSERT_FALSE(seen(behind->object().position()));
  EXPECT_EQ(render().lastStats().instanceCount, 1);

  behind->setAlwaysDrawn(false);
  EXPECT_EQ(present().instanceCount, 0);
  behind->setAlwaysDrawn(true);
  EXPECT_EQ(present().instanceCount, 1);
}

RenderView perspectiveView() {
  RenderView v;
  v.view = viewMatrix(v.camera);  // at the origin, looking along +z
  v.projection = perspective(60, 1, 1, 100);
  return v;
}

TEST(ViewVolumeTest, AViewThatIsNotAPlainPerspectiveOneHoldsEverything) {
  const WorldBox behind{{0, 0, -50}, {1, 1, 1}};
  ASSERT_FALSE(ViewVolume::of(perspectiveView()).mayShow(behind));

  Mat4 orthographic;
  orthographic.m[0] = orthographic.m[5] = 0.1f;
  orthographic.m[10] = -0.02f;
  orthographic.m[14] = -1;
  Mat4 offCentre = perspectiveView().projection;
  offCentre.m[8] = 0.2f;
  Mat4 broken = perspectiveView().projection;
  broken.m[0] = std::numeric_limits<float>::quiet_NaN();
  Mat4 farBeforeNear = perspective(60, 1, 100, 1);
  const struct {
    const char* name;
    Mat4 projection;
  } cases[] = {{"orthographic", orthographic}, {"off-centre", offCentre}, {"not finite", broken},
               {"far before near", farBeforeNear}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RenderView v = perspectiveView();
    v.projection = c.projection;
    const ViewVolume volume = ViewVolume::of(v);
    EXPECT_TRUE(volume.holdsEverything());
    EXPECT_TRUE(volume.mayShow(behind));
  }
}

TEST(ViewVolumeTest, ABoxHoldsTheMeshAsPlacedAndABrokenOneIsKept) {
  const Vec3 lo{-0.5f, -1, 0}, hi{0.5f, 2, 3};
  const Mat4 placements[] = {
      Mat4::trs({1, 2, 3}, Quat::identity(), {1, 1, 1}),
      Mat4::trs({-4, 0, 9}, Quat::fromEuler(30, 45, 60), {2, 0.5f, 3}),
      Mat4::trs({0, 0, 0}, Quat::fromEuler(0, 90, 0), {-1, 1, -2}),
  };
  for (const Mat4& m : placements) {
    const WorldBox b = placeBox(m, lo, hi);
    Vec3 reached{};  // the farthest any corner goes from the centre, per axis
    for (int corner = 0; corner < 8; ++corner) {
      const Vec3 local{corner & 1 ? hi.x : lo.x, corner & 2 ? hi.y : lo.y, corner & 4 ? hi.z : lo.z};
      const Vec3 d = m.transformPoint(local) - b.centre;
      reached = {std::max(reached.x, std::abs(d.x)), std::max(reached.y, std::abs(d.y)), std::max(reached.z, std::abs(d.z))};
    }
    // Every corner within the box, and the box no larger than the corners need.
    EXPECT_NEAR(reached.x, b.halfSize.x, 1e-4f);
    EXPECT_NEAR(reached.y, b.halfSize.y, 1e-4f);
    EXPECT_NEAR(reached.z, b.halfSize.z, 1e-4f);
  }

  const ViewVolume volume = ViewVolume::of(perspectiveView());
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_TRUE(volume.mayShow(unboundedBox()));
  EXPECT_TRUE(volume.mayShow(placeBox(Mat4::trs({nan, 0, -50}, Quat::identity(), {1, 1, 1}), lo, hi)));
}

}  // namespace
}  // namespace sr::test
