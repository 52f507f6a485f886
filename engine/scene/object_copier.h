#pragma once
// Deep copies of object trees: the template copy. Every object, its transform, tag, layer,
// activity and every component with its registered fields are copied; references that
// pointed inside the original tree point to the matching object or component of the copy,
// and references outside stay as they are. Unregistered working fields keep the values the
// component's constructor gives them. No hooks run here: the caller commits the copy.

#include "engine/core/world.h"

#include <vector>

namespace sr {

// Copies `original` and its descendants into `residence`, the copy's root under `parent`
// (which must have the same residence) with the original's local values.
Object& copyTree(World& world, const Object& original, Object* parent, Residence residence);
// Copies several trees as one: a reference from one original into another points into the
// matching copy. The copies' roots in the originals' order.
std::vector<Object*> copyTrees(World& world, const std::vector<const Object*>& originals, Object* parent,
                               Residence residence);

}  // namespace sr
