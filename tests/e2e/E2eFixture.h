#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "board/Game.h"
#include "board/SubGame.h"
#include "content/GameSession.h"
#include "content/ScriptPlayer.h"
#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/ModelAssets.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/sdk/AnalyticsSdk.h"
#include "platform/ui/Text.h"
#include "ui/StackUI.h"

namespace e2e {

// A data folder of its own for every test, removed afterwards.
class GameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("presidium-e2e-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        auto themes = ModelAssets::LoadThemes(ModelAssets::DefaultDir() / ModelAssets::kThemesFile);
        firstTheme_ = themes->Themes().front()->dataName;
    }
    void TearDown() override {
        session_.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }

    // Writes entries into the store before the game starts.
    template <class F> void WithStore(F&& f) {
        IPlayerPrefs::Open(dir_);
        f();
        IPlayerPrefs::Close();
    }

    // A device that has played before: first start done, consent given, and rated
    // (an unrated game at a sixth level opens the rating prompt over the board).
    static void PlayedBefore() {
        IPlayerPrefs::SetBool("FIRST_PLAY", true);
        IPlayerPrefs::SetInt("PrivacyStatement", 1);
        IPlayerPrefs::SetBool("RATED", true);
    }

    GameOptions Options() const {
        GameOptions o;
        o.dataDir = dir_.string();
        o.headless = true;
        o.width = size_.first;
        o.height = size_.second;
        return o;
    }

    GameSession& Start(std::vector<ScriptAction> script = {}, bool draw = false) {
        GameSession::Extra extra;
        extra.script = std::move(script);
        extra.nullDevice = !draw;
        extra.redrawInBackground = redrawInBackground_;
        session_ = std::make_unique<GameSession>(Options(), std::move(extra));
        return *session_;
    }

    void Stop() {
        if (session_) session_->Finish();
        session_.reset();
    }

    // The first theme's record as stored (reads a closed store afresh).
    std::shared_ptr<GameData> StoredRecord() {
        const bool wasOpen = IPlayerPrefs::IsOpen();
        if (!wasOpen) IPlayerPrefs::Open(dir_);
        auto record = IPlayerPrefs::Get<GameData>(firstTheme_);
        if (!wasOpen) IPlayerPrefs::Close();
        return record;
    }

    // A record whose board holds the given (cell, level) pieces, all active.
    static GameData RecordWith(std::initializer_list<std::pair<int, int>> pieces) {
        GameData d;
        for (const auto& [cell, level] : pieces)
            d.board->data[static_cast<size_t>(cell)]->Set(level, Square::Type::Active);
        return d;
    }

    // --- Driving the running game and reading its screens ---

    // A finger's tap on the topmost active element named `name` (as a script's
    // `tap` finds it), then `settle` seconds of play. False when there is none.
    bool Tap(const std::string& name, double settle = 0.5) {
        auto at = ScriptPlayer::FindUiPoint(name);
        if (!at) return false;
        engine::Input::ScheduleTouch(0, kFinger, engine::TouchPhase::Began, *at);
        engine::Input::ScheduleTouch(1, kFinger, engine::TouchPhase::Ended, *at);
        session_->StepSeconds(settle);
        return true;
    }

    // Frames until the running board's coins change (an income tick), at most two seconds:
    // a step taken right after it has a whole second before the next.
    void UntilIncomeTick() {
        const double before = Live()->Coin().Value();
        for (int i = 0; i < 120 && Live()->Coin().Value() == before; ++i)
            session_->Step();
    }

    // The running board's record; null without a board.
    static std::shared_ptr<GameData> Live() {
        Game* game = Game::Instance();
        return game && game->SubGame() ? game->SubGame()->GameData() : nullptr;
    }

    // The top frame of the popup stack when it is a T, else null.
    template <class T> static T* Top() {
        StackUI* stack = StackUI::Instance();
        return stack ? dynamic_cast<T*>(stack->Current()) : nullptr;
    }
    static size_t OpenFrames() {
        StackUI* stack = StackUI::Instance();
        return stack ? stack->GetFrames().size() : 0;
    }
    // The open frames, bottom first, by their objects' names.
    static std::vector<std::string> FrameNames() {
        std::vector<std::string> names;
        if (StackUI* stack = StackUI::Instance())
            for (const auto& frame : stack->GetFrames())
                if (auto* mono = dynamic_cast<MonoFrame*>(frame.get()))
                    names.push_back(mono->gameObject()->name());
        return names;
    }
    template <class T> static T* Find() { return engine::Scene::Active().FindFirstObjectOfType<T>(); }
    static std::string TextOf(const engine::Ref<engine::ui::Text>& label) {
        return label ? label->text() : std::string("<no label>");
    }

    // The analytics lines written so far, as {"event": …, "params": …} (time and session left out).
    std::vector<nlohmann::json> AnalyticsEvents() const {
        std::vector<nlohmann::json> out;
        std::ifstream in(dir_ / engine::AnalyticsSdk::kFileName);
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            const auto j = nlohmann::json::parse(line);
            out.push_back(
                {{"event", j.at("event")}, {"params", j.value("params", nlohmann::json::object())}});
        }
        return out;
    }
    static nlohmann::json Event(const std::string& name, nlohmann::json params) {
        return {{"event", name}, {"params", std::move(params)}};
    }

    // A theme's record as stored, by its save key (reads a closed store afresh).
    std::shared_ptr<GameData> StoredRecordOf(const std::string& dataName) {
        const bool wasOpen = IPlayerPrefs::IsOpen();
        if (!wasOpen) IPlayerPrefs::Open(dir_);
        auto record = IPlayerPrefs::Get<GameData>(dataName);
        if (!wasOpen) IPlayerPrefs::Close();
        return record;
    }

    // The game's themes as the data file gives them, read once.
    static const ThemeResource& Themes() {
        static const auto themes =
            ModelAssets::LoadThemes(ModelAssets::DefaultDir() / ModelAssets::kThemesFile);
        return *themes;
    }

    static constexpr int kFinger = 3;

    std::filesystem::path dir_;
    std::string firstTheme_;
    std::unique_ptr<GameSession> session_;
    // Pictures let go are drawn again off the main thread as in a window.
    std::pair<int, int> size_{540, 960}; // of the screen
    bool redrawInBackground_ = false;
};

} // namespace e2e
