/*
 * Holds pointers to the redraw functions of the open boxes, in the order they were opened, and
 * runs them after the base.
 */
#include "screen/box_layers.h"

#include <algorithm>

namespace sidewise {

bool BoxLayers::LayOutAnew() {
  if (!base_) return false;
  base_();
  for (const std::function<void()>* redraw : boxes_) (*redraw)();
  return true;
}

BoxLayer::BoxLayer(BoxLayers* layers, std::function<void()> redraw)
    : layers_(layers), redraw_(std::move(redraw)) {
  if (layers_ != nullptr) layers_->boxes_.push_back(&redraw_);
}

BoxLayer::~BoxLayer() {
  if (layers_ == nullptr) return;
  auto& boxes = layers_->boxes_;
  // Found by address, so boxes may close in any order.
  boxes.erase(std::remove(boxes.begin(), boxes.end(), &redraw_), boxes.end());
}

}  // namespace sidewise
