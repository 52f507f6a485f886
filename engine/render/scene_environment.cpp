/*
 * Joins the render system's list while enabled, leaves it on disable or destruction, and hands out
 * its fields as settings fit for drawing.
 */
#include "engine/render/scene_environment.h"

#include "engine/runtime/engine.h"
#include "engine/render/render_system.h"

#include <algorithm>

namespace sr {

SceneEnvironment::~SceneEnvironment() {
  if (system_) system_->removeEnvironment(*this);
}

EnvironmentSettings SceneEnvironment::settings() const {
  EnvironmentSettings s;
  s.fogEnabled = fogEnabled;
  s.fogColor = fogColor;
  // A negative start counts as 0 before the end is compared with it: start 50 and end 20 give 50
  // and 50.01.
  s.fogStartDistance = std::max(0.0f, fogStartDistance);
  // A backend divides by end - start.
  s.fogEndDistance = std::max(fogEndDistance, s.fogStartDistance + 0.01f);
  s.ambientColor = ambientColor;
  Vec3 d = lightDirection.normalized();
  s.lightDirection = d.lengthSquared() > 0 ? d : Vec3{0, -1, 0};
  s.lightColor = lightColor;
  return s;
}

void SceneEnvironment::onEnable() { engine().render().addEnvironment(*this); }

void SceneEnvironment::onDisable() { engine().render().removeEnvironment(*this); }

}  // namespace sr
