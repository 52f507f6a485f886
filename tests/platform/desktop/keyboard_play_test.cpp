// Playing with the keyboard: steering keys read as a full drag on "Mouse X" without a press;
// 1, 2, 3, space and Enter press the visible button of their binding and nothing when it is
// hidden.
#include "engine/ui/button.h"
#include "platform/desktop/input/keyboard_play.h"
#include "platform/input/key_buttons.h"
#include "platform/input/pointer_tracker.h"
#include "tests/support/engine_fixture.h"

#include <gtest/gtest.h>

namespace sr::test {
namespace {

// The table pairs keys with actions, several keys sharing one: Left and A both steer left, Return
// and keypad Enter both confirm. W stands for a key without a binding and must give None.
TEST(KeyboardPlayTest, KeysMapToTheirActionsAndSteeringAddsUp) {
  struct Case {
    SDL_Keycode key;
    KeyAction action;
  };
  const Case cases[] = {
      {SDLK_LEFT, KeyAction::SteerLeft},    {SDLK_a, KeyAction::SteerLeft},     {SDLK_RIGHT, KeyAction::SteerRight},
      {SDLK_d, KeyAction::SteerRight},      {SDLK_1, KeyAction::SignButton1},   {SDLK_KP_2, KeyAction::SignButton2},
      {SDLK_3, KeyAction::SignButton3},     {SDLK_SPACE, KeyAction::Tap},       {SDLK_RETURN, KeyAction::Confirm},
      {SDLK_KP_ENTER, KeyAction::Confirm},  {SDLK_ESCAPE, KeyAction::Quit},     {SDLK_w, KeyAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(keyActionOf(c.key), c.action) << "key " << c.key;

  // Left counts -1 and right +1 while held, and mouseX gives their sum: -1, then 0 with both down,
  // then 1 once left is let go.
  KeyboardSteering steering;
  steering.apply(KeyAction::SteerLeft, true);
  EXPECT_EQ(steering.mouseX(), -1);
  steering.apply(KeyAction::SteerRight, true);
  EXPECT_EQ(steering.mouseX(), 0) << "both held cancel out";
  steering.apply(KeyAction::SteerLeft, false);
  EXPECT_EQ(steering.mouseX(), 1);
  // Right is still held here, so the 0 that follows comes from release() letting go of it without
  // a key-up.
  steering.release();
  EXPECT_EQ(steering.mouseX(), 0);
}

// Stands in for the game's managers: the operations the keys' buttons are bound to.
class KeyTarget : public Component {
 public:
  // The same text as the "type" of the Manager's component in the scenes below, which is how
  // loading a scene finds this class.
  static constexpr const char* TypeName = "KeyTarget";
  // The names given here are the strings the scenes' buttons carry as "operation". A name spelled
  // differently on either side would leave a button without its method.
  static void reflect(TypeBuilder<KeyTarget>& t) {
    t.operation("AttackButton", &KeyTarget::attack)
        .operation("OnTap", &KeyTarget::tap)
        .operation("OnStartGamePanelClicked", &KeyTarget::start)
        .operation("NextLevel", &KeyTarget::next)
        .operation("Replay", &KeyTarget::replay);
  }
  // One entry per call in the order they came, with the argument for attack, so a single
  // comparison shows which buttons fired, how often and in what order.
  std::vector<std::string> calls;
  void attack(int n) { calls.push_back("AttackButton " + std::to_string(n)); }
  void tap() { calls.push_back("OnTap"); }
  void start() { calls.push_back("OnStartGamePanelClicked"); }
  void next() { calls.push_back("NextLevel"); }
  void replay() { calls.push_back("Replay"); }
};

// Writes one button as a JSON object for a scene's "children" list. The argument goes in without
// quotes, so "1" becomes the number 1 that attack(int) takes, and nullptr leaves the field out.
// The texts are not escaped, so they must hold no quotes or backslashes. The target "Manager" is
// the object that carries KeyTarget in both scenes.
std::string button(const char* name, const char* operation, const char* argument, bool active) {
  return std::string("{\"name\": \"") + name + "\", \"active\": " + (active ? "true" : "false") +
         ", \"components\": [{\"type\": \"UiRect\", \"size\": [200, 200]}, {\"type\": \"Button\", \"operation\": \"" +
         operation + "\"" + (argument ? std::string(", \"argument\": ") + argument : "") +
         ", \"target\": \"Manager\"}]}";
}

// Each key is tried against a scene where some of the buttons are inactive. The return value says
// whether a button was pressed, and the Manager's list says which one.
TEST_F(EngineTest, KeysPressTheVisibleButtonOfTheirBindingOnly) {
  // The type has to be registered before the scene is loaded, since the scene names it.
  engine->registry().add<KeyTarget>();
  assets.write("scenes/hud.json", "{\"objects\": [{\"name\": \"Manager\", \"components\": [{\"type\": \"KeyTarget\"}]},"
                                  "{\"name\": \"Canvas\", \"components\": [{\"type\": \"Canvas\"}], \"children\": [" +
                                      button("Sign1", "AttackButton", "1", true) + "," +
                                      button("Sign2", "AttackButton", "2", false) + "," +
                                      button("Sign3", "AttackButton", "3", true) + "," +
                                      button("TapPanel", "OnTap", nullptr, false) + "," +
                                      button("Start", "OnStartGamePanelClicked", nullptr, false) + "," +
                                      button("Replay", "Replay", nullptr, true) + "]}]}");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/hud.json"));
  frames(1);
  UiSystem& ui = engine->ui();
  // Button 3 goes before button 1, so the list of calls follows the keys and not the order of the
  // buttons in the scene. Both share the operation AttackButton, so only the argument tells them
  // apart.
  EXPECT_TRUE(pressButtonForKey(ui, KeyAction::SignButton3));
  EXPECT_TRUE(pressButtonForKey(ui, KeyAction::SignButton1));
  EXPECT_FALSE(pressButtonForKey(ui, KeyAction::SignButton2)) << "Sign2 is hidden";
  EXPECT_FALSE(pressButtonForKey(ui, KeyAction::Tap)) << "the tap panel is hidden";
  EXPECT_TRUE(pressButtonForKey(ui, KeyAction::Confirm)) << "Replay is the one showing";
  // Start and Replay are now both active, so this Confirm has to choose between them, where the
  // one before had only Replay.
  find("Canvas/Start")->setActive(true);
  EXPECT_TRUE(pressButtonForKey(ui, KeyAction::Confirm)) << "start comes before replay";
  EXPECT_FALSE(pressButtonForKey(ui, KeyAction::SteerLeft));
  // Seven presses were tried and four found a button. The refused ones, for Sign2, the tap panel
  // and steering, must leave no entry.
  EXPECT_EQ(find("Manager")->get<KeyTarget>()->calls,
            (std::vector<std::string>{"AttackButton 3", "AttackButton 1", "Replay", "OnStartGamePanelClicked"}));
}

// Builds the event by hand, so it can be given straight to keyPressOf without a window or SDL's
// queue. The fields not set stay zero. SDL marks the key-downs it sends for a key held down with a
// non-zero repeat.
SDL_KeyboardEvent keyEvent(SDL_Keycode key, bool down, bool repeat) {
  SDL_KeyboardEvent e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.repeat = repeat ? 1 : 0;
  e.keysym.sym = key;
  return e;
}

TEST_F(EngineTest, AHeldSpaceKeyOrFingerTapsThePanelOnceAPress) {
  engine->registry().add<KeyTarget>();
  assets.write("scenes/fight.json", "{\"objects\": [{\"name\": \"Manager\", \"components\": [{\"type\": \"KeyTarget\"}]},"
                                    "{\"name\": \"Canvas\", \"components\": [{\"type\": \"Canvas\"}], \"children\": [" +
                                        button("TapPanel", "OnTap", nullptr, true) + "]}]}");
  ASSERT_TRUE(engine->scenes().loadFile("scenes/fight.json"));
  frames(1);
  // A reference into the component, so calls made later in the test show up in it. It holds as
  // long as the Manager's KeyTarget exists.
  std::vector<std::string>& calls = find("Manager")->get<KeyTarget>()->calls;

  // What the window delivers for space held for a while, then pressed again: the repeats
  // and the key going up press nothing.
  const SDL_KeyboardEvent keys[] = {keyEvent(SDLK_SPACE, true, false), keyEvent(SDLK_SPACE, true, true),
                                    keyEvent(SDLK_SPACE, true, true),  keyEvent(SDLK_SPACE, false, false),
                                    keyEvent(SDLK_SPACE, true, false), keyEvent(SDLK_SPACE, false, false)};
  // Of the six events only the first and the fifth are fresh key-downs. keyPressOf must give None
  // for the other four, so pressButtonForKey is reached twice.
  for (const SDL_KeyboardEvent& e : keys) {
    if (const KeyAction action = keyPressOf(e); action != KeyAction::None) pressButtonForKey(engine->ui(), action);
    // A frame runs after each event, also after those that press nothing, so every repeat gets a
    // frame in which a wrong extra tap would show.
    frames(1);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"OnTap", "OnTap"})) << "two presses of space";

  // A finger held on the panel for half a second, moving a little as fingers do, then a
  // second finger landing beside it: one tap. Lifted and put down again: a second one.
  calls.clear();
  // From here the taps go through the engine's pointer and the UI's own handling in each frame,
  // not through pressButtonForKey.
  PointerTracker tracker(engine->pointer());
  // The touches are given in the same coordinates as the panel's position, so they land on it
  // whatever the size of the screen.
  const Vec3 centre = find("Canvas/TapPanel")->position();
  tracker.finger(7, true, {centre.x, centre.y});
  // The x offset runs 0, 1, 2 and starts over, so the finger moves in nearly every frame but stays
  // on the panel. Each call repeats down as true for finger 7, which must count as a move and not
  // as a new press. Finger 8 lands in the eleventh frame and stays down.
  for (int i = 0; i < 30; ++i) {
    tracker.finger(7, true, {centre.x + static_cast<float>(i % 3), centre.y});
    if (i == 10) tracker.finger(8, true, {centre.x + 20, centre.y});
    frames(1);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"OnTap"})) << "a held finger taps once";
  // Both fingers are lifted and a frame is run before the next touch, so the UI sees a frame with
  // nothing held. The touch after it can then count as a new press, although it uses the same
  // finger number.
  tracker.finger(7, false, {centre.x, centre.y});
  tracker.finger(8, false, {centre.x + 20, centre.y});
  frames(1);
  tracker.finger(7, true, {centre.x, centre.y});
  frames(2);
  // The list was not cleared after the first hold, so it holds that tap and the new one.
  EXPECT_EQ(calls, (std::vector<std::string>{"OnTap", "OnTap"}));
}

}  // namespace
}  // namespace sr::test
