#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/BackgroundData.h"
#include "model/SquareExpression.h"

class GameData;

// One content set: a chain of piece levels, its areas and its saved progress
// (the record under `dataName`).
class Theme {
  public:
    std::string id;
    std::string name;
    // Preference key of this theme's progress record.
    std::string dataName;
    std::string icon;
    // Free-form parameters of the procedural art, as compact JSON text.
    std::string art;
    // One record per piece level, level 0 first.
    std::vector<std::shared_ptr<::SquareExpression>> sprites;
    // The areas, in look-up order.
    std::vector<std::shared_ptr<::BackgroundData>> backgroundDatas;

    // Position of this theme in the registry; -1 when absent.
    int Index() const;
    // The first area, in list order, that matches `level`; null when none does.
    std::shared_ptr<::BackgroundData> GetBackgroundData(int level) const;
    // The record of a piece level, the index clamped into range; null for an empty list.
    std::shared_ptr<::SquareExpression> SquareExpression(int index) const;
    void Initialize() {}

    // The saved progress, parsed anew on every read; null when none is saved.
    // Damaged text is set aside (see SavedRecords.h) and reads as none; a
    // record the game cannot play as it stands is repaired (RecordCheck.h) and
    // stored repaired.
    std::shared_ptr<::GameData> GameData() const;
    // Stores `data` as this theme's progress at once.
    void SetGameData(const ::GameData& data) const;
    // The area of the saved progress: of level 0 without a record, else of the record's highest piece.
    std::shared_ptr<::BackgroundData> BackgroundData() const;
    // The current theme, or one whose board has been saved.
    bool Unlocked() const;

  private:
    // The highest piece of the saved progress (0 without a record).
    int SavedLevel() const;

    // SavedLevel() as last read, while the store and its entries are the same:
    // cell views ask for the area on every redraw.
    struct SavedLevelCache {
        std::uint64_t store = 0;
        std::uint64_t revision = 0;
        std::string key;
        int level = 0;
    };
    mutable SavedLevelCache savedLevel_;
};
