#pragma once

namespace content::templates {

// Registers the developer screens: the table sample ("DevTablePopup/DevTablePopup"),
// which F9 opens in a --dev run. Needs the content assets.
void RegisterDevTemplates();

} // namespace content::templates
