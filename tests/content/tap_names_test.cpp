#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "content/templates/AlbumTemplates.h"
#include "content/templates/ConsentTemplates.h"
#include "content/templates/DailyTemplates.h"
#include "content/templates/HudTemplates.h"
#include "content/templates/MapTemplates.h"
#include "content/templates/PopupTemplates.h"
#include "content/templates/RateTemplates.h"
#include "content/templates/SettingsTemplates.h"
#include "content/templates/UiKit.h"

using namespace content::taps;

namespace {

// The names in backquotes of the README's list of what a script can tap, each
// without its index ("MapItem 0" is MapItem); the actions (`set NAME VALUE`) left out.
std::set<std::string> ReadmeTapNames() {
    std::ifstream in(std::string(PRESIDIUM_TEST_DATA) + "/../../README.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string readme = text.str();
    const std::string heading = "### Names a script can tap";
    const auto from = readme.find(heading);
    if (from == std::string::npos) return {};
    const auto to = readme.find("\n#", from + heading.size());
    const std::string list = readme.substr(from, to == std::string::npos ? std::string::npos : to - from);
    std::set<std::string> names;
    static const std::regex quoted("`([A-Z][A-Za-z]*)( [0-9]+)?`");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), quoted); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

} // namespace

// A name the templates give an object and the README does not list is one no
// script writer learns of; a listed name nothing carries is a tap that finds nothing.
TEST(TapNamesTest, TheReadmeListsTheNamesTheTemplatesExport) {
    const std::set<std::string> exported = {
        kCharacterUpgradeButton,
        kTimeUpgradeButton,
        kIncomeUpgradeButton,
        kAlbumButton,
        kMapButton,
        kSettingsButton,
        kCalendarButton,
        kCloseButton,
        kCollectButton,
        kContinueButton,
        kGoButton,
        kYesButton,
        kNoButton,
        kAcceptButton,
        kPolicyLink,
        kRateButton,
        kMapItem,
        kPresidentItem,
        kOkButton,
        kDailyRewardItem,
        kSoundButton,
        kMusicButton,
        kNotationButton,
        kMotionButton,
        kStatisticsButton,
        kPrivacyLink,
        kMusicVolume,
        kSoundVolume,
    };
    const std::set<std::string> listed = ReadmeTapNames();
    ASSERT_FALSE(listed.empty()) << "the README's list of names a script can tap was not found";
    std::vector<std::string> unlisted, unknown;
    std::set_difference(exported.begin(), exported.end(), listed.begin(), listed.end(),
                        std::back_inserter(unlisted));
    std::set_difference(listed.begin(), listed.end(), exported.begin(), exported.end(),
                        std::back_inserter(unknown));
    EXPECT_TRUE(unlisted.empty()) << "exported, not in the README: " << testing::PrintToString(unlisted);
    EXPECT_TRUE(unknown.empty()) << "in the README, exported by no template: "
                                 << testing::PrintToString(unknown);
}
