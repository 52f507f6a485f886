#pragma once
// The size of the screen (the window's drawable area, or the phone's display) in pixels.
// Backends set it when the window opens or changes size, between frames; the UI canvases
// scale to it and cameras take their aspect ratio from it. Pixel positions everywhere in
// the engine (pointer, UI rectangles, world-to-screen) have (0, 0) at the top left, x to
// the right and y downwards.

namespace sr {

class Screen {
 public:
  // Sizes below one pixel count as one, so aspect ratios and scales stay finite.
  void setSize(float widthPixels, float heightPixels) {
    widthPixels_ = widthPixels < 1 ? 1 : widthPixels;
    heightPixels_ = heightPixels < 1 ? 1 : heightPixels;
  }
  float widthPixels() const { return widthPixels_; }
  float heightPixels() const { return heightPixels_; }
  // Width over height (below 1 in portrait).
  float aspect() const { return widthPixels_ / heightPixels_; }

 private:
  // A portrait phone until a backend says otherwise; headless runs keep it.
  float widthPixels_ = 1080, heightPixels_ = 1920;
};

}  // namespace sr
