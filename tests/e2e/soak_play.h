/*
 * Plays the game from a seed, checks its state as it runs and measures where its memory goes.
 * RandomPlay::BeforeFrame() schedules touches at points found by CellPoint() and
 * ClickablePoints(); after the frame, Invariants::Check() reads the log, the frame stack and the
 * running board. Both classes carry state from frame to frame, so one object of each should last
 * the whole run, with Reset() called on the invariants after a restart or a log clear.
 * SampleMemory() stands apart from them: it walks the scene and the content's sprite lists and
 * sorts picture bytes by what holds them.
 */
#pragma once
// Random play for the long runs and the crash tests: drags between random
// cells, taps on random visible buttons, focus changes; and the checks that
// must hold after every frame of it.
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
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
#include "content/art/ArtLibrary.h"
#include "content/templates/PresidentPrefabs.h"
#include "model/GameData.h"
#include "model/IArray.h"
#include "model/Square.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/PixelAllocator.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/Texture.h"
#include "platform/ui/EventData.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "ui/StackUI.h"

namespace soak {

// Resident memory of this process in bytes.
inline std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    // The second field of statm is the resident size, counted in pages; the first is read only to
    // get past it. If the file cannot be opened, both stay 0 and so does the result.
    statm >> pages >> resident;
    // Converts pages to bytes: 25,600 pages of 4,096 bytes are 104,857,600 bytes.
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

// Bytes of the heap in use: apart from the allocator's fragmentation, which resident memory includes.
inline std::size_t HeapInUseBytes() {
    // In glibc, uordblks leaves out the large blocks that malloc maps on their own, so hblkhd is
    // added, and then the pixel memory that the engine maps itself.
    return mallinfo2().uordblks + mallinfo2().hblkhd + engine::MappedPixelBytes();
}

// Pixels of every sprite the content made that something still holds (shown,
// kept for reuse, or held by a template).
inline std::size_t LiveSpriteBytes() {
    std::size_t bytes = 0;
    // The list holds weak pointers, so looking at it keeps no sprite alive and expired entries are
    // skipped. Bytes are added per sprite, so a texture shared by two listed sprites counts twice
    // here, while SampleMemory() counts it once.
    for (const auto& weak : content::ContentAssets::LiveSprites())
        if (auto sprite = weak.lock(); sprite && sprite->texture()) bytes += sprite->texture()->byteSize();
    return bytes;
}

// Where the process's memory is at one moment: the heap, and what holds pictures.
struct MemoryBreakdown {
    std::size_t resident = 0;
    std::size_t heapInUse = 0;  // small blocks in use (uordblks)
    std::size_t heapFree = 0;   // free blocks the heap keeps (fordblks)
    std::size_t heapMapped = 0; // blocks of their own mapping (hblkhd and pictures)
    std::size_t spritesLive = 0, spriteBytesLive = 0;
    // This and the next two split spriteBytesLive between them: each live texture falls into
    // exactly one of the three, so they add up to it.
    std::size_t spriteBytesInScene = 0;   // shown, or held by an object of the scene
    std::size_t spriteBytesKept = 0;      // kept for reuse and not in the scene
    std::size_t spriteBytesElsewhere = 0; // neither: templates, screens' own fields
    std::size_t artBytes = 0;
    std::size_t textBytes = 0, textEntries = 0;
    std::size_t figureTemplates = 0;
    std::size_t textures = 0, textureBytes = 0;
    std::size_t sceneObjects = 0;

