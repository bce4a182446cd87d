/*
 * Translates quest names and reward types to text and back by scanning two constant tables.
 * Loading uses the parsing direction for names in the quest file, and QuestData::Key uses the
 * printing direction to build storage keys. One table serves both directions, so the two spellings
 * cannot drift apart.
 */
#include "model/QuestName.h"

#include <array>
#include <utility>

namespace {

// These texts end up in storage keys and are matched against the quest file. Changing one makes
// stored progress under the old key unreachable. An enumerator without a row here prints as its
// number and cannot be parsed by name.
constexpr std::pair<QuestName, std::string_view> kQuestNames[] = {
    {QuestName::New_Adventure_Begins, "New_Adventure_Begins"},
    {QuestName::Never_Play_Alone, "Never_Play_Alone"},
    {QuestName::Strength_In_Numbers, "Strength_In_Numbers"},
    {QuestName::Power_Overwhelming, "Power_Overwhelming"},
    {QuestName::Greed_Is_Good, "Greed_Is_Good"},
    {QuestName::The_Collector, "The_Collector"},
    {QuestName::Mighty_Fighters, "Mighty_Fighters"},
    {QuestName::Barbarian, "Barbarian"},
    {QuestName::D_Rank, "D_Rank"},
    {QuestName::C_Rank, "C_Rank"},
    {QuestName::B_Rank, "B_Rank"},
    {QuestName::A_Rank, "A_Rank"},
    {QuestName::S_Rank, "S_Rank"},
    {QuestName::Boss_Rush, "Boss_Rush"},
    {QuestName::Epic_Crusaders, "Epic_Crusaders"},
    {QuestName::New_Skill_Learnt, "New_Skill_Learnt"},
    {QuestName::Fish_Hoarder, "Fish_Hoarder"},
    {QuestName::Treasure_Hunter, "Treasure_Hunter"},
    {QuestName::High_Score, "High_Score"},
    {QuestName::Elite_Force, "Elite_Force"},
    {QuestName::Rush_Hour, "Rush_Hour"},
    {QuestName::Total_Domination, "Total_Domination"},
    {QuestName::HERO_UpgradeLevel_1, "HERO_UpgradeLevel_1"},
    {QuestName::HERO_UgradeSkill_1, "HERO_UgradeSkill_1"},
    {QuestName::HERO_UgradeSkill_2, "HERO_UgradeSkill_2"},
    {QuestName::HERO_Skin, "HERO_Skin"},
    {QuestName::HERO_UpgradeLevel_2, "HERO_UpgradeLevel_2"},
    {QuestName::ALLIES_Mana, "ALLIES_Mana"},
    {QuestName::ALLIES_UpgradeLevel, "ALLIES_UpgradeLevel"},
    {QuestName::ALLIES_Rank, "ALLIES_Rank"},
    {QuestName::ALLIES_ADD, "ALLIES_ADD"},
    {QuestName::COMBAT_Participation, "COMBAT_Participation"},
    {QuestName::COMBAT_Complete, "COMBAT_Complete"},
    {QuestName::COMBAT_SingleBattle, "COMBAT_SingleBattle"},
    {QuestName::COMBAT_Synchronized, "COMBAT_Synchronized"},
    {QuestName::COMBAT_KillBoss, "COMBAT_KillBoss"},
    {QuestName::Other_Login, "Other_Login"},
    {QuestName::Other_Gem, "Other_Gem"},
    {QuestName::Other_Safe, "Other_Safe"},
    {QuestName::COMBAT_TEMP, "COMBAT_TEMP"},
};

constexpr std::pair<RewardType, std::string_view> kRewardTypes[] = {
    {RewardType::Default, "Default"},
    {RewardType::Currency, "Currency"},
    {RewardType::Card, "Card"},
    {RewardType::Box, "Box"},
};

} // namespace

std::string QuestNameText(QuestName name) {
    for (const auto& [value, text] : kQuestNames)
        if (value == name) return std::string(text);
    // This makes the conversion one-way: 50 prints as "50", but ParseQuestName("50") finds
    // nothing.
    return std::to_string(static_cast<std::int32_t>(name));
}

// The match is case-sensitive and nothing is trimmed, so "barbarian" is not found.
std::optional<QuestName> ParseQuestName(std::string_view text) {
    for (const auto& [value, spelled] : kQuestNames)
        if (spelled == text) return value;
    return std::nullopt;
}

// Default has the value -1 but a row of its own, so it prints as "Default"; a value without a row,
// such as 7, prints as "7".
std::string RewardTypeText(RewardType type) {
    for (const auto& [value, text] : kRewardTypes)
        if (value == type) return std::string(text);
    return std::to_string(static_cast<std::int32_t>(type));
}

// An empty result makes LoadQuests reject the file.
std::optional<RewardType> ParseRewardType(std::string_view text) {
    for (const auto& [value, spelled] : kRewardTypes)
        if (spelled == text) return value;
    return std::nullopt;
}
