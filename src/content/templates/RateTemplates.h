#pragma once

namespace content::templates {

// Registers the rating prompt ("RateMePopup/RateMePopup").
void RegisterRateTemplates();

} // namespace content::templates

// The rating prompt's button (and the social settings' row of the same name), by the
// name scripts and tests tap (listed in the README).
namespace content::taps {
inline constexpr const char* kRateButton = "RateButton";
} // namespace content::taps
