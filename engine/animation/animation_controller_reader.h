#pragma once
// Reads a state machine asset into an AnimationController, refusing bad data with one
// message that names the file, line and column, the field and what was expected:
//   assets/animations/runner.json:14:25: states[1] "Run".clip.lengthSeconds: expected a
//   number of seconds above 0, got -1
// The AnimationSystem calls it when an Animator first needs a file; load time only.
//
// The format (JSON with comments; every key not listed is refused):
//   {
//     "parameters": [                          // optional
//       {"name": "Run", "type": "bool", "default": false},   // default optional
//       {"name": "Die", "type": "trigger"}
//     ],
//     "defaultState": "Idle",
//     "states": [                              // at least one; names unique
//       {"name": "Run", "clip": {
//         "lengthSeconds": 0.8,                // above 0
//         "loop": true,                        // optional, false
//         "events": [                          // optional; 0 <= timeSeconds <= lengthSeconds
//           {"timeSeconds": 0.4, "operation": "Step", "argument": 1}   // argument optional:
//         ],                                   //   an int, float, bool or text
//         "tracks": [                          // optional; each moves one object below the
//           {"path": "Body/ArmL",              //   animated one ("" is the object itself)
//            "position": [[0, 0, 1, 0], [0.4, 0, 1.1, 0]],   // [time, x, y, z], times in
//            "rotation": [[0, 0, 0, 0], [0.4, 40, 0, 0]],    //   order within the clip;
//            "scale":    [[0, 1, 1, 1]]}                     //   Euler degrees; at least one
//         ]}}                                                //   of the three
//     ],
//     "transitions": [                         // optional; looked at in file order, those
//       {"from": "Idle", "to": "Run",          //   with "anyState" before the others
//        "conditions": [{"parameter": "Run", "equals": true}],
//        "fadeSeconds": 0.1,                   // optional, 0 = instant
//        "keepPhase": true},                   // optional, false: start the new clip at the
//                                              //   fraction the old one had reached
//       {"anyState": true, "to": "Die", "conditions": [{"parameter": "Die"}]},
//       {"from": "Punch", "to": "Idle", "exitTime": 1}   // normalised, optional
//     ]                                        // each needs conditions, an exit time or both
//   }
// A bool condition needs "equals"; a trigger condition has none (the trigger is set). A state
// entered with keepPhase skips the events of its clip before the time it starts at.

#include "engine/animation/animation_controller.h"
#include "engine/assets/json_document.h"

#include <memory>
#include <string>

namespace sr {

// The controller described by `document` (read from `assetPath`), or nullptr with `error`
// set to the located refusal.
std::unique_ptr<AnimationController> readAnimationController(const JsonDocument& document,
                                                             const std::string& assetPath,
                                                             std::string& error);

// The same for the file's `text`, read straight from it (animation_controller_direct_reader.h);
// a file with anything wrong is read again as a document named `fileName`, to be refused by
// readAnimationController above.
std::unique_ptr<AnimationController> readAnimationControllerText(std::string text, std::string fileName,
                                                                 const std::string& assetPath, std::string& error);

}  // namespace sr
