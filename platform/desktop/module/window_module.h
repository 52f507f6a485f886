#pragma once
// The desktop backend lives in a shared module of its own (signrunner_window.so, beside the
// executable), opened only when a play asks for a window: SDL2, GL and the fifty-odd
// libraries below them cost a headless run tens of milliseconds and megabytes to load and
// relocate, and it uses none of them. The module takes the engine from the executable that
// opens it, so both speak through this one entry point and the Runner interface.
//
// The executable and its module are built together; the version below catches a module
// left from another build, whose types may no longer match.

#include "platform/desktop/desktop_options.h"
#include "platform/runner/runner.h"

#include <string>

namespace sr {

class Engine;

// Raised whenever the entry point's signature or a type it passes changes.
inline constexpr int WindowModuleVersion = 2;
// The entry point's exported (C) name.
inline constexpr const char* WindowModuleEntryName = "signrunner_open_window";

// Opens the window runner on `engine` (see DesktopRunner::open); nullptr with `error` when
// it cannot start or when `version` is not the module's own.
using WindowModuleEntry = Runner* (*)(int version, Engine& engine, const DesktopOptions& options,
                                      std::string* error);

}  // namespace sr
