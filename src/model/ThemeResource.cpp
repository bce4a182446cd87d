/*
 * Loads the registry of themes and moves the current theme index, which lives in the preference
 * store and not in the object. The setter stores the number unchecked; operator[] clamps it on the
 * way to a theme, so CurrentTheme() copes with an index out of range. NextTheme stops at the last
 * theme, while ChangedTheme wraps round to the first.
 */
#include "model/ThemeResource.h"

#include <stdexcept>

#include "foundation/IPlayerPrefs.h"
#include "model/ModelAssets.h"
#include "platform/core/Resources.h"

std::shared_ptr<ThemeResource> ThemeResource::Instance() {
    ModelAssets::EnsureRegistered();
    return engine::Resources::LoadAsset<ThemeResource>(RESOURCE);
}

ThemeResource& ThemeResource::Require() {
    auto instance = Instance();
    if (!instance) throw std::runtime_error("The theme registry \"" + RESOURCE + "\" is missing");
    // Resources keeps the registry alive for the run.
    return *instance;
}

int ThemeResource::CurrentThemeIndex() const {
    return IPlayerPrefs::GetInt(CURRENT_THEME, 0);
}

void ThemeResource::SetCurrentThemeIndex(int index) {
    IPlayerPrefs::SetInt(CURRENT_THEME, index);
}

int ThemeResource::AnimalCount() const {
    return static_cast<int>(CurrentTheme()->sprites.size());
}

const std::shared_ptr<Theme>& ThemeResource::operator[](int index) const {
    // Clamping cannot help an empty list: its upper bound would be -1.
    if (themes.empty()) throw std::logic_error("The theme registry holds no theme");
    if (index < 0) index = 0;
    if (index > ThemeCount() - 1) index = ThemeCount() - 1;
    return themes[static_cast<std::size_t>(index)];
}

std::shared_ptr<Theme> ThemeResource::operator[](const std::string& id) const {
    for (const auto& theme : themes)
        if (theme->id == id) return theme;
    return nullptr;
}

int ThemeResource::GetIndex(const Theme* theme) const {
    // Compares addresses, so a copy of a theme is not found.
    for (std::size_t i = 0; i < themes.size(); ++i)
        if (themes[i].get() == theme) return static_cast<int>(i);
    return -1;
}

void ThemeResource::NextTheme() {
    if (!ThemeEnd()) SetCurrentThemeIndex(CurrentThemeIndex() + 1);
}

void ThemeResource::ChangedTheme() {
    SetCurrentThemeIndex(CurrentThemeIndex() + 1);
    // With 3 themes, index 2 becomes 3 and then 0.
    if (CurrentThemeIndex() >= ThemeCount()) SetCurrentThemeIndex(0);
}

bool ThemeResource::ThemeUnlocked(const Theme& theme) const {
    // The look-up clamps, so a stored index beyond the end counts the last theme as current.
    return (*this)[CurrentThemeIndex()].get() == &theme || IPlayerPrefs::HasKey(theme.dataName);
}
