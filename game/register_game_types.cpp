#include "game/register_game_types.h"

#include "engine/core/type_registry.h"
#include "game/combat/ability_manger.h"
#include "game/combat/agent_spawner.h"
#include "game/combat/attack_manager.h"
#include "game/combat/door.h"
#include "game/combat/door_manager.h"
#include "game/combat/enemies_parent.h"
#include "game/combat/enemy.h"
#include "game/combat/gate.h"
#include "game/combat/shadow_clone_agent.h"
#include "game/combat/time_scaler.h"
#include "game/core/env_manager.h"
#include "game/core/game_manager.h"
#include "game/core/launch_theme.h"
#include "game/core/loader.h"
#include "game/core/preferences_manager.h"
#include "game/finale/final_enemy.h"
#include "game/finale/final_enemy_animation_script.h"
#include "game/finale/final_enemy_panel.h"
#include "game/finale/score_tower_block.h"
#include "game/finale/score_tower_generator.h"
#include "game/finale/score_tower_indicator.h"
#include "game/finale/start_score_board.h"
#include "game/movement/camera_follow.h"
#include "game/movement/camera_manager.h"
#include "game/movement/main_container.h"
#include "game/movement/runner_auto_move.h"
#include "game/movement/swerve_input.h"
#include "game/movement/swerve_move.h"
#include "game/movement/track_end.h"
#include "game/player/player.h"
#include "game/player/player_animation_script.h"
#include "game/player/player_clone.h"
#include "game/track/circulator.h"
#include "game/track/destroy_on_trigger.h"
#include "game/track/gem.h"
#include "game/track/obstacle.h"
#include "game/track/pendulum.h"
#include "game/track/rotator_x.h"
#include "game/track/tenvar_or_brakka.h"
#include "game/track/wall.h"
#include "game/track/wall_button.h"
#include "game/track/wall_obstacle.h"
#include "game/track/yoyo.h"
#include "game/ui/audio_manager.h"
#include "game/ui/audio_switch.h"
#include "game/ui/end_level_panel.h"
#include "game/ui/ui_manager.h"

namespace sr::game {

// One line per game component, grouped by subsystem folder.
//
// Names kept against our naming habits, because the scene files, the stored preferences and
// the animation clips spell them so and a rename would break every level and every saved
// game: the type AbilityManger (one "a" short); the fields maxRage (SwerveMove),
// lastHittedBlockIndex (ScoreTowerGenerator), endLevelParticels (CameraManager),
// XFollowObject (CameraFollow) and beforekick (AudioManager); the constant ROTATE_SPEED
// (Player); PascalCase operation names ("OnStartGamePanelClicked", "AttackFinished", ...),
// which buttons, animation events and scheduled calls name; the short store keys ("GAmount",
// "CLN", "VCode", "FPUR", game/core/store_keys.h). New code spells its own names our way.
void registerGameTypes(TypeRegistry& registry) {
  // core
  registry.add<GameManager>();
  registry.add<Loader>();
  registry.add<PreferencesManager>();
  registry.add<LaunchTheme>();
  registry.add<EnvManager>();
  // combat
  registry.add<AbilityManger>();
  registry.add<AttackManager>();
  registry.add<Enemy>();
  registry.add<EnemiesParent>();
  registry.add<DoorManager>();
  registry.add<Door>();
  registry.add<AgentSpawner>();
  registry.add<ShadowCloneAgent>();
  registry.add<Gate>();
  registry.add<TimeScaler>();
  // movement
  registry.add<RunnerAutoMove>();
  registry.add<MainContainer>();
  registry.add<SwerveMove>();
  registry.add<SwerveInput>();
  registry.add<CameraFollow>();
  registry.add<CameraManager>();
  registry.add<TrackEnd>();
  // player
  registry.add<Player>();
  registry.add<PlayerClone>();
  registry.add<PlayerAnimationScript>();
  // track
  registry.add<TenvarOrBrakka>();
  registry.add<Gem>();
  registry.add<Obstacle>();
  registry.add<DestroyOnTrigger>();
  registry.add<Wall>();
  registry.add<WallButton>();
  registry.add<WallObstacle>();
  registry.add<Yoyo>();
  registry.add<Pendulum>();
  registry.add<Circulator>();
  registry.add<RotatorX>();
  // finale
  registry.add<ScoreTowerGenerator>();
  registry.add<ScoreTowerBlock>();
  registry.add<StartScoreBoard>();
  registry.add<ScoreTowerIndicator>();
  registry.add<FinalEnemy>();
  registry.add<FinalEnemyAnimationScript>();
  registry.add<FinalEnemyPanel>();
  // ui
  registry.add<UIManager>();
  registry.add<AudioManager>();
  registry.add<AudioSwitch>();
  registry.add<EndLevelPanel>();
}

}  // namespace sr::game
