#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "model/Theme.h"

// The registry of themes, in world-map order, and the current theme index
// (kept in the preference store, read on every access).
class ThemeResource {
  public:
    static inline const std::string CURRENT_THEME = "CURRENT_THEME_INDEX";
    // The resource name the registry is loaded by.
    static inline const std::string RESOURCE = "ThemeResource";

    // The loaded registry; null when the asset is missing.
    static std::shared_ptr<ThemeResource> Instance();
    // As Instance(), but a missing asset throws std::runtime_error (the game cannot run without it).
    static ThemeResource& Require();

    ThemeResource() = default;
    explicit ThemeResource(std::vector<std::shared_ptr<Theme>> list) : themes(std::move(list)) {}

    std::vector<std::shared_ptr<Theme>>& Themes() { return themes; }
    const std::vector<std::shared_ptr<Theme>>& Themes() const { return themes; }
    int ThemeCount() const { return static_cast<int>(themes.size()); }

    int CurrentThemeIndex() const;
    void SetCurrentThemeIndex(int index);
    const std::shared_ptr<Theme>& CurrentTheme() const { return (*this)[CurrentThemeIndex()]; }
    // The current theme is the last one (or the stored index lies beyond it).
    bool ThemeEnd() const { return CurrentThemeIndex() >= ThemeCount() - 1; }
    // Number of piece levels of the current theme.
    int AnimalCount() const;

    // The theme at `index` clamped into range.
    const std::shared_ptr<Theme>& operator[](int index) const;
    // The first theme with this id (exact); null when none has it.
    std::shared_ptr<Theme> operator[](const std::string& id) const;
    int GetIndex(const Theme* theme) const;

    void OpenTheme(int index) { SetCurrentThemeIndex(index); }
    void NextTheme();
    void ChangedTheme();
    void Initialize() {}

    bool ThemeUnlocked(const Theme& theme) const;

  private:
    std::vector<std::shared_ptr<Theme>> themes;
};
