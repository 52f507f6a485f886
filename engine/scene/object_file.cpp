/*
 * Tries the file's text first and falls back to its tree only when the text read returns false, so
 * the error wording comes from the second read alone. Both reads take the same steps in order:
 * build, resolve references, check scene rules if asked, hand the roots over. `roots` is assigned
 * only after the last step passes.
 */
#include "engine/scene/object_file.h"

#include "engine/assets/asset_loader.h"
#include "engine/assets/json_document.h"
#include "engine/scene/object_builder.h"
#include "engine/scene/object_text_builder.h"

namespace sr {

bool readObjectFileFromText(Engine& engine, std::string_view text, const ObjectFileRead& how,
                            std::vector<Object*>& roots) {
  ObjectTextBuilder builder(engine, text, how.residence);
  const bool built = how.kind == ObjectFileKind::Objects ? builder.buildFile() : builder.buildRoot();
  // The rules are checked last, on objects whose references are already set. An early return
  // leaves `roots` as it was, and the builder's destructor frees whatever was built.
  if (!built || !builder.resolveReferences() || (how.sceneRules && !builder.sceneRulesKept())) return false;
  roots = builder.takeRoots();
  return true;
}

bool readObjectFileThroughTree(Engine& engine, std::string_view assetPath, std::string text,
                               const ObjectFileRead& how, std::vector<Object*>& roots, std::string* error) {
  std::optional<JsonDocument> document =
      JsonDocument::parseOwned(std::move(text), AssetLoader::displayName(assetPath), error);
  if (!document) return false;
  ObjectBuilder builder(engine, *document, how.residence);
  const bool built =
      how.kind == ObjectFileKind::Objects ? builder.buildFile(document->root()) : builder.buildRoot(document->root());
  if (!built || !builder.resolveReferences() || (how.sceneRules && !builder.checkSceneRules())) {
    if (error) *error = builder.error();
    return false;  // the builder frees what it made
  }
  roots = builder.takeRoots();
  return true;
}

bool readObjectFile(Engine& engine, std::string_view assetPath, std::string text, const ObjectFileRead& how,
                    std::vector<Object*>& roots, std::string* error) {
  // The text read only views `text`, which is therefore still whole when the next line moves it
  // into the tree read.
  if (readObjectFileFromText(engine, text, how, roots)) return true;
  return readObjectFileThroughTree(engine, assetPath, std::move(text), how, roots, error);
}

}  // namespace sr
