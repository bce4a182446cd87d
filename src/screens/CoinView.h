#pragma once
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transient.h"

namespace engine::ui {
class Text;
}

// The coin counter: the running board's coins as big-number text, redrawn on
// every coin change. Without a running board the label keeps its last text.
// A moment after each change the label renders the amount the next income
// tick will bring, so the tick's frame does not rasterise the new text.
class CoinView : public engine::Copyable<CoinView> {
  public:
    CoinView() = default;
    CoinView(const CoinView&) = default;

    engine::Ref<engine::ui::Text> text;

    // How long after a change the next amount is rendered, in game seconds:
    // away from the tick itself and from what the tick starts.
    static constexpr double PrepareDelay = 0.4;

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    void OnCoinChanged();
    engine::Routine PrepareNextAmount();

    engine::Transient<engine::RoutineHandle> prepare_;
};
