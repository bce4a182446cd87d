#pragma once
#include "ui/View.h"

// The entries of the world map: every theme of the registry, in list order.
class MapView : public engine::Copyable<MapView, View> {
  public:
    std::optional<std::vector<std::any>> GetData() override;
};
