// Every president's name plate of every nation, drawn on the running board
// at a phone's and at the reference screen size: a name breaks only between
// its words, on at most two lines inside the plate, and its outline is laid
// out on the very lines of its fill.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "E2eFixture.h"
#include "board/SquareView.h"
#include "model/SquareExpression.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "platform/render/text_coverage.h"

namespace e2e {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    std::stringstream in(s);
    for (std::string part; std::getline(in, part, sep);)
        out.push_back(part);
    return out;
}

class NamePlateTest : public GameTest, public ::testing::WithParamInterface<std::pair<int, int>> {};

TEST_P(NamePlateTest, EveryNameBreaksBetweenWordsOnTwoLinesWithItsOutline) {
    WithStore([] { PlayedBefore(); });
    size_ = GetParam();
    Start({}, true);
    session_->StepSeconds(0.5);
    ThemeResource& themes = ThemeResource::Require();
    int checked = 0;
    for (int t = 0; t < themes.ThemeCount(); ++t) {
        auto board = Live()->board;
        for (const auto& cell : board->data)
            cell->Set(0, Square::Type::None);
        themes.SetCurrentThemeIndex(t);
        const int levels = static_cast<int>(themes.CurrentTheme()->sprites.size());
        for (int first = 0; first < levels; first += 16) {
            for (int i = 0; i < 16; ++i)
                board->data[static_cast<size_t>(i)]->Set(std::min(first + i, levels - 1), Square::Type::Active);
            session_->Step();
            for (const auto& view : Game::Instance()->SubGame()->SquareViews) {
                const std::string& name = view->SquareExpression()->name;
                SCOPED_TRACE(name);
                const engine::TextMesh& label = *view->name;
                const std::vector<std::string> lines = Split(label.text(), '\n');
                ASSERT_LE(lines.size(), 2u);
                // The lines joined again by a space give the name back: no break inside a word.
                std::string joined;
                for (const std::string& line : lines) {
                    EXPECT_FALSE(line.empty());
                    joined += (joined.empty() ? "" : " ") + line;
                }
                EXPECT_EQ(joined, name);
                const glm::vec2 size = label.size();
                EXPECT_LE(size.x, view->nameWidth + 0.1f);
                EXPECT_LE(size.y, view->nameHeight + 0.05f);
                ASSERT_TRUE(label.texture());
                EXPECT_LT(text_test::FillOutsideOutline(label.text(), label.rasterStyle()), 0.01);
                ++checked;
            }
        }
    }
    EXPECT_GE(checked, 160);
}

INSTANTIATE_TEST_SUITE_P(Screens, NamePlateTest,
                         ::testing::Values(std::pair{540, 960}, std::pair{1080, 1920}),
                         [](const auto& info) {
                             return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

} // namespace
} // namespace e2e
