#pragma once
// The window and the audio device open on threads of their own, and SDL's subsystem start
// and stop (with the hints they read) keep unguarded counts and lists: whoever starts or
// stops a subsystem, or sets a hint, takes this turn first, so the two never interleave.

#include <mutex>

namespace sr {

// Held for the length of the SDL_SetHint / SDL_InitSubSystem / SDL_QuitSubSystem calls.
std::unique_lock<std::mutex> takeSdlSetUpTurn();

}  // namespace sr
