#pragma once
// AudioSwitch: an on/off control for the music or the sound effects. A Button on the same
// object, bound to "Flip", flips it; the switch then passes its new state to the surviving
// audio manager (MusicToggle or SFXToggle). The audio manager lives in the boot scene, out of
// reach of a level scene's references, so the switch finds it through its class-wide
// instance rather than through a button target.
//
// Before its first frame the switch takes its state from the store ("Music", "Sound"), where
// the audio manager keeps the player's last choice across levels and runs. `offMark` (optional) is
// shown while the switch is off, e.g. a stroke across the icon.
//   {"name": "MusicSwitch", "components": [{"type": "UiRect", ...}, {"type": "Image", ...},
//     {"type": "Button", "operation": "Flip"},
//     {"type": "AudioSwitch", "channel": "Music", "offMark": "Canvas/.../MusicSwitch/Off"}]}

#include "engine/core/component.h"
#include "engine/core/field_codec.h"
#include "engine/core/type_registry.h"

#include <array>

namespace sr::game {

enum class AudioChannel { Music, Sound };

}  // namespace sr::game

namespace sr {
template <>
struct EnumNames<game::AudioChannel> {
  static constexpr std::array<const char*, 2> names{"Music", "Sound"};
};
}  // namespace sr

namespace sr::game {

class AudioSwitch : public Component {
 public:
  static constexpr const char* TypeName = "AudioSwitch";
  static void reflect(TypeBuilder<AudioSwitch>& t) {
    t.field("channel", &AudioSwitch::channel)
        .field("offMark", &AudioSwitch::offMark)
        .operation("Flip", &AudioSwitch::flip);
  }

  AudioChannel channel = AudioChannel::Music;
  ObjectHandle offMark;

  bool isOn() const { return on_; }
  // Turns the switch over and tells the audio manager (logged once when there is none).
  void flip();

  void onStart() override;

 private:
  void showState();
  bool on_ = true;
};

}  // namespace sr::game
