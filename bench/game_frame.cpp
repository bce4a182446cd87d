// The frame cost of the whole game in its busiest scene, at the 1080 x 1920
// reference: a full board of animated presidents, the income tick's sixteen
// floating labels every second, the HUD, and a popup opening every two seconds
// (shown for 1.5 s, then dismissed). One frame is everything the game does:
// input, every Update and routine, tweens and skeletons, layout, drawing, and
// waiting for the renderer to finish.
//
// The baseline is a bare SDL loop that draws the very same pictures: the
// game's own draw lists of 120 frames are recorded (every quad, text and
// clip), their textures uploaded once, and replayed quad by quad with
// SDL_RenderCopyF (a mesh, or a run of one picture with a quad turned, flipped
// or shaded, in one SDL_RenderGeometry) as a hand-written SDL program would.
// Both on the OpenGL renderer (offscreen driver, Mesa) and on the software
// renderer.
//
// The game draws its lists with their fill reduced (DrawList::ReduceFill), and
// the bare loop replays the reduced lists, blend modes included, so both fill
// the same pixels. PRESIDIUM_REDUCE_FILL=0 turns the reduction off in both.
// A second baseline (BareGameFrame with as_built 1) replays the lists as the
// game builds them, before any reduction, retained backdrop or baked picture:
// a plain SDL loop drawing every sprite of the scene.
//
// Counters: p50_ms and p99_ms of single frames, the draw calls and triangles
// of the last frame (engine) or the quads drawn per frame (bare), the time the
// fill reduction takes on one frame's list (engine), and the screens' worth of
// pixels a frame fills and blends (bare, on average). The game also gives its
// thread's CPU per frame (cpu_ms: llvmpipe rasterises on threads of its own)
// and the costliest frame of the popup cycle (worst_ms, the mean of that frame
// over the run's cycles; worst_at, its place in the cycle). Both sides give
// the CPU of all the process's threads per frame (all_cpu_ms), the
// rasteriser's included. backdrops and bakes: how many times the game drew its
// retained backdrop picture, and a baked picture, during the run.
// PRESIDIUM_FRAME_PHASES=1 prints, for every frame of the cycle, the mean wall
// and thread CPU ms and the CPU of each step of the frame.
// PRESIDIUM_FRAME_DUMP=N prints the commands of frame N of the cycle as drawn
// (picture size, blend, clip, triangles, screens filled).
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/BoardPopups.h"
#include "game_fixture.h"
#include "platform/core/Application.h"
#include "platform/core/FrameProfile.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Texture.h"
#include "ui/StackUI.h"

namespace {

using namespace engine;
using Clock = std::chrono::steady_clock;

constexpr int kW = 1080, kH = 1920;
constexpr int kFramesPerRun = 600;
constexpr int kCaptureFrames = 120;

// The popup cycle of the busiest scene.
void Drive(int64_t frame) {
    if (frame % 120 == 0) BoardPopups::ShowNewCharacter();
    if (frame % 120 == 90)
        if (StackUI* stack = StackUI::Instance()) stack->DismissAllFrames();
}

void Finish(SDL_Renderer* r) {
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<std::size_t>(p * static_cast<double>(v.size())))];
}

// ---- What the game drew, kept for the bare loop.

struct Recorded {
    struct Command {
        int texture = -1; // index into images; -1 solid colour
        int first = 0, count = 0;
        int clip = -1;
        BlendMode blend = BlendMode::Blend;
    };
    struct Frame {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        std::vector<Command> commands;
        std::vector<IntRect> clips;
    };
    std::vector<Image> images;
    std::vector<Frame> frames;
    Color clear = Color::black();
    double filled = 0, blended = 0; // per frame, in screens
};

// By renderer (software) and whether the lists are the reduced ones drawn or the ones built.
std::map<std::pair<bool, bool>, Recorded>& Recordings() {
    static std::map<std::pair<bool, bool>, Recorded> r;
    return r;
}

