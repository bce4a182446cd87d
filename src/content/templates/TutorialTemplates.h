#pragma once

namespace content::templates {

// Registers the first-start tutorial ("TutorialPopup/TutorialPopup"). Its
// pieces are the first three presidents of the first theme. Needs the content
// assets and the theme registry.
void RegisterTutorialTemplates();

} // namespace content::templates
