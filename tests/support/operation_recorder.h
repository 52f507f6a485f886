#pragma once
// OperationRecorder: a test component offering the operations that buttons, swipe detectors
// and other scene bindings call in a level, one of each argument kind. It writes each call
// down as "<operation> <argument>".

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

#include <string>
#include <vector>

namespace sr::test {

class OperationRecorder : public Component {
 public:
  static constexpr const char* TypeName = "Recorder";
  static void reflect(TypeBuilder<OperationRecorder>& t) {
    t.operation("OnStartGamePanelClicked", &OperationRecorder::startPanel)
        .operation("OnTap", &OperationRecorder::tap)
        .operation("AttackButton", &OperationRecorder::attackButton)
        .operation("SetVolume", &OperationRecorder::setVolume)
        .operation("SetMusic", &OperationRecorder::setMusic)
        .operation("OnSwipe", &OperationRecorder::swipe)
        .operation("OnSwipeCanceled", &OperationRecorder::swipeCanceled);
  }
  std::vector<std::string> calls;
  void startPanel() { calls.push_back("OnStartGamePanelClicked"); }
  void tap() { calls.push_back("OnTap"); }
  void attackButton(int n) { calls.push_back("AttackButton " + std::to_string(n)); }
  void setVolume(float v) { calls.push_back("SetVolume " + std::to_string(v)); }
  void setMusic(bool on) { calls.push_back(std::string("SetMusic ") + (on ? "true" : "false")); }
  void swipe(const std::string& direction) { calls.push_back("OnSwipe " + direction); }
  void swipeCanceled() { calls.push_back("OnSwipeCanceled"); }
};

}  // namespace sr::test
