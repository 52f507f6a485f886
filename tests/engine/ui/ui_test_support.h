#pragma once
// What the UI tests share: a recorder that offers the operations a level's buttons are bound
// to and writes down each call, taps through the headless runner, and the "ui:" trace lines.

#include "tests/support/engine_fixture.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

#include <string>
#include <vector>

namespace sr::test {

class Recorder : public Component {
 public:
  static constexpr const char* TypeName = "Recorder";
  static void reflect(TypeBuilder<Recorder>& t) {
    t.operation("OnStartGamePanelClicked", &Recorder::startPanel)
        .operation("OnUpgradeKickButtonClicked", &Recorder::kickUpgrade)
        .operation("OnTap", &Recorder::tap)
        .operation("AttackButton", &Recorder::attackButton)
        .operation("SetVolume", &Recorder::setVolume)
        .operation("OnSwipe", &Recorder::swipe)
        .operation("OnSwipeCanceled", &Recorder::swipeCanceled);
  }
  std::vector<std::string> calls;
  void startPanel() { calls.push_back("OnStartGamePanelClicked"); }
  void kickUpgrade() { calls.push_back("OnUpgradeKickButtonClicked"); }
  void tap() { calls.push_back("OnTap"); }
  void attackButton(int n) { calls.push_back("AttackButton " + std::to_string(n)); }
  void setVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void swipe(const std::string& direction) { calls.push_back("OnSwipe " + direction); }
  void swipeCanceled() { calls.push_back("OnSwipeCanceled"); }
};

class UiTest : public EngineTest {
 protected:
  UiTest() { engine->registry().add<Recorder>(); }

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

  Recorder& recorder(const std::string& path = "Manager") { return *find(path)->get<Recorder>(); }
};

}  // namespace sr::test