// Screens' worth of pixels a list fills, and of them the ones it blends.
struct Fill {
    double filled = 0, blended = 0;
};
Fill MeasureFill(const DrawList& list) {
    Fill f;
    for (const DrawList::Command& c : list.commands()) {
        const double area = CoveredArea(list, c, {0, 0, kW, kH}) / (kW * kH);
        f.filled += area;
        // As the device decides: an opaque texture under opaque colours needs no blending either.
        bool solid = c.texture && c.texture->opaque();
        for (int i = c.firstIndex; i < c.firstIndex + c.indexCount && solid; ++i)
            solid = list.vertices()[static_cast<std::size_t>(list.indices()[static_cast<std::size_t>(i)])]
                        .color.a == 255;
        if (c.blend != BlendMode::Opaque && !(solid && c.blend == BlendMode::Blend)) f.blended += area;
    }
    return f;
}

// Every command of a list: its picture's size, blend, clip, triangles and fill.
void Dump(const DrawList& list) {
    double total = 0, blended = 0;
    for (const DrawList::Command& c : list.commands()) {
        const double area = CoveredArea(list, c, {0, 0, kW, kH}) / (kW * kH);
        total += area;
        if (c.blend != BlendMode::Opaque) blended += area;
        std::fprintf(stderr, "%4dx%-4d %s%s clip %2d tris %4d fill %.3f\n",
                     c.texture ? c.texture->width() : 0, c.texture ? c.texture->height() : 0,
                     c.blend == BlendMode::Opaque     ? "opaque"
                     : c.blend == BlendMode::Additive ? "add   "
                                                      : "blend ",
                     c.texture && c.texture->opaque() ? "*" : " ", c.clip, c.indexCount / 3, area);
    }
    std::fprintf(stderr, "%zu commands, fill %.3f screens, blended %.3f\n", list.commands().size(), total,
                 blended);
}

struct Game {
    bench_game::DataDir dir;
    std::unique_ptr<bench_game::Renderer> renderer;
    std::unique_ptr<GameSession> session;
    int64_t frame = 0;

    explicit Game(bool software) {
        bench_game::SeedPlayedGame(dir.path());
        renderer = std::make_unique<bench_game::Renderer>(software);
        Log::SetQuiet(true);
        session =
            std::make_unique<GameSession>(bench_game::Options(dir.path(), kW, kH), GameSession::Extra{});
        // A headless run normally draws only the frames it captures; here every frame is drawn.
        session->pass().SetDrawOnlyWhenCapturing(false);
        if (const char* e = std::getenv("PRESIDIUM_REDUCE_FILL")) session->pass().SetReduceFill(e[0] != '0');
        // Pictures drawn, textures uploaded, the first income ticks and spawns done.
        for (int i = 0; i < 180; ++i)
            Step();
        if (StackUI* stack = StackUI::Instance()) stack->DismissAllFrames();
        frame = 0;
    }
    ~Game() {
        session.reset();
        Log::SetQuiet(false);
    }
    void Step() {
        Drive(frame++);
        session->Step(1.0f / 60.0f);
    }

    Recorded Record() {
        Recorded rec;
        rec.clear = session->pass().clearColor();
        std::map<std::pair<const Texture*, uint64_t>, int> seen;
        for (int f = 0; f < kCaptureFrames; ++f) {
            Step();
            const DrawList& list = session->pass().BuildDrawnFrame();
            const Fill fill = MeasureFill(list);
            rec.filled += fill.filled / kCaptureFrames;
            rec.blended += fill.blended / kCaptureFrames;
            Recorded::Frame out;
            out.vertices = list.vertices();
            out.indices = list.indices();
            out.clips = list.clips();
            for (const DrawList::Command& c : list.commands()) {
                Recorded::Command rc{-1, c.firstIndex, c.indexCount, c.clip, c.blend};
                if (c.texture && c.texture != Texture::White().get()) {
                    const auto key = std::make_pair(c.texture, c.texture->version());
                    auto it = seen.find(key);
                    if (it == seen.end()) {
                        it = seen.emplace(key, static_cast<int>(rec.images.size())).first;
                        rec.images.push_back(c.texture->image());
                    }
                    rc.texture = it->second;
                }
                out.commands.push_back(rc);
            }
            rec.frames.push_back(std::move(out));
        }
        return rec;
    }
};

