// Every shipped template and object group, copied as a level copies it (one tree, or a group's
// trees as one) and copied again from the copy: each copy is its original object by object,
// field by field, floats by their bits, with every reference inside the copied trees
// pointing into the copy and every reference outside them left alone.
#include "engine/assets/json_document.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/scene/object_copier.h"
#include "engine/scene/template_library.h"
#include "game/register_game_types.h"
#include "tests/assets/game_assets_fixture.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>

namespace sr::test {
namespace {

std::string bits(float v) {
  char text[48];
  std::snprintf(text, sizeof text, "%a%s", static_cast<double>(v), std::signbit(v) ? "(-)" : "");
  return text;
}

// The trees under `roots`, every object and every registered field of every component. A
// path that starts at one of the roots is written from the root's place in the list ("<1>/Body"),
// so an original and its copy read alike exactly when the copy's references point into the
// copy; the roots' names must be unique and not otherwise appear in a field's text.
class TreeDescription {
 public:
  explicit TreeDescription(const std::vector<const Object*>& roots) : roots_(roots) {
    for (std::size_t i = 0; i < roots_.size(); ++i) describe(*roots_[i], "<" + std::to_string(i) + ">");
  }
  std::string text() const { return out_.str(); }

 private:
  void describe(const Object& o, const std::string& place) {
    const Vec3 p = o.localPosition(), s = o.localScale();
    const Quat q = o.localRotation();
    out_ << place << " tag " << o.tag() << " layer " << o.layer() << " active " << o.activeSelf() << " at " << bits(p.x)
         << " " << bits(p.y) << " " << bits(p.z) << " turned " << bits(q.x) << " " << bits(q.y) << " " << bits(q.z)
         << " " << bits(q.w) << " scaled " << bits(s.x) << " " << bits(s.y) << " " << bits(s.z) << "\n";
    for (const auto& c : o.components()) {
      out_ << "  " << c->type().name << " enabled " << c->enabled() << "\n";
      for (const FieldInfo& f : c->type().fields) {
        nlohmann::json value = f.write(*c);
        relativise(value);
        out_ << "    " << f.name << " = " << value.dump() << "\n";
      }
    }
    for (int i = 0; i < o.childCount(); ++i) describe(*o.child(i), place + "/" + o.child(i)->name());
  }

  // Rewrites every text that is a path into one of the roots (nlohmann writes floats in the
  // shortest form that reads back to the same bits, so numbers stay exact).
  void relativise(nlohmann::json& value) const {
    if (value.is_string()) {
      const std::string& text = value.get_ref<const std::string&>();
      for (std::size_t i = 0; i < roots_.size(); ++i) {
        const std::string& root = roots_[i]->name();
        if (text == root || text.rfind(root + "/", 0) == 0) {
          value = "<" + std::to_string(i) + ">" + text.substr(root.size());
          return;
        }
      }
    } else if (value.is_structured()) {
      for (nlohmann::json& item : value) relativise(item);
    }
  }

  const std::vector<const Object*>& roots_;
  std::ostringstream out_;
};

class ShippedTemplateCopies : public GameAssetsTest {
 protected:
  ShippedTemplateCopies() { game::registerGameTypes(engine.registry()); }

  // The prototypes of the template or group file at `path`, named apart from everything else.
  std::vector<Object*> prototypes(const std::string& path) {
    std::string error;
    std::optional<std::string> text = engine.assets().readText(path, &error);
    std::optional<JsonDocument> document = text ? JsonDocument::parse(*text, path, &error) : std::nullopt;
    EXPECT_TRUE(document) << error;
    std::vector<Object*> roots;
    if (!document) return roots;
    if (document->root().contains("objects")) {
      std::vector<const Object*> group;
      EXPECT_TRUE(engine.templates().group(path, group, &error)) << error;
      for (const Object* o : group) roots.push_back(const_cast<Object*>(o));
    } else if (Object* o = engine.templates().prototype(path, &error)) {
      roots.push_back(o);
    } else {
      ADD_FAILURE() << error;
    }
    return roots;
  }

  // Copies `originals` as one, names the copies apart and checks they read as the originals.
  std::vector<Object*> copyAndCompare(const std::vector<Object*>& originals, const std::string& label) {
    const std::vector<const Object*> from(originals.begin(), originals.end());
    std::vector<Object*> copies = originals.size() == 1
                                      ? std::vector<Object*>{&copyTree(engine.world(), *originals[0], nullptr, Residence::Staged)}
                                      : copyTrees(engine.world(), from, nullptr, Residence::Staged);
    for (std::size_t i = 0; i < copies.size(); ++i) copies[i]->setName(label + " #" + std::to_string(i));
    const std::vector<const Object*> to(copies.begin(), copies.end());
    EXPECT_EQ(TreeDescription(to).text(), TreeDescription(from).text()) << label;
    return copies;
  }
};

TEST_F(ShippedTemplateCopies, EveryCopyAndEveryCopyOfACopyIsItsOriginal) {
  const std::filesystem::path folder = std::filesystem::path(SIGNRUNNER_SOURCE_DIR) / "assets";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "templates")) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    const std::string path = entry.path().lexically_relative(folder).generic_string();
    SCOPED_TRACE(path);
    std::vector<Object*> originals = prototypes(path);
    if (originals.empty()) continue;
    ++files;
    // Named apart from every other object and text, so a reference left pointing into the
    // original reads differently from one pointing into the copy.
    for (std::size_t i = 0; i < originals.size(); ++i)
      originals[i]->setName("original of " + path + " #" + std::to_string(i));
    std::vector<Object*> copies = copyAndCompare(originals, "copy of " + path);
    std::vector<Object*> copiesOfCopies = copyAndCompare(copies, "copy of the copy of " + path);
    for (Object* o : copies) engine.world().discardDetached(*o);
    for (Object* o : copiesOfCopies) engine.world().discardDetached(*o);
  }
  EXPECT_GT(files, 0) << "no templates under " << folder;
}

}  // namespace
}  // namespace sr::test
