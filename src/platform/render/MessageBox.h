#pragma once
#include <functional>
#include <string>

namespace engine {

// A message the player must see before the game goes away, shown in a box of
// the desktop's own (for a start that fails with no window yet). Returns
// false when no box could be shown (no display); the caller also writes the
// message where a terminal sees it.
bool ShowErrorBox(const std::string& title, const std::string& message);

// Tests: receives the boxes instead of the desktop; reset with nullptr.
void SetErrorBoxHandler(std::function<void(const std::string& title, const std::string& message)> handler);

} // namespace engine
