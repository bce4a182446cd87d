/*
 * Checks the key-value store behind IPlayerPrefs, the settings kept in it and the save files kept
 * beside it. Each test starts with the store opened on its own temporary folder and then works
 * through static functions that share that one open store. Scalars are stored by kind, records as
 * JSON text, and save files as separate files under the folder. Values set since the last Save are
 * written by Close, and a read made while the store is closed throws.
 */
#include <algorithm>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "foundation/GameServices.h"
#include "foundation/IPlayerPrefs.h"
#include "foundation/Settings.h"
#include "model/QuestProgress.h"
#include "platform/core/Log.h"
#include "platform/storage/PrefsStore.h"
#include "platform/storage/StorageTestUtil.h"

namespace {

using testing::HasSubstr;

class PrefsTest : public ::testing::Test {
  protected:
    void SetUp() override { IPlayerPrefs::Open(dir.path()); }
    // Members are destroyed in reverse order, so services has to stay declared after dir; swapped,
    // the folder would go first.
    TempDir dir;
    // The run's game services, dropped before the folder: the store is saved while it is there.
    GameServices services;
};

TEST_F(PrefsTest, TypedValuesAndDefaults) {
    EXPECT_TRUE(IPlayerPrefs::GetBool("flag", true));
    IPlayerPrefs::SetBool("flag", false);
    EXPECT_FALSE(IPlayerPrefs::GetBool("flag", true));
    // SetBool(false) stored the int 0, and a stored 0 wins over the default 9.
    EXPECT_EQ(IPlayerPrefs::GetInt("flag", 9), 0);
    IPlayerPrefs::SetInt("flag", 2); // only 1 reads as true
    EXPECT_FALSE(IPlayerPrefs::GetBool("flag", true));
    IPlayerPrefs::SetBool("flag", true);
    EXPECT_EQ(IPlayerPrefs::GetInt("flag"), 1);

    IPlayerPrefs::SetFloat("ratio", 0.1f);
    EXPECT_EQ(IPlayerPrefs::GetFloat("ratio", 5), 0.1f);
    IPlayerPrefs::SetString("name", "Odo");
    // A get of another kind reads the default.
    EXPECT_EQ(IPlayerPrefs::GetInt("name", -4), -4);
    // flag holds an int by now, and it is not converted: the float read gives its default 2.5.
    EXPECT_EQ(IPlayerPrefs::GetFloat("flag", 2.5f), 2.5f);
    EXPECT_EQ(IPlayerPrefs::GetString("ratio", "none"), "none");
    EXPECT_EQ(IPlayerPrefs::GetString("absent", "d"), "d");

    EXPECT_TRUE(IPlayerPrefs::HasKey("name"));
    IPlayerPrefs::DeleteKey("name");
    EXPECT_FALSE(IPlayerPrefs::HasKey("name"));
    IPlayerPrefs::DeleteAll();
    EXPECT_FALSE(IPlayerPrefs::HasKey("flag"));
}

TEST_F(PrefsTest, RecordsAsJsonText) {
    QuestProgress p;
    p.Progress = 12;
    p.Level = 3;
    IPlayerPrefs::Set("q", p);
    EXPECT_EQ(IPlayerPrefs::GetString("q"), R"({"Progress":12,"Level":3})");
    auto back = IPlayerPrefs::Get<QuestProgress>("q");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Progress, 12);
    EXPECT_EQ(back->Level, 3);
    // Each Get parses the text into a new object. back is still alive here, so the second one
    // can't reuse its address.
    EXPECT_NE(back, IPlayerPrefs::Get<QuestProgress>("q"));

    EXPECT_EQ(IPlayerPrefs::Get<QuestProgress>("absent"), nullptr);
    // Empty text counts as no record, like a missing key, while text that fails to parse throws,
    // so callers must handle both outcomes.
    IPlayerPrefs::SetString("q", "");
    EXPECT_EQ(IPlayerPrefs::Get<QuestProgress>("q"), nullptr);
    IPlayerPrefs::SetString("q", "{oops");
    EXPECT_THROW(IPlayerPrefs::Get<QuestProgress>("q"), engine::JsonError);
    IPlayerPrefs::DeleteKey("q");
    EXPECT_EQ(IPlayerPrefs::Get<QuestProgress>("q"), nullptr);
}

