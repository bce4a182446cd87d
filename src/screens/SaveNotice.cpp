#include "screens/SaveNotice.h"

#include "foundation/IPlayerPrefs.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Text.h"

void SaveNotice::Update() {
    const std::string& problem = IPlayerPrefs::IsOpen() ? IPlayerPrefs::SaveProblem() : std::string();
    if (!banner) return;
    const bool show = !problem.empty();
    if (banner->activeSelf() != show) banner->SetActive(show);
    if (show && text && text->text() != problem) text->SetText(problem);
}