    std::string Line() const {
        char buf[512];
        // The arguments must stay in the order of the format string, with %zu for counts and %.1f
        // for sizes. Dividing by 1e6 gives a double in decimal megabytes, so 104,857,600 bytes
        // print as 104.9. Text longer than the buffer is cut off, not written past its end.
        std::snprintf(buf, sizeof buf,
                      "resident %.1f, heap in use %.1f, heap free %.1f, mapped %.1f MB; sprites %zu "
                      "alive %.1f MB (scene %.1f, kept %.1f, elsewhere %.1f); art %.1f MB; text %zu %.1f MB; "
                      "figure templates %zu; textures %zu %.1f MB; scene objects %zu",
                      resident / 1e6, heapInUse / 1e6, heapFree / 1e6, heapMapped / 1e6, spritesLive,
                      spriteBytesLive / 1e6, spriteBytesInScene / 1e6, spriteBytesKept / 1e6,
                      spriteBytesElsewhere / 1e6, artBytes / 1e6, textEntries, textBytes / 1e6,
                      figureTemplates, textures, textureBytes / 1e6, sceneObjects);
        return buf;
    }
};

namespace detail {
// Walks the whole subtree, inactive objects included, because a hidden object still holds its
// pictures. The set is keyed by texture, so one shared by many objects is entered once, while
// every object visited is counted.
inline void CollectSceneSprites(engine::GameObject* go, std::set<const engine::Texture*>& out,
                                std::size_t& objects) {
    ++objects;
    auto add = [&](const std::shared_ptr<engine::Sprite>& sprite) {
        if (sprite && sprite->texture()) out.insert(sprite->texture().get());
    };
    for (const auto& c : go->components()) {
        if (auto* image = dynamic_cast<engine::ui::Image*>(c.get())) add(image->sprite());
        if (auto* renderer = dynamic_cast<engine::SpriteRenderer*>(c.get())) add(renderer->sprite());
        // A figure holds the sprites of all attachments in all its slots, whether or not they are
        // showing, so all of them are added.
        if (auto* figure = dynamic_cast<engine::SkeletonAnimation*>(c.get());
            figure && figure->skeletonData())
            for (const auto& slot : figure->skeletonData()->slots)
                for (const auto& attachment : slot.attachments)
                    add(attachment.sprite);
    }
    for (engine::Transform* child : go->transform()->children())
        CollectSceneSprites(child->gameObject(), out, objects);
}
} // namespace detail

inline MemoryBreakdown SampleMemory() {
    MemoryBreakdown m;
    m.resident = ResidentBytes();
    // A single snapshot supplies the three heap figures, so they describe the same moment.
    const struct mallinfo2 heap = mallinfo2();
    m.heapInUse = heap.uordblks;
    m.heapFree = heap.fordblks;
    m.heapMapped = heap.hblkhd + engine::MappedPixelBytes();
    // The scene and kept sets must be complete before the loop over live sprites, which looks each
    // texture up in them. The raw pointers serve only as keys.
    std::set<const engine::Texture*> inScene, kept, live;
    for (engine::GameObject* root : engine::Scene::Active().roots())
        detail::CollectSceneSprites(root, inScene, m.sceneObjects);
    for (const auto& weak : content::ContentAssets::KeptSprites())
        if (auto sprite = weak.lock(); sprite && sprite->texture()) kept.insert(sprite->texture().get());
    for (const auto& weak : content::ContentAssets::LiveSprites()) {
        auto sprite = weak.lock();
        // Skips expired sprites, sprites without a texture and textures already seen, for which
        // insert() reports false. The sprite count is therefore a count of distinct textures.
        if (!sprite || !sprite->texture() || !live.insert(sprite->texture().get()).second) continue;
        const std::size_t bytes = sprite->texture()->byteSize();
        ++m.spritesLive;
        m.spriteBytesLive += bytes;
        // The scene is asked first, so a texture that is both shown and kept for reuse counts as
        // in the scene only.
        if (inScene.count(sprite->texture().get()))
            m.spriteBytesInScene += bytes;
        else if (kept.count(sprite->texture().get()))
            m.spriteBytesKept += bytes;
        else
            m.spriteBytesElsewhere += bytes;
    }
    m.artBytes = content::ContentAssets::Art().cachedBytes();
    m.textBytes = engine::TextCache::Instance().bytes();
    m.textEntries = engine::TextCache::Instance().size();
    m.figureTemplates = content::templates::BuiltPresidentPrefabs();
    // Not a separate measurement: the totals are the live sprite textures plus the text cache
    // entries.
    m.textures = m.spritesLive + m.textEntries;
    m.textureBytes = m.spriteBytesLive + m.textBytes;
    return m;
}

// The running board on screen with no popup open.
inline bool BareBoard() {
    Game* game = Game::Instance();
    StackUI* stack = StackUI::Instance();
    // A missing game, board or stack gives false, so the answer is also no while the game is still
    // starting.
    return game && game->SubGame() && stack && stack->GetFrames().empty();
}

// The screen centre of board cell `cell`; none while there is no board.
inline std::optional<glm::vec2> CellPoint(int cell) {
    Game* game = Game::Instance();
    if (!game || !game->SubGame()) return std::nullopt;
    const auto& views = game->SubGame()->SquareViews;
    // The range is checked before the index is used, and a cell without a view gives no point
    // either.
    if (cell < 0 || cell >= static_cast<int>(views.size()) || !views[static_cast<std::size_t>(cell)])
        return std::nullopt;
    engine::Camera* cam = engine::Camera::main();
    if (!cam) return std::nullopt;
    const glm::vec3 s =
        cam->WorldToScreenPoint(views[static_cast<std::size_t>(cell)]->transform()->position());
    // The depth is dropped, since a touch needs only a position on the screen.
    return glm::vec2(s.x, s.y);
}

namespace detail {
inline void CollectClickable(engine::GameObject* go, std::vector<glm::vec2>& out) {
    // Stops at an inactive object together with everything below it, because no child of it can be
    // active in the hierarchy.
    if (!go->activeInHierarchy()) return;
    // An object without a RectTransform gives no point itself, but its children are still walked
    // below.
    if (auto* rt = go->GetComponent<engine::ui::RectTransform>()) {
        bool clickable = false;
        // One click handler is enough, and several on the same object still give one point, so
        // such an object is no likelier to be tapped.
        for (const auto& c : go->components())
            clickable = clickable || dynamic_cast<engine::ui::IPointerClickHandler*>(c.get()) != nullptr;
        if (clickable) {
            glm::vec3 corners[4];
            rt->GetWorldCorners(corners);
            // Takes corners 0 and 2 as opposite ones: (100, 200) and (300, 260) give the centre
            // (200, 230). Unlike in CellPoint(), no camera is involved; the corners are compared
            // with the screen size as they are.
            const glm::vec2 centre((corners[0].x + corners[2].x) * 0.5f,
                                   (corners[0].y + corners[2].y) * 0.5f);
            // The far edges are excluded: on a screen 1080 wide, x = 1079.5 counts and x = 1080
            // does not. Only the centre is tested, so an element partly off the screen can still
            // be included.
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
    // Nothing here tests whether another element covers the point, so a button beneath a popup can
    // be in the list too.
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
    // When false, the share of rolls meant for focus changes does nothing.
    bool changeFocus = true;

    void BeforeFrame(engine::Application& app) {
        ++frame_;
        // Handled before the early return below, so neither the pause between actions nor waiting
        // touches can delay the return of focus. A value of -1 means that no return is due.
        if (focusBackAt_ >= 0 && frame_ >= focusBackAt_) {
            app.SetFocus(true);
            focusBackAt_ = -1;
        }
        // Waits until earlier touches have been used up, so two gestures of the one finger cannot
        // overlap. The next time is left alone here, so an overdue action starts as soon as the
        // queue is empty.
        if (frame_ < nextAt_ || engine::Input::scheduledCount() > 0) return;
        // 0.2 s to 2 s of game time between actions.
        nextAt_ = frame_ + Uniform(12, 120);
        // Rolls 0 to 69 drag, 70 to 94 tap and 95 to 99 change focus: 70, 25 and 5 in a hundred.
        const int roll = Uniform(0, 99);
        if (roll < 70)
            Drag();
        else if (roll < 95)
            Tap();
        else if (changeFocus && focusBackAt_ < 0) {
            // Focus lost at frame 300 with a draw of 10 comes back at frame 310. The next action
            // can fall due after 12 frames and focus can stay away for 30, which is why the
            // condition rules out a second loss before the return.
            app.SetFocus(false);
            focusBackAt_ = frame_ + Uniform(1, 30);
            ++focusChanges;
        }
    }

    // Both ends are included, and lo must not be above hi, which is why Tap() leaves early when it
    // has no points.
    int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

  private:
    // All scheduled touches share this id, so the Began, Moved and Ended steps belong to one
    // contact.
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
        // Draws 0 to 7 of ten pick a piece; the others keep the random cell, which may be empty or
        // hold a piece as well.
        if (!pieces.empty() && Uniform(0, 9) < 8)
            from = pieces[static_cast<std::size_t>(Uniform(0, static_cast<int>(pieces.size()) - 1))];
        // Often onto an equal piece, so that the board climbs through the levels.
        int to = Uniform(0, n - 1);
        // Half of the drags look for the first piece with the same value. With levels 2, 0 and 2
        // in cells 1, 4 and 7 and a start at 7, the target is cell 1. Without a match the random
        // target stays, and it can be the start cell itself.
        if (Uniform(0, 1) == 0)
            for (int i : pieces)
                if (i != from && cells[static_cast<std::size_t>(i)]->Value() ==
                                     cells[static_cast<std::size_t>(from)]->Value()) {
                    to = i;
                    break;
                }
        const auto a = CellPoint(from), b = CellPoint(to);
        // Without a screen point for both ends nothing is scheduled or counted.
        if (!a || !b) return;
        using engine::TouchPhase;
        engine::Input::ScheduleTouch(0, kFinger, TouchPhase::Began, *a);
        // Moves in quarters of the way: from (100, 100) to (300, 500) the first step is (150, 200)
        // and the fourth is the target itself, so the finger is released where it last moved.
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
        // Press and release share one point with no move between them, which makes this a tap and
        // not a drag.
        engine::Input::ScheduleTouch(0, kFinger, engine::TouchPhase::Began, p);
        engine::Input::ScheduleTouch(1, kFinger, engine::TouchPhase::Ended, p);
        ++taps;
    }

    // Every choice draws from this one generator, so adding, removing or reordering a draw changes
    // all the play that follows for a given seed.
    std::mt19937 rng_;
    int64_t frame_ = 0;
    // The first action waits for frame 60, which leaves the game about a second to start.
    int64_t nextAt_ = 60;
    int64_t focusBackAt_ = -1;
};

// What must hold after every frame. Check() returns the first broken rule, empty when all hold.
class Invariants {
  public:
    std::string Check(const engine::LogCapture& log) {
        // Resumes where the last call stopped, so a long run does not read the whole log again
        // each frame. An error returns before the position moves on, so it is reported again by
        // the next call.
        for (; logSeen_ < log.Entries().size(); ++logSeen_)
            if (log.Entries()[logSeen_].level == engine::LogLevel::Error)
                return "error in the log: " + log.Entries()[logSeen_].message;

        if (StackUI* stack = StackUI::Instance()) {
            std::set<const IFrame*> seen;
            for (const auto& ref : stack->GetFrames()) {
                const IFrame* f = ref.get();
                // Must come before the owner check, which calls through the pointer.
                if (!f) return "a destroyed frame is still on the frame stack";
                if (!seen.insert(f).second) return "a frame is twice on the frame stack";
                if (f->Listener() != static_cast<IFrameListener*>(stack))
                    return "a frame on the stack has another owner";
            }
        }

        Game* game = Game::Instance();
        // With no board there is nothing more to check, which counts as all rules holding.
        if (!game || !game->SubGame()) return {};
        const auto& record = game->SubGame()->GameData();
        if (!record || !record->board) return "the running board has no record";
        const auto& cells = record->board->data;
        if (cells.size() < 16) return "the board has " + std::to_string(cells.size()) + " cells";
        // The same record may gain cells but not lose them: 20 cells and then 16 is an error,
        // while a different record with 16 starts a new comparison. The stored pointer only tells
        // records apart and is not followed.
        if (record.get() == lastRecord_ && cells.size() < lastCells_) return "the board lost cells";
        lastRecord_ = record.get();
        lastCells_ = cells.size();
        const auto themes = ThemeResource::Instance();
        // Without a current theme the count is 0, so any piece on the board is then reported.
        const int levels =
            themes && themes->CurrentTheme() ? static_cast<int>(themes->CurrentTheme()->sprites.size()) : 0;
        for (std::size_t i = 0; i < cells.size(); ++i) {
            if (!cells[i]) return "cell " + std::to_string(i) + " is missing";
            if (cells[i]->SquareType() == Square::Type::None) continue;
            const int v = cells[i]->Value();
            // Levels index the theme's sprites: with 10 sprites, 0 to 9 pass and 10 is reported.
            if (v < 0 || v >= levels)
                return "cell " + std::to_string(i) + " holds level " + std::to_string(v) +
                       " outside the theme's " + std::to_string(levels);
        }
        // Reaching the threshold must already have raised the level by the end of the frame. With
        // a threshold of 20, an experience of 19 passes and 20 is reported.
        if (record->currentExp < 0 || record->currentExp >= record->CurrentExpMax())
            return "experience " + std::to_string(record->currentExp) + " is not below its threshold " +
                   std::to_string(record->CurrentExpMax());
        // Catches infinity and NaN alike; a NaN would slip through an ordinary range comparison.
        if (!std::isfinite(record->Coin().Value())) return "the coins are not finite";
        return {};
    }

    // After a restart or a log clear.
    void Reset() {
        // A cleared log is shorter, so an old position would skip its new entries. The record is
        // forgotten too, since a new one may be placed at the same address and be taken for the
        // old.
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