TEST_F(PrefsTest, SavedValuesSurviveAReopenAndCloseSavesPendingOnes) {
    IPlayerPrefs::SetInt("a", 1);
    IPlayerPrefs::Save();
    // Set after the Save, so only Close can have written it when the reopened store returns it.
    IPlayerPrefs::SetString("b", "pending");
    IPlayerPrefs::Close();
    EXPECT_FALSE(IPlayerPrefs::IsOpen());
    EXPECT_THROW(IPlayerPrefs::GetInt("a"), std::logic_error);

    IPlayerPrefs::Open(dir.path());
    EXPECT_EQ(IPlayerPrefs::GetInt("a"), 1);
    EXPECT_EQ(IPlayerPrefs::GetString("b"), "pending");
    EXPECT_EQ(IPlayerPrefs::DataDir(), dir.path());
}

TEST_F(PrefsTest, ASecondGameOnTheSameFolderIsRefused) {
    try {
        // SetUp already holds the store on this folder, so this second Open must throw; FAIL runs
        // only if it returns.
        engine::PrefsStore::Open(dir.path());
        FAIL();
    } catch (const engine::StoreError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Another Presidium process"));
    }
}

TEST_F(PrefsTest, GameFlagsAndRateAddress) {
    EXPECT_FALSE(Settings::Rated());
    EXPECT_FALSE(Settings::NewPresident());
    EXPECT_EQ(Settings::IndexNewPresident(), 0);
    EXPECT_FALSE(Settings::FirstPlay());
    Settings::SetRated(true);
    Settings::SetNewPresident(true);
    Settings::SetIndexNewPresident(6);
    Settings::SetFirstPlay(true);
    // The flags lie in the store as plain ints under fixed keys; renaming a key would make saved
    // flags read as unset.
    EXPECT_EQ(IPlayerPrefs::GetInt("RATED"), 1);
    EXPECT_EQ(IPlayerPrefs::GetInt("NEW_PRESIDENT"), 1);
    EXPECT_EQ(IPlayerPrefs::GetInt("INDEX_NEW_PRESIDENT"), 6);
    EXPECT_EQ(IPlayerPrefs::GetInt("FIRST_PLAY"), 1);
    Settings::SetNewPresident(false);
    EXPECT_FALSE(Settings::NewPresident());

    std::vector<std::string> opened;
    AppSettings::openUrl() = [&](const std::string& address) { opened.push_back(address); };
    Settings::Rate();
    EXPECT_EQ(opened,
              std::vector<std::string>{AppSettings::storeHost + "details?id=" + AppSettings::applicationId});
    // Spelled out in full because the check above is built from AppSettings' own constants and
    // would follow a change to them.
    EXPECT_EQ(opened[0], "https://play.google.com/store/apps/details?id=com.halvane.presidium");
}

TEST_F(PrefsTest, SaveFilesLiveApartFromTheStore) {
    using Files = IPlayerPrefs::FileData;
    EXPECT_EQ(Files::DeviceDataPath(), (dir.path() / "files").string() + "/");
    EXPECT_EQ(Files::LoadFile<QuestProgress>("slot"), nullptr);

    QuestProgress p;
    p.Progress = 40;
    Files::SaveFile(p, "slot");
    Files::SaveFile(p, "other");
    EXPECT_TRUE(Files::Exists("slot"));
    auto back = Files::LoadFile<QuestProgress>("slot");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->Progress, 40);

    // The temporary stream creates the file and closes it at the end of the statement, leaving
    // zero bytes for LoadFile to find.
    std::ofstream(Files::DeviceDataPath() + "empty");
    EXPECT_EQ(Files::LoadFile<QuestProgress>("empty"), nullptr);
    std::ofstream(Files::DeviceDataPath() + "junk") << "\xff\xff";
    EXPECT_THROW(Files::LoadFile<QuestProgress>("junk"), engine::JsonError);

    engine::LogCapture log;
    auto names = Files::GetNamesFile();
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"empty", "junk", "other", "slot"}));
    EXPECT_TRUE(log.Contains("File Name: slot", engine::LogLevel::Info));

    Files::DeleteFile("other");
    EXPECT_FALSE(Files::Exists("other"));
    Files::ClearSaveFile();
    EXPECT_TRUE(log.Contains(Files::DeviceDataPath(), engine::LogLevel::Info));
    EXPECT_TRUE(log.Contains("deleted " + Files::DeviceDataPath() + "slot", engine::LogLevel::Info));
    EXPECT_TRUE(Files::GetNamesFile().empty());
    // The store itself is untouched.
    EXPECT_TRUE(std::filesystem::exists(dir.path() / engine::PrefsStore::kFileName));
}

} // namespace
