#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "content/GameSession.h"
#include "foundation/IPlayerPrefs.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/ModelAssets.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"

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
    // (an unrated game at level 0 opens the rating prompt over the board).
    static void PlayedBefore() {
        IPlayerPrefs::SetBool("FIRST_PLAY", true);
        IPlayerPrefs::SetInt("PrivacyStatement", 1);
        IPlayerPrefs::SetBool("RATED", true);
    }

    GameOptions Options() const {
        GameOptions o;
        o.dataDir = dir_.string();
        o.headless = true;
        o.width = 540;
        o.height = 960;
        return o;
    }

    GameSession& Start(std::vector<ScriptAction> script = {}, bool draw = false) {
        GameSession::Extra extra;
        extra.script = std::move(script);
        extra.nullDevice = !draw;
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

    std::filesystem::path dir_;
    std::string firstTheme_;
    std::unique_ptr<GameSession> session_;
};

} // namespace e2e
