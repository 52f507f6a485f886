/*
 * Hands out one process-wide mutex, held until the returned lock goes.
 */
#include "platform/desktop/sdl/sdl_set_up.h"

namespace sr {

std::unique_lock<std::mutex> takeSdlSetUpTurn() {
  static std::mutex turn;
  return std::unique_lock<std::mutex>(turn);
}

}  // namespace sr
