#pragma once
#include <string>

#include "model/DateTime.h"
#include "platform/core/Object.h"
#include "ui/View.h"

namespace engine::ui {
class Text;
}

// The daily reward calendar as a list, one DailyRewardItem per reward in
// calendar order, with a countdown to the next day under it.
class DailyRewardView : public engine::Copyable<DailyRewardView, View> {
  public:
    // The countdown to the next day.
    engine::Ref<engine::ui::Text> text;

    // Every reward of the calendar; none while the calendar asset is missing.
    std::optional<std::vector<std::any>> GetData() override;

    // A span in the constant form: [-][d.]hh:mm:ss[.fffffff], the days only
    // when there is at least one, the seven fraction digits only when the
    // fraction is not zero.
    static std::string FormatTimeSpan(Ticks span);
    // The span cut to whole seconds: the countdown reads "23:59:59".
    static Ticks WholeSeconds(Ticks span);

  protected:
    void Update() override;
};
