#pragma once
// Random play for the long runs and the crash tests: drags between random
// cells, taps on random visible buttons, focus changes; and the checks that
// must hold after every frame of it.
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "board/Game.h"
#include "board/SquareView.h"
#include "board/SubGame.h"
#include "content/ContentAssets.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventData.h"
#include "platform/ui/RectTransform.h"
#include "ui/StackUI.h"

namespace soak {

// Resident memory of this process in bytes.
inline std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Bytes of the heap in use: apart from the allocator's fragmentation, which resident memory includes.
inline std::size_t HeapInUseBytes() {
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

// Pixels of every sprite the content made that something still holds (shown,
// kept for reuse, or held by a template).
inline std::size_t LiveSpriteBytes() {
    std::size_t bytes = 0;
    for (const auto& weak : content::ContentAssets::LiveSprites())
        if (auto sprite = weak.lock(); sprite && sprite->texture()) bytes += sprite->texture()->byteSize();
    return bytes;
}

// The running board on screen with no popup open.
inline bool BareBoard() {
    Game* game = Game::Instance();
    StackUI* stack = StackUI::Instance();
    return game && game->SubGame() && stack && stack->GetFrames().empty();
}

// The screen centre of board cell `cell`; none while there is no board.
inline std::optional<glm::vec2> CellPoint(int cell) {
    Game* game = Game::Instance();
    if (!game || !game->SubGame()) return std::nullopt;
    const auto& views = game->SubGame()->SquareViews;
    if (cell < 0 || cell >= static_cast<int>(views.size()) || !views[static_cast<std::size_t>(cell)])
        return std::nullopt;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const glm::vec3 s =
        cam->WorldToScreenPoint(views[static_cast<std::size_t>(cell)]->transform()->position());
    return glm::vec2(s.x, s.y);
}

namespace detail {
inline void CollectClickable(engine::GameObject* go, std::vector<glm::vec2>& out) {
    if (!go->activeInHierarchy()) return;
    if (auto* rt = go->GetComponent<engine::ui::RectTransform>()) {
        bool clickable = false;
        for (const auto& c : go->components())
            clickable = clickable || dynamic_cast<engine::ui::IPointerClickHandler*>(c.get()) != nullptr;
        if (clickable) {
            glm::vec3 corners[4];
            rt->GetWorldCorners(corners);
            const glm::vec2 centre((corners[0].x + corners[2].x) * 0.5f,
                                   (corners[0].y + corners[2].y) * 0.5f);
            if (centre.x >= 0 && centre.y >= 0 && centre.x < static_cast<float>(engine::Screen::width()) &&
                centre.y < static_cast<float>(engine::Screen::height()))
                out.push_back(centre);
        }
    }
    for (engine::Transform* child : go->transform()->children())
        CollectClickable(child->gameObject(), out);
}
} // namespace detail

// Centres of every active interface element that takes clicks and lies on the screen.
inline std::vector<glm::vec2> ClickablePoints() {
    std::vector<glm::vec2> out;
    for (engine::GameObject* root : engine::Scene::Active().roots())
        detail::CollectClickable(root, out);
    return out;
}

// Schedules a random action every so often; call once before every frame.
class RandomPlay {
  public:
    explicit RandomPlay(uint32_t seed) : rng_(seed) {}

    int64_t drags = 0, taps = 0, focusChanges = 0;
    bool changeFocus = true;

    void BeforeFrame(engine::Application& app) {
        ++frame_;
        if (focusBackAt_ >= 0 && frame_ >= focusBackAt_) {
            app.SetFocus(true);
            focusBackAt_ = -1;
        }
        if (frame_ < nextAt_ || engine::Input::scheduledCount() > 0) return;
        // 0.2 s to 2 s of game time between actions.
        nextAt_ = frame_ + Uniform(12, 120);
        const int roll = Uniform(0, 99);
        if (roll < 70)
            Drag();
        else if (roll < 95)
            Tap();
        else if (changeFocus && focusBackAt_ < 0) {
            app.SetFocus(false);
            focusBackAt_ = frame_ + Uniform(1, 30);
            ++focusChanges;
        }
    }

    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  private:
    static constexpr int kFinger = 5;

    void Drag() {
        Game* game = Game::Instance();
        if (!game || !game->SubGame() || !game->SubGame()->GameData()) return;
        const auto& cells = game->SubGame()->GameData()->board->data;
        const int n = static_cast<int>(cells.size());
        // Mostly from a piece, so that moves and merges happen; sometimes from anywhere.
        std::vector<int> pieces;
        for (int i = 0; i < n; ++i)
            if (cells[static_cast<std::size_t>(i)]->SquareType() == Square::Type::Active) pieces.push_back(i);
        int from = Uniform(0, n - 1);
        if (!pieces.empty() && Uniform(0, 9) < 8)
            from = pieces[static_cast<std::size_t>(Uniform(0, static_cast<int>(pieces.size()) - 1))];
        // Often onto an equal piece, so that the board climbs through the levels.
        int to = Uniform(0, n - 1);
        if (Uniform(0, 1) == 0)
            for (int i : pieces)
                if (i != from && cells[static_cast<std::size_t>(i)]->Value() ==
                                     cells[static_cast<std::size_t>(from)]->Value()) {
                    to = i;
                    break;
                }
        const auto a = CellPoint(from), b = CellPoint(to);
        if (!a || !b) return;
        using engine::TouchPhase;
        engine::Input::ScheduleTouch(0, kFinger, TouchPhase::Began, *a);
        for (int i = 1; i <= 4; ++i)
            engine::Input::ScheduleTouch(i, kFinger, TouchPhase::Moved,
                                         *a + (*b - *a) * (static_cast<float>(i) / 4));
        engine::Input::ScheduleTouch(5, kFinger, TouchPhase::Ended, *b);
        ++drags;
    }

    void Tap() {
        const std::vector<glm::vec2> points = ClickablePoints();
        if (points.empty()) return;
        const glm::vec2 p = points[static_cast<std::size_t>(Uniform(0, static_cast<int>(points.size()) - 1))];
        engine::Input::ScheduleTouch(0, kFinger, engine::TouchPhase::Began, p);
        engine::Input::ScheduleTouch(1, kFinger, engine::TouchPhase::Ended, p);
        ++taps;
    }

    std::mt19937 rng_;
    int64_t frame_ = 0;
    int64_t nextAt_ = 60;
    int64_t focusBackAt_ = -1;
};

// What must hold after every frame. Check() returns the first broken rule, empty when all hold.
class Invariants {
  public:
    std::string Check(const engine::LogCapture& log) {
        for (; logSeen_ < log.Entries().size(); ++logSeen_)
            if (log.Entries()[logSeen_].level == engine::LogLevel::Error)
                return "error in the log: " + log.Entries()[logSeen_].message;

        if (StackUI* stack = StackUI::Instance()) {
            std::set<const IFrame*> seen;
            for (const auto& ref : stack->GetFrames()) {
                const IFrame* f = ref.get();
                if (!f) return "a destroyed frame is still on the frame stack";
                if (!seen.insert(f).second) return "a frame is twice on the frame stack";
                if (f->Listener() != static_cast<IFrameListener*>(stack))
                    return "a frame on the stack has another owner";
            }
        }

        Game* game = Game::Instance();
        if (!game || !game->SubGame()) return {};
        const auto& record = game->SubGame()->GameData();
        if (!record || !record->board) return "the running board has no record";
        const auto& cells = record->board->data;
        if (cells.size() < 16) return "the board has " + std::to_string(cells.size()) + " cells";
        if (record.get() == lastRecord_ && cells.size() < lastCells_) return "the board lost cells";
        lastRecord_ = record.get();
        lastCells_ = cells.size();
        const auto themes = ThemeResource::Instance();
        const int levels =
            themes && themes->CurrentTheme() ? static_cast<int>(themes->CurrentTheme()->sprites.size()) : 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i]) return "cell " + std::to_string(i) + " is missing";
            if (cells[i]->SquareType() == Square::Type::None) continue;
            const int v = cells[i]->Value();
            if (v < 0 || v >= levels)
                return "cell " + std::to_string(i) + " holds level " + std::to_string(v) +
                       " outside the theme's " + std::to_string(levels);
        }
        if (record->currentExp < 0 || record->currentExp >= record->CurrentExpMax())
            return "experience " + std::to_string(record->currentExp) + " is not below its threshold " +
                   std::to_string(record->CurrentExpMax());
        if (!std::isfinite(record->Coin().Value())) return "the coins are not finite";
        return {};
    }

    // After a restart or a log clear.
    void Reset() {
        logSeen_ = 0;
        lastRecord_ = nullptr;
        lastCells_ = 0;
    }

  private:
    std::size_t logSeen_ = 0;
    const GameData* lastRecord_ = nullptr;
    std::size_t lastCells_ = 0;
};

} // namespace soak
