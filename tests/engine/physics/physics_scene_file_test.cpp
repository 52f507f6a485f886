// Physics components in scene files: every field as authors write it, layers by name or
// number, and each kind of bad value refused with the file, position, object and field.
#include "engine/navigation/navigation_agent.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_body.h"
#include "engine/physics/sphere_collider.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

// A game component that keeps a layer mask, as the attack manager keeps the layers its
// sweep hits.
class LayerUser : public Component {
 public:
  static constexpr const char* TypeName = "LayerUser";
  // The string given here is the key scene files must use, and refusals of a bad mask print it
  // after the type name, as "LayerUser.hitLayers".
  static void reflect(TypeBuilder<LayerUser>& t) { t.field("hitLayers", &LayerUser::hitLayers); }
  LayerMask hitLayers = LayerMask::none();
};

// Registers the test component and the layer names before a scene is loaded, since the scenes
// refer to both by name. The refusal cases below inherit the same setup.
class PhysicsSceneFile : public EngineTest {
 protected:
  void SetUp() override {
    engine->registry().add<LayerUser>();
    LayerNames& names = engine->physics().layerNames();
    // These indices are what the expectations count on: "Gate" must read back as 9 and "Enemy" as
    // bit 10 of a mask. The names also appear in the unknown-layer message, so adding or renaming
    // one changes what the UnknownLayerName case must expect.
    names.setName(8, "Runner");
    names.setName(9, "Gate");
    names.setName(10, "Enemy");
    // Position in this list is the number passed to load: 0 is the good scene, 1 the bad one. The
    // tests write the files themselves before loading them.
    writeBuildList({"scenes/good.json", "scenes/bad.json"});
  }
};

TEST_F(PhysicsSceneFile, ReadsEveryFieldAndLayersByNameOrNumber) {
  assets.write("scenes/good.json", R"({"objects": [
    {"name": "Gate", "position": [0, 0, 10], "components": [
      {"type": "BoxCollider", "center": [0, 1, 0], "size": [20, 20, 1], "isTrigger": true, "layer": "Gate"}]},
    {"name": "Runner", "layer": 8, "components": [
      {"type": "CapsuleCollider", "radius": 0.4, "height": 1.8, "axis": "Z"},
      {"type": "PhysicsBody", "kinematic": true, "mass": 2, "gravityScale": 0.5, "velocity": [0, 0, 3],
       "linearDamping": 0.25},
      {"type": "NavigationAgent", "speed": 5, "stopped": true}]},
    {"name": "Gem", "components": [{"type": "SphereCollider", "radius": 0.3, "isTrigger": true, "layer": 12}]},
    {"name": "Icon", "components": [
      {"type": "CircleCollider2D", "radius": 40, "offset": [1, 2], "isTrigger": true},
      {"type": "BoxCollider2D", "size": [200, 100], "layer": "Gate"}]},
    {"name": "Attacker", "components": [{"type": "LayerUser", "hitLayers": ["Enemy", 3]}]},
    {"name": "Bits", "components": [{"type": "LayerUser", "hitLayers": 1536}]}
  ]})");
  // Stops the test on a failed load, because the lines below dereference what find and get return.
  // The last captured log line is printed as the reason.
  ASSERT_TRUE(engine->scenes().load(0)) << engine->log().captured().back();
  frames(1);

  const BoxCollider* gate = find("Gate")->get<BoxCollider>();
  EXPECT_EQ(gate->center, (Vec3{0, 1, 0}));
  EXPECT_EQ(gate->size, (Vec3{20, 20, 1}));
  EXPECT_TRUE(gate->isTrigger);
  EXPECT_EQ(gate->layerIndex(), 9);
  // The object stands at y 0, the centre lifts the box by 1 and half its height is 10, so the
  // bottom is 0 + 1 - 10 = -9. Ignoring the centre would give -10.
  EXPECT_EQ(gate->bounds().min.y, -9);  // placed by its object, centre included

  const CapsuleCollider* capsule = find("Runner")->get<CapsuleCollider>();
  EXPECT_EQ(capsule->radius, 0.4f);
  EXPECT_EQ(capsule->height, 1.8f);
  EXPECT_EQ(capsule->axis, CapsuleAxis::Z);
  EXPECT_FALSE(capsule->isTrigger);
  EXPECT_EQ(capsule->layer, Layer{});   // none named: the object's
  EXPECT_EQ(capsule->layerIndex(), 8);
  const PhysicsBody* body = find("Runner")->get<PhysicsBody>();
  EXPECT_TRUE(body->kinematic);
  EXPECT_EQ(body->mass, 2);
  EXPECT_EQ(body->gravityScale, 0.5f);
  EXPECT_EQ(body->velocity, (Vec3{0, 0, 3}));
  EXPECT_EQ(body->linearDamping, 0.25f);
  const NavigationAgent* agent = find("Runner")->get<NavigationAgent>();
  EXPECT_EQ(agent->speed, 5);
  EXPECT_TRUE(agent->isStopped());

  EXPECT_EQ(find("Gem")->get<SphereCollider>()->radius, 0.3f);
  EXPECT_EQ(find("Gem")->get<SphereCollider>()->layerIndex(), 12);
  const CircleCollider2D* circle = find("Icon")->get<CircleCollider2D>();
  EXPECT_EQ(circle->radius, 40);
  EXPECT_EQ(circle->offset, (Vec2{1, 2}));
  EXPECT_TRUE(circle->isTrigger);
  EXPECT_EQ(find("Icon")->get<BoxCollider2D>()->size, (Vec2{200, 100}));
  EXPECT_EQ(find("Icon")->get<BoxCollider2D>()->layerIndex(), 9);
  // One list may mix names and numbers: "Enemy" is layer 10, and 3 stands for itself.
  EXPECT_EQ(find("Attacker")->get<LayerUser>()->hitLayers, LayerMask::of(10).with(3));
  // A bare number for a mask is read as its bits, not as a layer index: 1536 = 512 + 1024, which
  // is bits 9 and 10.
  EXPECT_EQ(find("Bits")->get<LayerUser>()->hitLayers, LayerMask::of(9).with(10));

  // The three are the box on Gate, the capsule on Runner and the sphere on Gem. Icon's two 2D
  // colliders are counted apart, by triggers2D.
  EXPECT_EQ(engine->physics().colliderCount(), 3);
  EXPECT_EQ(engine->physics().bodyCount(), 1);
  EXPECT_EQ(engine->triggers2D().colliderCount(), 2);
}

