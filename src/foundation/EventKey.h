#pragma once
#include <cstdint>

// Every event of the game bus. Values are stable: integer keys and these keys
// share one table, so EventKey::DO_MERGE and the integer 15 are the same key.
enum class EventKey : int32_t {
    OnApplicationPause = 0,
    OnApplicationResume = 1,
    OnCoinChanged = 2, // payload: the new amount, a SecuredDouble copy
    OnGemChanged = 3,
    MANAGER_INIT = 4,
    MANAGER_LOSE = 5,
    MANAGER_REPLAY = 6,
    MANAGER_NEXT = 7,
    MANAGER_STARTGAME = 8,
    MANAGER_WIN = 9,
    MANAGER_REVIVE = 10,
    SFX_CHANGE = 11,   // payload: bool, the new sound-effects switch
    SOUND_CHANGE = 12, // payload: bool, the new music switch
    DO_EMPTY = 13,
    LOAD_LEVEL = 14,
    DO_MERGE = 15, // payload: the cell that received the merge
    DO_BUY = 16,
    COIN_COLLECTED = 17,
    OPEN_GIFT = 18,
    DO_RUN = 19,
    UNDO_RUN = 20,
    LEVEL_CHANGED = 21,
    EXP_CHANGED = 22,
    PET_RUN_MAX_CHANGED = 23,
    DISABLE_UP_SPEED = 24,
    ACTIVE_COIN_UP = 25,
    DISABLE_COIN_UP = 26,
    NEW_PET = 27,
    BOARD_CHANGED = 28,
    DELETE_PET = 29,
    ACTIVE_X2SPEED = 30,
    TIME_UPGRADE = 31,
    CHARACTER_UPGRADE = 32,
    INCOME_UPGRADE = 33,
    NEW_AREA = 34,
    OPTIONS_CHANGED = 35, // the player's notation, motion or a volume changed
    COINS_EARNED_AWAY = 36, // payload: the amount credited for the time away, a SecuredDouble copy
};

// The key's name as written above ("DO_MERGE"); empty for a value outside the list.
const char* EventKeyName(EventKey key);
