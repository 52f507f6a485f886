// Particle effects: playing and stopping emission, showing an object starting its effect,
// template copies that start by themselves and remove themselves when done, the particles
// handed to the renderer, and refusals of bad effect files.
#include "engine/particles/particle_emitter.h"
#include "tests/support/engine_fixture.h"

namespace sr::test {
namespace {

// A steady upward stream: ten a second, each living half a second, flying straight up at
// 2 m/s (no spread, no gravity), so a particle's height above the emitter is 2 m/s × age.
constexpr const char* FountainEffect = R"({
  "loop": true, "durationSeconds": 1, "ratePerSecond": 10, "maxParticles": 50,
  "lifetimeSeconds": 0.5, "speed": 2, "size": 0.1})";

// One burst of twelve in a cycle of 0.1 s; they fade and shrink over a life of 0.5 to 0.6 s.
constexpr const char* PuffEffect = R"({
  "durationSeconds": 0.1, "bursts": [{"timeSeconds": 0, "count": 12}],
  "lifetimeSeconds": [0.5, 0.6], "speed": [1, 2], "spreadDegrees": 180, "size": 0.2,
  "sizeOverLife": [[0, 1], [1, 0]], "colorOverLife": [[0, "#ff0000"], [1, "#ff000000"]], "additive": true})";

class ParticleTest : public EngineTest {
 protected:
  void SetUp() override {
    assets.write("effects/fountain.json", FountainEffect);
    assets.write("effects/puff.json", PuffEffect);
    assets.write("templates/puff.json", R"({"name": "Puff", "components": [
        {"type": "ParticleEmitter", "effect": "effects/puff.json"}]})");
    // A looping stream with a short puff under it: one effect of two emitters.
    assets.write("templates/stream.json", R"({"name": "Stream", "components": [
        {"type": "ParticleEmitter", "effect": "effects/fountain.json"}],
        "children": [{"name": "Spark", "components": [{"type": "ParticleEmitter", "effect": "effects/puff.json"}]}]})");
    assets.write("templates/keeper.json", R"({"name": "Keeper", "components": [
        {"type": "ParticleEmitter", "effect": "effects/puff.json", "removeWhenDone": "never"}]})");
    assets.write("templates/waiting.json", R"({"name": "Waiting", "components": [
        {"type": "ParticleEmitter", "effect": "effects/puff.json", "playOnShow": false}]})");
    assets.write("scenes/fx.json", R"({"objects": [
        {"name": "Fountain", "position": [0, 1, 0], "components": [
          {"type": "ParticleEmitter", "effect": "effects/fountain.json", "playOnShow": false}]},
        {"name": "Torch", "active": false, "position": [3, 0, 0], "components": [
          {"type": "ParticleEmitter", "effect": "effects/fountain.json"}]},
        {"template": "templates/puff.json", "name": "PlacedPuff"},
        {"name": "Holder", "components": [{"type": "Probe", "prefab": {"template": "templates/puff.json"},
          "targets": [{"template": "templates/stream.json"}, {"template": "templates/keeper.json"},
                      {"template": "templates/waiting.json"}]}]}]})");
    ASSERT_TRUE(engine->scenes().loadFile("scenes/fx.json")) << engine->log().captured().back();
    holder = probe("Holder");
  }

  ParticleEmitter* emitter(const std::string& path) { return find(path)->get<ParticleEmitter>(); }
  Object& copyOf(const ObjectHandle& prototype) { return engine->instantiate(*prototype.get(), Vec3{0, 0, 5}, Quat::identity()); }

  // Every particle of a straight-up stream stands at speed × age above the emitter.
  static void expectOnTheStream(const ParticleEmitter& e, Vec3 origin, float speed) {
    const ParticleBuffer& p = e.particles();
    for (int i = 0; i < p.count(); ++i) {
      EXPECT_NEAR(p.position(i).x, origin.x, 1e-5f);
      EXPECT_NEAR(p.position(i).y, origin.y + speed * p.age(i), 1e-4f) << "particle " << i;
      EXPECT_LT(p.age(i), p.lifetime(i));
    }
  }

  Probe* holder = nullptr;
};

