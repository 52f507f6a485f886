#pragma once
// Holding the two reads of an object file side by side (engine/scene/object_file.h): what
// each builds, written out as text so that two builds compare at once and a difference shows
// where it is, and the check that the text read takes no file the tree's reader refuses and
// builds the same from what it takes.

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/runtime/engine.h"
#include "engine/scene/object_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace sr::test {

// Every object of the trees with its transform (floats as their exact bits, the sign of zero
// included), tag, layer, activity and each component's type, enabled flag and fields.
inline std::string describeObjects(const std::vector<Object*>& roots) {
  std::ostringstream out;
  const auto bits = [](float v) {
    char text[48];
    std::snprintf(text, sizeof text, "%a%s", static_cast<double>(v), std::signbit(v) ? "(-)" : "");
    return std::string(text);
  };
  const auto describe = [&](const Object& o, int depth, const auto& self) -> void {
    const Vec3 p = o.localPosition(), s = o.localScale();
    const Quat q = o.localRotation();
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ') << o.name() << " tag " << o.tag() << " layer "
        << o.layer() << " active " << o.activeSelf() << " at " << bits(p.x) << " " << bits(p.y) << " " << bits(p.z)
        << " turn " << bits(q.x) << " " << bits(q.y) << " " << bits(q.z) << " " << bits(q.w) << " size " << bits(s.x)
        << " " << bits(s.y) << " " << bits(s.z) << "\n";
    for (const auto& c : o.components())
      out << std::string(static_cast<std::size_t>(depth) * 2 + 1, ' ') << c->type().name << " enabled "
          << c->enabled() << " " << writeFields(*c).dump() << "\n";
    for (int i = 0; i < o.childCount(); ++i) self(*o.child(i), depth + 1, self);
  };
  for (const Object* root : roots) describe(*root, 0, describe);
  return out.str();
}

inline void discardAll(Engine& engine, std::vector<Object*>& roots) {
  for (Object* root : roots) engine.world().discardDetached(*root);
  roots.clear();
}

// Reads `text` as the file `assetPath` through the tree, from the text alone and both ways
// (the loaders' own read), and checks that they agree: the text read succeeds only where the
// tree's does, and builds the same; the loaders' read refuses with the tree's very message.
// `mustReadFromText`: the text read must take the file (a shipped file, a plain form).
inline void expectBothReadsAgree(Engine& engine, const std::string& assetPath, const std::string& text,
                                 const ObjectFileRead& how, bool mustReadFromText, const std::string& label) {
  std::vector<Object*> fromTree, fromText, fromLoader;
  std::string treeError, loaderError;
  const bool treeBuilt = readObjectFileThroughTree(engine, assetPath, text, how, fromTree, &treeError);
  const bool textBuilt = readObjectFileFromText(engine, text, how, fromText);
  const bool loaderBuilt = readObjectFile(engine, assetPath, text, how, fromLoader, &loaderError);
  if (mustReadFromText) {
    EXPECT_TRUE(textBuilt) << label << ": the text read gave up\n" << treeError;
  }
  if (textBuilt) {
    EXPECT_TRUE(treeBuilt) << label << ": taken from the text, refused by the tree: " << treeError;
    EXPECT_EQ(describeObjects(fromText), describeObjects(fromTree)) << label;
  }
  EXPECT_EQ(loaderBuilt, treeBuilt) << label;
  EXPECT_EQ(loaderError, treeError) << label;
  if (loaderBuilt && treeBuilt) {
    EXPECT_EQ(describeObjects(fromLoader), describeObjects(fromTree)) << label;
  }
  discardAll(engine, fromTree);
  discardAll(engine, fromText);
  discardAll(engine, fromLoader);
}

}  // namespace sr::test
