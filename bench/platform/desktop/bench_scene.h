#pragma once
// The desktop benchmarks' scene: `objectCount` objects on a 3D grid in front of the camera,
// cycling through `meshCount` built-in shapes and `materialCount` shared materials, under a
// scene environment with fog, seen by a camera like the game's (behind and above, looking
// down the track). The frame benchmark and the first-frame probe both draw it.

#include "engine/runtime/engine.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/scene_environment.h"

#include <string>

namespace sr::bench {

inline void buildBenchScene(Engine& engine, int objectCount, int meshCount, int materialCount) {
  static const char* const shapes[] = {"box", "sphere", "capsule", "cylinder", "plane"};
  Object& eye = engine.world().create("Main Camera");
  eye.setLocalPosition({0, 6, -8});
  eye.setLocalRotation(Quat::angleAxis(20, Vec3::right()));  // pitched down towards the track
  auto& camera = eye.add<Camera>();
  camera.farDistance = 300;
  camera.backgroundColor = {0.55f, 0.75f, 0.95f, 1};
  auto& env = engine.world().create("Environment").add<SceneEnvironment>();
  env.fogColor = {0.55f, 0.75f, 0.95f, 1};
  env.fogStartDistance = 40;
  env.fogEndDistance = 160;
  std::vector<MaterialRef> materials;
  for (int m = 0; m < materialCount; ++m) {
    const float hue = static_cast<float>(m) / static_cast<float>(materialCount);
    materials.push_back(engine.render().materials().create(
        "bench " + std::to_string(m), {0.3f + 0.7f * hue, 0.9f - 0.6f * hue, 0.4f + 0.3f * (m % 2), 1}, nullptr));
  }
  for (int i = 0; i < objectCount; ++i) {
    Object& o = engine.world().create("Object " + std::to_string(i));
    // Ten lanes across, four levels up, rows of 40 along the track.
    o.setLocalPosition({static_cast<float>(i % 10) * 1.6f - 7.2f, static_cast<float>(i / 10 % 4) * 1.2f,
                        static_cast<float>(i / 40) * 2.5f});
    o.setLocalScale({0.8f, 0.8f, 0.8f});
    auto& r = o.add<MeshRenderer>();
    r.setMesh(engine.render().meshes().get(shapes[i % meshCount % 5], nullptr));
    r.setSharedMaterial(materials[static_cast<std::size_t>(i % materialCount)]);
  }
}

}  // namespace sr::bench