TEST_F(ParticleTest, PlayEmitsUntilStoppedAndTheLivingFinishTheirLives) {
  ParticleEmitter* f = emitter("Fountain");
  frames(10);
  EXPECT_FALSE(f->isPlaying());  // playOnShow off: nothing until asked
  EXPECT_EQ(f->particleCount(), 0);

  f->play();
  runner->runSeconds(2.0);  // past the first cycle: the looping effect goes on
  EXPECT_TRUE(f->isEmitting());
  // Ten a second living half a second: five alive, give or take the one being born.
  EXPECT_NEAR(f->particleCount(), 5, 1);
  expectOnTheStream(*f, {0, 1, 0}, 2);

  f->stop();
  EXPECT_FALSE(f->isEmitting());
  EXPECT_TRUE(f->isPlaying());  // the living fly on
  const int alive = f->particleCount();
  frames(1);
  EXPECT_LE(f->particleCount(), alive);  // and no new ones are born
  runner->runSeconds(0.5);
  EXPECT_EQ(f->particleCount(), 0);
  frames(5);
  EXPECT_NE(find("Fountain"), nullptr);  // a scene object stays for the next play

  f->play();
  frames(12);  // 0.2 s: two born
  EXPECT_NEAR(f->particleCount(), 2, 1);
}

TEST_F(ParticleTest, LongFramesSpreadTheBirthsOverTheFrame) {
  runner = std::make_unique<HeadlessRunner>(*engine, 1.0f / 3.0f);
  ParticleEmitter* f = emitter("Fountain");
  f->play();
  frames(4);
  // Three or four born in each 1/3 s, at their own moments, not in a clump at the frame's end.
  EXPECT_NEAR(f->particleCount(), 5, 1);
  expectOnTheStream(*f, {0, 1, 0}, 2);
  float youngest = 1, oldest = 0;
  for (int i = 0; i < f->particles().count(); ++i) {
    youngest = std::min(youngest, f->particles().age(i));
    oldest = std::max(oldest, f->particles().age(i));
  }
  EXPECT_GT(oldest - youngest, 0.25f);
}

TEST_F(ParticleTest, ShowingTheObjectStartsItsEffectAndHidingEndsIt) {
  Object* torch = find("Torch");
  ParticleEmitter* t = emitter("Torch");
  frames(10);
  EXPECT_FALSE(t->isPlaying());
  torch->setActive(true);
  EXPECT_TRUE(t->isEmitting());
  frames(30);
  EXPECT_GT(t->particleCount(), 0);
  expectOnTheStream(*t, {3, 0, 0}, 2);
  torch->setActive(false);
  EXPECT_FALSE(t->isPlaying());  // hidden: emission over and the particles gone
  EXPECT_EQ(t->particleCount(), 0);
  torch->setActive(true);
  EXPECT_TRUE(t->isEmitting());
}

TEST_F(ParticleTest, ACopyOfAnEffectTemplateStartsByItselfAndRemovesItselfWhenDone) {
  ObjectHandle copy = copyOf(holder->prefab).handle();
  ParticleEmitter* e = copy.get()->get<ParticleEmitter>();
  EXPECT_TRUE(e->isEmitting());
  frames(1);
  EXPECT_EQ(e->particleCount(), 12);
  runner->runSeconds(0.4);
  EXPECT_FALSE(e->isEmitting());  // its one cycle is over
  EXPECT_EQ(e->particleCount(), 12);
  EXPECT_TRUE(copy.alive());      // but its particles still fly
  runner->runSeconds(0.25);
  EXPECT_FALSE(copy.alive());     // the last one died: the copy removed itself
  // The same template placed by the scene file is no copy: it stays.
  EXPECT_NE(find("PlacedPuff"), nullptr);
  EXPECT_FALSE(emitter("PlacedPuff")->isPlaying());
}

TEST_F(ParticleTest, ACopyStaysWhileAnyOfItsEmittersPlaysOrWhenToldTo) {
  Object& stream = copyOf(holder->targets[0]);
  ObjectHandle streamHandle = stream.handle();
  ObjectHandle keeper = copyOf(holder->targets[1]).handle();
  ObjectHandle waiting = copyOf(holder->targets[2]).handle();
  runner->runSeconds(2.0);
  // The spark under the stream is done, but the looping stream still plays.
  ASSERT_TRUE(streamHandle.alive());
  EXPECT_FALSE(stream.find("Spark")->get<ParticleEmitter>()->isPlaying());
  EXPECT_TRUE(keeper.alive());   // removeWhenDone "never"
  ASSERT_TRUE(waiting.alive());  // never started: not done either
  EXPECT_FALSE(waiting.get()->get<ParticleEmitter>()->isPlaying());
  stream.get<ParticleEmitter>()->stop();
  runner->runSeconds(0.6);
  EXPECT_FALSE(streamHandle.alive());  // its last emitter done: the whole copy goes
  // The one that waited plays when told and then goes like any other copy.
  waiting.get()->get<ParticleEmitter>()->play();
  runner->runSeconds(0.7);
  EXPECT_FALSE(waiting.alive());
  EXPECT_TRUE(keeper.alive());
}

