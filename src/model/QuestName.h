#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The quest identifiers; each quest's storage key is derived from its name.
enum class QuestName : std::int32_t {
    New_Adventure_Begins = 0,
    Never_Play_Alone = 1,
    Strength_In_Numbers = 2,
    Power_Overwhelming = 3,
    Greed_Is_Good = 4,
    The_Collector = 5,
    Mighty_Fighters = 6,
    Barbarian = 7,
    D_Rank = 8,
    C_Rank = 9,
    B_Rank = 10,
    A_Rank = 11,
    S_Rank = 12,
    Boss_Rush = 13,
    Epic_Crusaders = 14,
    New_Skill_Learnt = 15,
    Fish_Hoarder = 16,
    Treasure_Hunter = 17,
    High_Score = 18,
    Elite_Force = 19,
    Rush_Hour = 20,
    Total_Domination = 21,
    HERO_UpgradeLevel_1 = 99,
    HERO_UgradeSkill_1 = 100,
    HERO_UgradeSkill_2 = 101,
    HERO_Skin = 102,
    HERO_UpgradeLevel_2 = 103,
    ALLIES_Mana = 104,
    ALLIES_UpgradeLevel = 105,
    ALLIES_Rank = 106,
    ALLIES_ADD = 107,
    COMBAT_Participation = 108,
    COMBAT_Complete = 109,
    COMBAT_SingleBattle = 110,
    COMBAT_Synchronized = 111,
    COMBAT_KillBoss = 112,
    Other_Login = 113,
    Other_Gem = 114,
    Other_Safe = 115,
    COMBAT_TEMP = 116,
};

// The name as the enumeration spells it; a value outside it as its decimal number.
std::string QuestNameText(QuestName name);
// The value spelled `text` exactly; none for any other text.
std::optional<QuestName> ParseQuestName(std::string_view text);

// Kinds of reward.
enum class RewardType : std::int32_t { Default = -1, Currency = 0, Card = 1, Box = 2 };

std::string RewardTypeText(RewardType type);
std::optional<RewardType> ParseRewardType(std::string_view text);
