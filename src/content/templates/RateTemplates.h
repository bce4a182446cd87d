#pragma once

namespace content::templates {

// Registers the rating prompt ("RateMePopup/RateMePopup").
void RegisterRateTemplates();

} // namespace content::templates
