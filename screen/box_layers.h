#pragma once
// The boxes open over the main screen, bottom first, so that a resize lays
// everything out anew at once: the main screen at the terminal's new size,
// then each box drawn again in its new place, over what it covers now.

#include <functional>
#include <utility>
#include <vector>

namespace sidewise {

class BoxLayers {
 public:
  // What lays the main screen out anew at the terminal's size and draws it;
  // empty (before the main screen shows, and after) leaves a resize to the box.
  void SetBase(std::function<void()> base) { base_ = std::move(base); }

  // The main screen laid out anew and drawn, then every box open, bottom
  // first; false when there is no main screen to lay out.
  bool LayOutAnew();

 private:
  friend class BoxLayer;
  std::function<void()> base_;
  std::vector<const std::function<void()>*> boxes_;
};

// One open box in the layers while it lives: `redraw` saves again the cells
// it covers in its new place and draws it there as it stands now.
class BoxLayer {
 public:
  BoxLayer(BoxLayers* layers, std::function<void()> redraw);
  ~BoxLayer();
  BoxLayer(const BoxLayer&) = delete;
  BoxLayer& operator=(const BoxLayer&) = delete;

 private:
  BoxLayers* layers_;
  std::function<void()> redraw_;
};

}  // namespace sidewise
