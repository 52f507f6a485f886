#pragma once
// `signrunner store ...`: looks at or changes the progress store a game plays on. Reads go
// through a read-only connection and may run beside a game; writes take the store lock first
// and refuse while a game holds it.

#include "app/command_line.h"

namespace sr::app {

// Runs the command; returns the exit status (0 done, 1 in use, absent key or failed I/O).
// Values go to standard output, problems to standard error.
int runStoreCommand(const StoreCommand& command);

}  // namespace sr::app