void GameFrame(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    std::unique_ptr<Game> game;
    try {
        game = std::make_unique<Game>(software);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    SDL_Renderer* r = game->session->device().renderer();
    std::vector<double> ms, cpu;
    ms.reserve(kFramesPerRun);
    cpu.reserve(kFramesPerRun);
    const bool phases = std::getenv("PRESIDIUM_FRAME_PHASES") != nullptr;
    const int dumpAt =
        std::getenv("PRESIDIUM_FRAME_DUMP") ? std::atoi(std::getenv("PRESIDIUM_FRAME_DUMP")) : -1;
    Application& app = game->session->app();
    app.SetProfiling(phases);
    std::vector<FrameProfile> profile(kCaptureFrames);
    const int builds0 = game->session->pass().backdropBuilds();
    const int bakes0 = game->session->pass().bakeBuilds();
    std::vector<double> driveMs(kCaptureFrames);
    const double all0 = bench_game::ProcessCpuSeconds() * 1e3;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const double c0 = FrameProfile::ThreadCpuMs();
        const int64_t at = game->frame % kCaptureFrames;
        game->Step();
        Finish(r);
        if (dumpAt >= 0 && game->frame == kCaptureFrames + dumpAt + 1)
            Dump(game->session->pass().BuildDrawnFrame());
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        cpu.push_back(FrameProfile::ThreadCpuMs() - c0);
        if (phases) {
            FrameProfile& p = profile[static_cast<std::size_t>(at)];
            for (int k = 0; k < FrameProfile::kSteps; ++k)
                p.ms[k] += app.lastProfile().ms[k];
            driveMs[static_cast<std::size_t>(at)] += cpu.back() - app.lastProfile().total();
        }
    }
    app.SetProfiling(false);
    state.counters["all_cpu_ms"] = (bench_game::ProcessCpuSeconds() * 1e3 - all0) /
                                   static_cast<double>(std::max<std::size_t>(1, ms.size()));
    state.counters["backdrops"] = game->session->pass().backdropBuilds() - builds0;
    state.counters["bakes"] = game->session->pass().bakeBuilds() - bakes0;
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    {
        // Every run starts at the top of the cycle; each frame of it is averaged over the cycles.
        std::vector<double> wall(kCaptureFrames), thread(kCaptureFrames);
        std::vector<int> runs(kCaptureFrames);
        for (std::size_t i = 0; i < ms.size(); ++i) {
            wall[i % kCaptureFrames] += ms[i];
            thread[i % kCaptureFrames] += cpu[i];
            ++runs[i % kCaptureFrames];
        }
        std::size_t worst = 0;
        double cpuSum = 0;
        for (std::size_t f = 0; f < wall.size(); ++f) {
            const double n = std::max(1, runs[f]);
            wall[f] /= n, thread[f] /= n;
            if (wall[f] > wall[worst]) worst = f;
            if (phases) {
                std::fprintf(stderr, "frame %3zu wall %6.2f cpu %6.2f  outsideStep %5.2f", f, wall[f],
                             thread[f], driveMs[f] / n);
                for (int k = 0; k < FrameProfile::kSteps; ++k)
                    std::fprintf(stderr, "  %s %5.2f", FrameProfile::Name(k), profile[f].ms[k] / n);
                std::fprintf(stderr, "\n");
            }
        }
        for (double c : cpu)
            cpuSum += c;
        state.counters["cpu_ms"] = cpuSum / static_cast<double>(std::max<std::size_t>(1, cpu.size()));
        state.counters["worst_ms"] = wall[worst];
        state.counters["worst_at"] = static_cast<double>(worst);
    }
    {
        // What the fill reduction costs the game's thread, on the list of the last frame.
        const DrawList& built = game->session->pass().BuildFrame();
        DrawList reduced;
        constexpr int kRounds = 200;
        const auto t0 = Clock::now();
        for (int i = 0; i < kRounds; ++i)
            reduced.ReduceFill(built, {0, 0, kW, kH}, !software);
        state.counters["reduce_us"] =
            std::chrono::duration<double, std::micro>(Clock::now() - t0).count() / kRounds;
    }
    state.counters["draw_calls"] = game->session->pass().lastFrameStats().drawCalls;
    state.counters["triangles"] = game->session->pass().lastFrameStats().triangles;
    state.SetLabel(game->session->device().rendererName());
    if (!Recordings().count({software, false})) Recordings()[{software, false}] = game->Record();
}

