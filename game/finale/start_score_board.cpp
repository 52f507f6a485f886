/*
 * Prepares the runner for the score section by changing the steering and the agent crowd through
 * their registered instances.
 */
#include "game/finale/start_score_board.h"

#include "engine/physics/collider.h"
#include "engine/runtime/engine.h"
#include "game/movement/main_container.h"
#include "game/movement/swerve_move.h"

namespace sr::game {

void StartScoreBoard::onTriggerEnter(Collider& other) {
  if (!other.object().compareTag("Player")) return;
  engine().log().trace("score board: the runner keeps to the centre line");
  // The two steps are independent: a missing steering does not keep the agents.
  if (SwerveMove* steering = SwerveMove::instance(engine())) steering->lockInCenter = true;
  if (MainContainer* container = MainContainer::instance(engine())) container->destroyAllAgents();
}

}  // namespace sr::game