TEST_F(ParticleTest, TheRendererReceivesEveryLivingParticleAsAQuadBackToFront) {
  find("PlacedPuff")->setActive(false);  // only the two emitters below draw
  emitter("Fountain")->play();
  Object& puff = copyOf(holder->prefab);  // at z = 5, in front of the default camera
  frames(12);
  const RenderFrame& frame = engine->render().lastFrame();
  ASSERT_EQ(frame.particleBatches.size(), 2u);
  EXPECT_EQ(frame.stats.particleCount, engine->particles().particleCount());
  // The farther emitter (the puff, 5 m along the camera's view) first.
  const ParticleBatch& far = frame.particleBatches[0];
  const ParticleBatch& near = frame.particleBatches[1];
  EXPECT_TRUE(far.additive);
  EXPECT_FALSE(near.additive);
  EXPECT_EQ(far.particleCount, static_cast<std::uint32_t>(puff.get<ParticleEmitter>()->particleCount()));
  EXPECT_EQ(near.firstParticle, far.particleCount);
  // Each puff quad has its size and colour for its age: shrinking and fading red.
  const ParticleBuffer& p = puff.get<ParticleEmitter>()->particles();
  for (int i = 0; i < p.count(); ++i) {
    const ParticleQuad& q = frame.particles[far.firstParticle + static_cast<std::uint32_t>(i)];
    const float t = p.age(i) / p.lifetime(i);
    EXPECT_NEAR(q.size, 0.2f * (1 - t), 1e-5f);
    EXPECT_NEAR(q.color.a, 1 - t, 1e-5f);
    EXPECT_EQ(q.color.r, 1.0f);
    EXPECT_EQ(q.position, p.position(i));
  }
}

TEST_F(ParticleTest, ALocalEffectMovesWithItsEmitter) {
  assets.write("effects/trail.json", R"({"loop": true, "ratePerSecond": 20, "lifetimeSeconds": 1,
      "speed": 1, "size": 0.1, "space": "local"})");
  find("PlacedPuff")->setActive(false);  // only the trail draws
  Object& hand = world().create("Hand");
  ParticleEmitter& e = hand.add<ParticleEmitter>();
  e.setEffect("effects/trail.json");
  e.play();
  frames(30);
  ASSERT_GT(e.particleCount(), 0);
  hand.setPosition({10, 0, 0});
  frames(1);
  const RenderFrame& frame = engine->render().lastFrame();
  ASSERT_EQ(frame.particleBatches.size(), 1u);
  for (const ParticleQuad& q : frame.particles) EXPECT_NEAR(q.position.x, 10, 1e-4f);
}

TEST_F(ParticleTest, AnEmitterWithoutAnEffectIsLoggedOnceAndStaysIdle) {
  Object& o = world().create("Bare");
  ParticleEmitter& e = o.add<ParticleEmitter>();
  e.play();
  e.play();
  frames(3);
  EXPECT_FALSE(e.isPlaying());
  int reports = 0;
  for (const std::string& line : engine->log().captured())
    if (line.find("object \"Bare\": ParticleEmitter: no \"effect\" set") != std::string::npos) ++reports;
  EXPECT_EQ(reports, 1);
}

// ---- bad effect files refuse the scene that names them

struct BadEffect {
  const char* name;
  const char* text;  // nullptr: no such file
  std::vector<const char*> fragments;  // besides the scene's location, object and field
};
void PrintTo(const BadEffect& c, std::ostream* os) { *os << c.name; }

class ParticleRefusal : public EngineTest, public ::testing::WithParamInterface<BadEffect> {};

