/*
 * Turns an event key into its name by using the key's number as an index into a fixed table.
 */
#include "foundation/EventKey.h"

// The names must stand in the order of the enum's values, without gaps: value 15 picks the
// sixteenth entry, DO_MERGE. The compiler does not check this, so a name left out shifts the ones
// after it, and a new key needs its name added at the matching place. The returned text is static,
// so the caller never frees it.
const char* EventKeyName(EventKey key) {
    static const char* const names[] = {"OnApplicationPause",
                                        "OnApplicationResume",
                                        "OnCoinChanged",
                                        "OnGemChanged",
                                        "MANAGER_INIT",
                                        "MANAGER_LOSE",
                                        "MANAGER_REPLAY",
                                        "MANAGER_NEXT",
                                        "MANAGER_STARTGAME",
                                        "MANAGER_WIN",
                                        "MANAGER_REVIVE",
                                        "SFX_CHANGE",
                                        "SOUND_CHANGE",
                                        "DO_EMPTY",
                                        "LOAD_LEVEL",
                                        "DO_MERGE",
                                        "DO_BUY",
                                        "COIN_COLLECTED",
                                        "OPEN_GIFT",
                                        "DO_RUN",
                                        "UNDO_RUN",
                                        "LEVEL_CHANGED",
                                        "EXP_CHANGED",
                                        "PET_RUN_MAX_CHANGED",
                                        "DISABLE_UP_SPEED",
                                        "ACTIVE_COIN_UP",
                                        "DISABLE_COIN_UP",
                                        "NEW_PET",
                                        "BOARD_CHANGED",
                                        "DELETE_PET",
                                        "ACTIVE_X2SPEED",
                                        "TIME_UPGRADE",
                                        "CHARACTER_UPGRADE",
                                        "INCOME_UPGRADE",
                                        "NEW_AREA",
                                        "OPTIONS_CHANGED",
                                        "COINS_EARNED_AWAY"};
    const auto i = static_cast<int32_t>(key);
    // An EventKey can hold a number that has no enumerator, so both ends are checked before
    // indexing. With 37 names, 36 is the last value accepted; -1 and 37 give the empty text.
    if (i < 0 || i >= static_cast<int32_t>(sizeof names / sizeof names[0])) return "";
    return names[i];
}