// ---- The bare loop.

struct Op {
    bool copy = true;
    int texture = -1;
    SDL_Rect src{};
    SDL_FRect dst{};
    Color32 mod;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    int clip = -1;
    int firstIndex = 0, indexCount = 0; // geometry: into the frame's index list
};
struct BareFrame {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<SDL_Rect> clips;
    std::vector<Op> ops;
};

SDL_BlendMode ToSdl(BlendMode b) {
    return b == BlendMode::Additive ? SDL_BLENDMODE_ADD
           : b == BlendMode::Opaque ? SDL_BLENDMODE_NONE
                                    : SDL_BLENDMODE_BLEND;
}

// Six indices of an upright, unflipped, evenly tinted rectangle whose picture
// is whole texels: a copy. Anything else is drawn as the triangles it is.
bool AsCopy(const Recorded::Frame& f, const int* idx, const Image* img, Op& op, bool& exact) {
    int ids[4], n = 0;
    for (int k = 0; k < 6; ++k) {
        bool dup = false;
        for (int j = 0; j < n; ++j)
            dup = dup || ids[j] == idx[k];
        if (!dup) {
            if (n == 4) return false;
            ids[n++] = idx[k];
        }
    }
    if (n != 4) return false;
    const Vertex* v[4];
    for (int j = 0; j < 4; ++j)
        v[j] = &f.vertices[static_cast<std::size_t>(ids[j])];
    float x0 = v[0]->position.x, x1 = x0, y0 = v[0]->position.y, y1 = y0;
    for (const Vertex* p : v) {
        x0 = std::min(x0, p->position.x), x1 = std::max(x1, p->position.x);
        y0 = std::min(y0, p->position.y), y1 = std::max(y1, p->position.y);
        if (!(p->color == v[0]->color)) return false;
    }
    float u0 = -1, u1 = -1, t0 = -1, t1 = -1; // uv at x0/x1 and at y1 (top) / y0 (bottom)
    for (const Vertex* p : v) {
        const bool left = p->position.x == x0, right = p->position.x == x1;
        const bool top = p->position.y == y1, bottom = p->position.y == y0;
        if (!(left || right) || !(top || bottom)) return false;
        float& u = left ? u0 : u1;
        float& t = top ? t0 : t1;
        if ((u >= 0 && u != p->uv.x) || (t >= 0 && t != p->uv.y)) return false;
        u = p->uv.x, t = p->uv.y;
    }
    if (!(u0 < u1) || !(t0 < t1)) return false;
    op.mod = v[0]->color;
    op.dst = {x0, static_cast<float>(kH) - y1, x1 - x0, y1 - y0};
    if (img) {
        const float sx = u0 * img->width, sy = t0 * img->height, sw = (u1 - u0) * img->width,
                    sh = (t1 - t0) * img->height;
        auto whole = [](float a) { return std::abs(a - std::round(a)) < 0.01f; };
        if (!whole(sx) || !whole(sy) || !whole(sw) || !whole(sh)) return false;
        op.src = {static_cast<int>(std::lround(sx)), static_cast<int>(std::lround(sy)),
                  static_cast<int>(std::lround(sw)), static_cast<int>(std::lround(sh))};
        exact = exact && std::abs(op.dst.w - sw) < 0.01f && std::abs(op.dst.h - sh) < 0.01f &&
                std::abs(op.dst.x - std::round(op.dst.x)) < 0.01f &&
                std::abs(op.dst.y - std::round(op.dst.y)) < 0.01f;
    }
    return true;
}

