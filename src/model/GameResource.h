#pragma once
#include <memory>
#include <string>
#include <vector>

// The shared effect templates and name-plate backgrounds (ids the content code resolves).
class GameResource {
  public:
    static inline const std::string RESOURCE = "GameResource";

    // The loaded registry; null when the asset is missing.
    static std::shared_ptr<GameResource> Instance();

    std::string starEffect;
    std::string moneyEffect;
    std::string upgradeEffect;
    std::string newcharacter;
    std::vector<std::string> infoBackgrounds;

    // The background at `index` modulo the list's length; throws std::logic_error for an empty list.
    const std::string& GetInfoBackground(int index) const;
};
