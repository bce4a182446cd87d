/*
 * Polls the preferences store each frame and shows its save problem in a banner, hiding the banner
 * once the problem text is empty.
 */
#include "screens/SaveNotice.h"

#include <fmt/format.h>

#include "foundation/IPlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void SaveNotice::Update() {
    if (!banner) {
        engine::Log::ErrorOnce(GetInstanceID(), fmt::format("The save notice on {0} has no banner: a failing "
                                                            "save would not be shown",
                                                            gameObject()->name()));
        return;
    }
    // Asked every frame: the line is read in place, not copied.
    const std::string* problem = IPlayerPrefs::IsOpen() ? &IPlayerPrefs::SaveProblem() : nullptr;
    // A store that is not open gives a null pointer here and hides the banner too.
    const bool show = problem && !problem->empty();
    if (banner->activeSelf() != show) banner->SetActive(show);
    // The problem can change while the banner is up, so the text is compared as well.
    if (show && text && text->text() != *problem) text->SetText(*problem);
}
