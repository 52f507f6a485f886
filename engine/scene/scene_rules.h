#pragma once
// The structural check of a built scene: every component whose type carries scene rules
// (TypeInfo::sceneRules, added by the game for its track and combat pieces) is asked whether
// its placement keeps them, before the scene replaces the running one. The first broken rule
// refuses the scene at the description of the object in the scene file (for an object that a
// template or an include brought, the nearest one the file describes), as
//   <file>:<line>:<col>: object "<path>": <Type>: <the rule>
// Templates on their own are not checked: a door template has no group until a scene places it.

#include "engine/assets/asset_reader.h"

#include <functional>
#include <vector>

namespace sr {

class Object;

// `describedAt` gives the description of an object the file itself describes, or nullptr for
// one a template or an include brought. False after refusing through `reader`.
bool checkSceneRules(const std::vector<Object*>& roots,
                     const std::function<const nlohmann::json*(const Object&)>& describedAt,
                     AssetReader& reader);

// Whether every placed component keeps its type's rules, without locating a broken one (a
// scene read from its text, which reads the file again to refuse it).
bool sceneRulesKept(const std::vector<Object*>& roots);

}  // namespace sr