TEST_P(ParticleRefusal, TheSceneIsRefusedNamingTheFileAndTheField) {
  const BadEffect& c = GetParam();
  if (c.text) assets.write("effects/bad.json", c.text);
  assets.write("scenes/bad.json", "{\"objects\": [{\"name\": \"Spark\", \"components\": [\n"
                                  "  {\"type\": \"ParticleEmitter\", \"effect\": \"effects/bad.json\"}]}]}");
  engine->log().clearCaptured();
  EXPECT_FALSE(engine->scenes().loadFile("scenes/bad.json"));
  EXPECT_TRUE(world().roots().empty());  // nothing half-loaded
  ASSERT_EQ(engine->log().captured().size(), 1u);
  const std::string& line = engine->log().captured()[0];
  std::vector<const char*> fragments = {"assets/scenes/bad.json:2:", "object \"Spark\"", "ParticleEmitter.effect"};
  fragments.insert(fragments.end(), c.fragments.begin(), c.fragments.end());
  for (const char* f : fragments) EXPECT_NE(line.find(f), std::string::npos) << line << "\nlacks: " << f;
}

const BadEffect badEffects[] = {
    {"MissingFile", nullptr, {"assets/effects/bad.json", "no such file"}},
    {"Syntax", "{\"ratePerSecond\": 3,\n \"speed\" 2}", {"assets/effects/bad.json:2:"}},
    {"NotAnObject", "[1, 2]", {"assets/effects/bad.json:1:1", "expected an object of fields"}},
    {"UnknownField", "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"colour\": \"#fff\"}",
     {"assets/effects/bad.json:2:12", "unknown field \"colour\""}},
    {"MissingLifetime", "{\"ratePerSecond\": 3, \"speed\": 1, \"size\": 1}",
     {"assets/effects/bad.json:1:1", "lifetimeSeconds", "missing (expected a number from 0.001 to 60 or [min, max]"}},
    {"WrongLifetime", "{\"ratePerSecond\": 3, \"speed\": 1, \"size\": 1,\n \"lifetimeSeconds\": \"long\"}",
     {"assets/effects/bad.json:2:21", "lifetimeSeconds", "or [min, max]", "got \"long\""}},
    {"SpeedBeyondAFloat", "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"size\": 1,\n \"speed\": [1, 1e300]}",
     {"assets/effects/bad.json:2:11", "speed", "expected a number from 0 to 1000"}},
    {"RangeBackwards", "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"size\": 1,\n \"speed\": [4, 2]}",
     {"assets/effects/bad.json:2:11", "speed", "min <= max, got [4,2]"}},
    {"EmitsNothing", "{\"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1}",
     {"assets/effects/bad.json:1:1", "emits nothing"}},
    {"NegativeRate", "{\"ratePerSecond\": -3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1}",
     {"assets/effects/bad.json:1:19", "ratePerSecond", "expected a number from 0"}},
    {"BurstOutsideTheCycle",
     "{\"durationSeconds\": 1, \"bursts\": [\n {\"timeSeconds\": 2, \"count\": 5}], \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1}",
     {"assets/effects/bad.json:2:18", "bursts[0].timeSeconds", "within the cycle"}},
    {"BurstWithoutCount", "{\"bursts\": [\n {\"timeSeconds\": 0}], \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1}",
     {"assets/effects/bad.json:2:2", "bursts[0]", "missing \"count\""}},
    {"SpreadTooWide", "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"spreadDegrees\": 270}",
     {"assets/effects/bad.json:2:19", "spreadDegrees", "expected a number from 0 to 180, got 270"}},
    {"UnknownSpace", "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"space\": \"screen\"}",
     {"assets/effects/bad.json:2:11", "space", "\"world\" or \"local\""}},
    {"SizeKeysBackwards",
     "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"sizeOverLife\": [[0.5, 1], [0.2, 0]]}",
     {"assets/effects/bad.json:2:", "sizeOverLife[1]", "must not go back"}},
    {"BadColourKey",
     "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"colorOverLife\": [[0, \"#fff\"], [1, \"red\"]]}",
     {"assets/effects/bad.json:2:", "colorOverLife[0]", "expected a colour"}},
    {"MissingTexture",
     "{\"ratePerSecond\": 3, \"lifetimeSeconds\": 1, \"speed\": 1, \"size\": 1,\n \"texture\": \"textures/none.json\"}",
     {"assets/effects/bad.json:2:13", "texture", "assets/textures/none.json"}},
};

INSTANTIATE_TEST_SUITE_P(Cases, ParticleRefusal, ::testing::ValuesIn(badEffects),
                         [](const ::testing::TestParamInfo<BadEffect>& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace sr::test
