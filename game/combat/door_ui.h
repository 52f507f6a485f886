#pragma once
// DoorUI: what a door shows for its ability, a plain record the level's DoorManager lists: the
// title of its world-space label and the template of the picture a door copies onto its
// anchor. No behaviour.
//
//   {"title": "Fire", "Image": {"template": "templates/doors/fire_image.json"}}

#include "engine/core/handle.h"
#include "engine/core/struct_codec.h"

#include <string>

namespace sr::game {

struct DoorUI {
  std::string title;
  ObjectHandle Image;  // each door that shows this record makes one copy of it

  static void reflect(StructBuilder<DoorUI>& s) { s.field("title", &DoorUI::title).field("Image", &DoorUI::Image); }
};

}  // namespace sr::game