// One refused component. The name becomes part of the test's name, so it must be unique and hold
// only characters GoogleTest accepts there.
struct BadValue {
  const char* name;
  const char* component;  // one component description, on the line after the object's
  // Each piece must occur somewhere in the single logged line; their order is not checked.
  std::vector<const char*> fragments;
};

class PhysicsFieldRefusal : public PhysicsSceneFile, public ::testing::WithParamInterface<BadValue> {};

TEST_P(PhysicsFieldRefusal, NamesFilePositionObjectAndField) {
  const BadValue& c = GetParam();
  // Keep has no components, so any collider counted at the end can only have come from the refused
  // file.
  assets.write("scenes/good.json", R"({"objects": [{"name": "Keep"}]})");
  ASSERT_TRUE(engine->scenes().load(0));
  frames(1);
  assets.write("scenes/bad.json", std::string("{\"objects\": [{\"name\": \"Door\", \"components\": [\n") +
                                      c.component + "]}]}");
  // Drops whatever the good load logged, so the count below covers the refused load alone.
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().load(1));
  frames(1);
  // A refusal is reported exactly once, and the check must stop the test here because the first
  // entry is read next.
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  EXPECT_NE(line.find("assets/scenes/bad.json:2:"), std::string::npos) << line;
  EXPECT_NE(line.find("object \"Door\""), std::string::npos) << line;
  for (const char* f : c.fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
  // A refused load leaves the scene that was running in place.
  EXPECT_NE(find("Keep"), nullptr);
  EXPECT_EQ(engine->physics().colliderCount(), 0);  // nothing of the refused file joined
}

// Each row spoils one value. Some put valid data before it, such as isTrigger ahead of the bad
// size or "Enemy" ahead of 99, so a good start must not let the rest through. Values are not
// converted either: 1 is no bool and true is no number.
const BadValue badValues[] = {
    {"SizeNotAVector", R"({"type": "BoxCollider", "isTrigger": true, "size": "big"})",
     {"BoxCollider.size", "expected [x, y, z]"}},
    {"UnknownLayerName", R"({"type": "BoxCollider", "layer": "Doors"})",
     {"BoxCollider.layer", "unknown layer \"Doors\"", "\"Default\", \"Runner\", \"Gate\", \"Enemy\""}},
    {"LayerOutOfRange", R"({"type": "SphereCollider", "layer": 40})",
     {"SphereCollider.layer", "layer number from 0 to 31, got 40"}},
    {"UnknownAxis", R"({"type": "CapsuleCollider", "axis": "W"})",
     {"CapsuleCollider.axis", "expected one of \"X\" \"Y\" \"Z\", got \"W\""}},
    {"TriggerFlagNotABool", R"({"type": "SphereCollider", "isTrigger": 1})",
     {"SphereCollider.isTrigger", "expected true or false"}},
    {"MassNotANumber", R"({"type": "PhysicsBody", "mass": "heavy"})", {"PhysicsBody.mass", "expected number"}},
    {"MaskWithUnknownLayer", R"({"type": "LayerUser", "hitLayers": ["Enemy", 99]})",
     {"LayerUser.hitLayers", "got 99"}},
    {"MaskNotAList", R"({"type": "LayerUser", "hitLayers": "Enemy"})",
     {"LayerUser.hitLayers", "expected a list of layers"}},
    {"OffsetWithOneNumber", R"({"type": "CircleCollider2D", "offset": [1]})",
     {"CircleCollider2D.offset", "expected [x, y]"}},
    {"SpeedNotANumber", R"({"type": "NavigationAgent", "speed": true})",
     {"NavigationAgent.speed", "expected number"}},
    {"UnknownColliderField", R"({"type": "BoxCollider", "extents": [1, 1, 1]})",
     {"BoxCollider", "unknown field \"extents\""}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// BadValue; without it a failing case would be printed as raw bytes.
void PrintTo(const BadValue& c, std::ostream* os) { *os << c.name; }
INSTANTIATE_TEST_SUITE_P(Cases, PhysicsFieldRefusal, ::testing::ValuesIn(badValues),
                         [](const ::testing::TestParamInfo<BadValue>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
