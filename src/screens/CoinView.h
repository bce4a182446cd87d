#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace engine::ui {
class Text;
}

// The coin counter: the running board's coins as big-number text, redrawn on
// every coin change. Without a running board the label keeps its last text.
class CoinView : public engine::Copyable<CoinView> {
  public:
    CoinView() = default;
    CoinView(const CoinView& other) : engine::Copyable<CoinView>(other), text(other.text) {}

    engine::Ref<engine::ui::Text> text;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCoinChanged();
};
