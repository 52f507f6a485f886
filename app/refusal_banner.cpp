#include "app/refusal_banner.h"

#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_rect.h"

#include <sstream>

namespace sr::app {
namespace {

// Over the game's own canvases, whatever their order.
constexpr int BannerSortOrder = 1 << 20;
constexpr std::size_t LineCharacters = 36;

UiRect& stretched(Object& object, float margin) {
  UiRect& rect = object.add<UiRect>();
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.size = {-2 * margin, -2 * margin};
  return rect;
}

}  // namespace

std::string brokenIntoLines(const std::string& text, std::size_t width) {
  std::istringstream words(text);
  std::string out, line, word;
  auto endLine = [&] {
    if (line.empty()) return;
    out += (out.empty() ? "" : "\n") + line;
    line.clear();
  };
  while (words >> word) {
    while (word.size() > width) {
      endLine();
      line = word.substr(0, width);
      word.erase(0, width);
      endLine();
    }
    if (!line.empty() && line.size() + 1 + word.size() > width) endLine();
    line += (line.empty() ? "" : " ") + word;
  }
  endLine();
  return out;
}

void showRefusalBanner(Engine& engine, const std::string& refusal) {
  World& world = engine.world();
  Object& root = world.create("SceneRefusal");
  root.add<Canvas>().sortOrder = BannerSortOrder;
  world.markSurvivesLoads(root);
  Object& backdrop = world.create("Backdrop", &root);
  stretched(backdrop, 0);
  backdrop.add<Image>().color = Color(0.12f, 0.02f, 0.02f, 0.94f);
  Object& message = world.create("Message", &root);
  stretched(message, 60);
  Text& text = message.add<Text>();
  text.text = "The game cannot go on:\n\n" + brokenIntoLines(refusal, LineCharacters) + "\n\nClose the window to quit.";
  text.fontSizePixels = 44;
  text.alignment = TextAlignment::Center;
}

}  // namespace sr::app
