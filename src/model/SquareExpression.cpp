/*
 * Finds a piece level's place in the current theme by address, so an equal copy gives -1.
 */
#include "model/SquareExpression.h"

#include "model/ThemeResource.h"

int SquareExpression::Index() const {
    auto registry = ThemeResource::Instance();
    // CurrentTheme() throws on an empty registry.
    if (!registry || registry->ThemeCount() == 0) return -1;
    const auto& sprites = registry->CurrentTheme()->sprites;
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i].get() == this) return static_cast<int>(i);
    return -1;
}
