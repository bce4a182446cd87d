#pragma once
#include "ui/MonoFrame.h"

// The frame the daily reward calendar (a DailyRewardView) is shown in, opened
// from the HUD's calendar button.
class DailyRewardPopup : public engine::Copyable<DailyRewardPopup, MonoFrame> {};
