/*
 * Keeps a label in the UI system's list only while it is enabled.
 */
#include "engine/ui/world_text.h"

#include "engine/runtime/engine.h"

namespace sr {

void WorldText::onEnable() { engine().ui().addWorldText(*this); }
void WorldText::onDisable() { engine().ui().removeWorldText(*this); }

}  // namespace sr
