#pragma once
// Where the progress store lives when no path is given: the per-user data folder. The app
// calls this once at start-up, before opening the store.

#include <string>

namespace sr {

// `$XDG_DATA_HOME/signrunner/progress.db`, else `$HOME/.local/share/signrunner/progress.db`,
// else `progress.db` in the current folder. Never fails; the folder may not exist yet.
std::string defaultStorePath();

// The same choice from given values (null or empty means unset). A relative data home is
// ignored, as the per-user folder convention requires absolute paths there.
std::string storePathFor(const char* dataHome, const char* home);

}  // namespace sr