void BareGameFrame(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    const bool asBuilt = state.range(1) != 0;
    if (!Recordings().count({software, asBuilt})) {
        try {
            Game game(software);
            if (asBuilt) game.session->pass().SetReduceFill(false);
            Recordings()[{software, asBuilt}] = game.Record();
        } catch (const std::exception& e) {
            state.SkipWithError(e.what());
            return;
        }
    }
    const Recorded& rec = Recordings()[{software, asBuilt}];

    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, software ? "dummy" : "offscreen", SDL_HINT_OVERRIDE);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        state.SkipWithError(SDL_GetError());
        return;
    }
    SDL_Window* win =
        SDL_CreateWindow("bare", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | (software ? 0 : SDL_WINDOW_OPENGL));
    SDL_Renderer* r =
        win ? SDL_CreateRenderer(win, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED)
            : nullptr;
    if (!r) {
        state.SkipWithError(SDL_GetError());
        if (win) SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return;
    }

    // Every frame as SDL calls; a texture samples smoothly only where some use
    // of it is not pixel for pixel.
    std::vector<BareFrame> frames;
    std::vector<bool> exact(rec.images.size(), true);
    std::size_t quads = 0;
    for (const Recorded::Frame& f : rec.frames) {
        BareFrame b;
        for (const Vertex& v : f.vertices)
            b.vertices.push_back(SDL_Vertex{{v.position.x, static_cast<float>(kH) - v.position.y},
                                            {v.color.r, v.color.g, v.color.b, v.color.a},
                                            {v.uv.x, v.uv.y}});
        for (const IntRect& c : f.clips)
            b.clips.push_back({c.x, kH - (c.y + c.height), c.width, c.height});
        b.indices = f.indices;
        for (const Recorded::Command& c : f.commands) {
            const Image* img = c.texture >= 0 ? &rec.images[static_cast<std::size_t>(c.texture)] : nullptr;
            // Rectangles are copies; a command with any other triangle is a mesh, drawn in one call as a
            // hand-written loop would draw it.
            std::vector<Op> copies;
            bool mesh = c.count % 6 != 0, ex = true;
            for (int i = 0; !mesh && i + 6 <= c.count; i += 6) {
                Op op;
                op.texture = c.texture;
                op.clip = c.clip;
                op.blend = ToSdl(c.blend);
                mesh = !AsCopy(f, &f.indices[static_cast<std::size_t>(c.first + i)], img, op, ex);
                copies.push_back(op);
            }
            if (mesh) {
                Op op;
                op.copy = false;
                op.texture = c.texture;
                op.clip = c.clip;
                op.blend = ToSdl(c.blend);
                op.firstIndex = c.first;
                op.indexCount = c.count - c.count % 3;
                if (c.texture >= 0) exact[static_cast<std::size_t>(c.texture)] = false;
                if (op.indexCount > 0) b.ops.push_back(op);
                continue;
            }
            if (c.texture >= 0)
                exact[static_cast<std::size_t>(c.texture)] = exact[static_cast<std::size_t>(c.texture)] && ex;
            quads += copies.size();
            b.ops.insert(b.ops.end(), copies.begin(), copies.end());
        }
        frames.push_back(std::move(b));
    }
    std::vector<SDL_Texture*> tex;
    for (std::size_t i = 0; i < rec.images.size(); ++i) {
        const Image& img = rec.images[i];
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureScaleMode(t, exact[i] ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        tex.push_back(t);
    }
    const SDL_Color clear{static_cast<Uint8>(rec.clear.r * 255), static_cast<Uint8>(rec.clear.g * 255),
                          static_cast<Uint8>(rec.clear.b * 255), 255};

    // The same early flush the game does, open to any SDL program: the first draw
    // of a frame handed to the GL driver at once (SDL_RenderFlush, then glFlush).
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    void (*glFlush)() = nullptr;
    if (info.name && std::string_view(info.name).starts_with("opengl"))
        glFlush = reinterpret_cast<void (*)()>(SDL_GL_GetProcAddress("glFlush"));

    std::size_t next = 0;
    auto draw = [&] {
        const BareFrame& f = frames[next++ % frames.size()];
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, 255);
        SDL_RenderClear(r);
        int clip = -2;
        bool flushed = false;
        for (const Op& op : f.ops) {
            if (op.clip != clip) {
                clip = op.clip;
                SDL_RenderSetClipRect(r, clip < 0 ? nullptr : &f.clips[static_cast<std::size_t>(clip)]);
            }
            SDL_Texture* t = op.texture >= 0 ? tex[static_cast<std::size_t>(op.texture)] : nullptr;
            if (op.copy) {
                if (t) {
                    SDL_SetTextureBlendMode(t, op.blend);
                    SDL_SetTextureColorMod(t, op.mod.r, op.mod.g, op.mod.b);
                    SDL_SetTextureAlphaMod(t, op.mod.a);
                    SDL_RenderCopyF(r, t, &op.src, &op.dst);
                } else {
                    SDL_SetRenderDrawBlendMode(r, op.blend);
                    SDL_SetRenderDrawColor(r, op.mod.r, op.mod.g, op.mod.b, op.mod.a);
                    SDL_RenderFillRectF(r, &op.dst);
                }
            } else {
                if (t)
                    SDL_SetTextureBlendMode(t, op.blend);
                else
                    SDL_SetRenderDrawBlendMode(r, op.blend);
                SDL_RenderGeometry(r, t, f.vertices.data(), static_cast<int>(f.vertices.size()),
                                   f.indices.data() + op.firstIndex, op.indexCount);
            }
            if (glFlush && !flushed) {
                SDL_RenderFlush(r);
                glFlush();
                flushed = true;
            }
        }
        SDL_RenderSetClipRect(r, nullptr);
        SDL_RenderPresent(r);
    };
    for (int i = 0; i < 10; ++i)
        draw();
    Finish(r);
    std::vector<double> ms;
    const double cpu0 = bench_game::ProcessCpuSeconds() * 1e3;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        draw();
        Finish(r);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    // Every thread's CPU, the renderer's rasteriser threads included: the fill's cost, less swayed by
    // other work on the machine than the wall clock.
    state.counters["all_cpu_ms"] = (bench_game::ProcessCpuSeconds() * 1e3 - cpu0) /
                                   static_cast<double>(std::max<std::size_t>(1, ms.size()));
    state.counters["p50_ms"] = Percentile(ms, 0.50);
    state.counters["p99_ms"] = Percentile(ms, 0.99);
    state.counters["quads"] = static_cast<double>(quads) / static_cast<double>(frames.size());
    state.counters["fill_screens"] = rec.filled;
    state.counters["blend_screens"] = rec.blended;
    state.SetLabel(info.name ? info.name : "?");
    for (SDL_Texture* t : tex)
        SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

BENCHMARK(GameFrame)
    ->ArgName("software")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kFramesPerRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BareGameFrame)
    ->ArgNames({"software", "as_built"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Iterations(kFramesPerRun)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace
