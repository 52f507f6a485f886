#pragma once
// What the UI tests share: the operation recorder registered, taps through the headless
// runner, and the "ui:" trace lines.

#include "tests/support/engine_fixture.h"
#include "tests/support/operation_recorder.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

#include <string>
#include <vector>

namespace sr::test {

class UiTest : public EngineTest {
 protected:
  UiTest() { engine->registry().add<OperationRecorder>(); }

  // Presses and releases at `p` (screen pixels) in the next frame, and runs two frames.
  void tap(Vec2 p) {
    double now = engine->clock().gameTime();
    runner->schedule({now, true, p});
    runner->schedule({now + runner->frameSeconds() * 1.5, false, p});
    frames(2);
  }

  // The captured "ui: ..." lines without their time stamps.
  std::vector<std::string> uiLines() const {
    std::vector<std::string> out;
    for (const std::string& line : engine->log().captured()) {
      std::size_t at = line.find("ui: ");
      if (at != std::string::npos) out.push_back(line.substr(at));
    }
    return out;
  }

  OperationRecorder& recorder(const std::string& path = "Manager") { return *find(path)->get<OperationRecorder>(); }
};

}  // namespace sr::test
