// The cost of one frame of a full game screen at the 1080 × 1920 reference,
// drawn through the engine (scene, sorting, batching, text cache, overlay
// layer) beside a bare SDL loop that draws the same pictures with
// SDL_RenderCopyF. Both run headless, on the OpenGL renderer (offscreen
// driver, Mesa) and on the software renderer, and wait for the frame to be
// finished before the next one.
//
// The screen: a background and the board picture, 16 cell tiles, 16 figures
// of 6 parts whose meshes are rewritten every frame (as the skeleton runtime
// does), 16 name labels, and a canvas of 40 images and 20 texts.
//
// Run: bench_render_frame  (prints the engine/bare ratio per renderer at the end;
// the median of six interleaved repetitions unless told otherwise)
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderPass.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Text.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"

namespace {

using namespace engine;

constexpr int kW = 1080, kH = 1920;
constexpr float kDt = 1.0f / 60.0f;

// A soft-edged rounded blob: alpha-blended edges like the real art.
Image Blob(int w, int h, uint8_t r, uint8_t g, uint8_t b, float roundness = 0.3f) {
    Image img(w, h);
    if (roundness <= 0.0f) { // square and opaque, like a scene background
        for (size_t i = 0; i < img.rgba.size(); i += 4)
            img.rgba[i] = r, img.rgba[i + 1] = g, img.rgba[i + 2] = b, img.rgba[i + 3] = 255;
        return img;
    }
    const float rad = roundness * static_cast<float>(std::min(w, h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float dx = std::max({rad - x - 0.5f, x + 0.5f - (w - rad), 0.0f});
            const float dy = std::max({rad - y - 0.5f, y + 0.5f - (h - rad), 0.0f});
            const float d = std::sqrt(dx * dx + dy * dy) - rad;
            const float a = std::clamp(0.5f - d, 0.0f, 1.0f);
            uint8_t* p = img.pixel(x, y);
            p[0] = r, p[1] = g, p[2] = b, p[3] = static_cast<uint8_t>(a * 255);
        }
    return img;
}

// What every frame draws, as pictures and where they go (screen pixels, y up).
struct Piece {
    std::shared_ptr<Texture> texture;
    Rect rect;
};
struct ScreenContent {
    std::vector<Piece> world; // background, board, tiles (static)
    std::vector<Piece> parts; // 16 × 6 figure parts (bobbing)
    std::vector<std::string> names;
    std::vector<glm::vec2> nameAt;
    std::vector<Piece> canvas; // 40 images
    std::vector<std::string> texts;
    std::vector<glm::vec2> textAt;
};

const ScreenContent& Content() {
    static const ScreenContent c = [] {
        ScreenContent s;
        s.world.push_back({Texture::Create(Blob(kW, kH, 90, 140, 200, 0.0f)), {0, 0, kW, kH}});
        s.world.push_back({Texture::Create(Blob(1000, 1320, 240, 220, 180, 0.05f)), {40, 300, 1000, 1320}});
        for (int i = 0; i < 16; ++i) {
            const float cx = 180 + (i % 4) * 240.0f, cy = 480 + (i / 4) * 320.0f;
            s.world.push_back(
                {Texture::Create(Blob(220, 300, 250, 240, 210, 0.18f)), {cx - 110, cy - 150, 220, 300}});
            const int sizes[6][2] = {{180, 120}, {130, 130}, {140, 70}, {60, 26}, {60, 26}, {40, 20}};
            const float offs[6][2] = {{0, -60}, {0, 40}, {0, 95}, {-25, 45}, {25, 45}, {0, 10}};
            for (int k = 0; k < 6; ++k) {
                const auto shade = static_cast<uint8_t>(60 + 30 * k + i * 5);
                s.parts.push_back(
                    {Texture::Create(Blob(sizes[k][0], sizes[k][1], shade, 90, 160, 0.45f)),
                     {cx + offs[k][0] - sizes[k][0] / 2.0f, cy + offs[k][1] - sizes[k][1] / 2.0f,
                      static_cast<float>(sizes[k][0]), static_cast<float>(sizes[k][1])}});
            }
            s.names.push_back("President " + std::to_string(i + 1));
            s.nameAt.push_back({cx, cy - 130});
        }
        for (int i = 0; i < 40; ++i) {
            const int w = 120 + (i % 5) * 50, h = 100 + (i % 3) * 40;
            const float x = static_cast<float>((i * 137) % (kW - w)),
                        y = i < 20 ? 1650.0f + (i % 2) * 120 : 20.0f + (i % 3) * 90;
            s.canvas.push_back(
                {Texture::Create(Blob(w, h, 255, static_cast<uint8_t>(120 + i * 3), 60, 0.25f)),
                 {x, y, static_cast<float>(w), static_cast<float>(h)}});
        }
        for (int i = 0; i < 20; ++i) {
            s.texts.push_back(i % 2 ? "LEVEL " + std::to_string(i) : std::to_string(1000 + i * 37) + "K");
            s.textAt.push_back({60.0f + (i % 5) * 200, i < 10 ? 1760.0f : 60.0f + (i % 3) * 60});
        }
        return s;
    }();
    return c;
}

TextStyle LabelStyle(int size) {
    TextStyle t;
    t.size = size;
    t.outline = 3;
    return t;
}

std::unique_ptr<RenderDevice> Open(bool software) {
    DisplayOptions o;
    o.backend = RenderBackend::Headless;
    o.width = kW;
    o.height = kH;
    o.forceSoftware = software;
    Log::SetQuiet(true);
    auto d = RenderDevice::Create(o);
    Log::SetQuiet(false);
    return d;
}

// Waits until the renderer has finished the frame.
void Finish(SDL_Renderer* r) {
    uint32_t px = 0;
    const SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_RGBA32, &px, 4);
    benchmark::DoNotOptimize(px);
}

void EngineFrame(benchmark::State& state) {
    const bool software = state.range(0) != 0;
    std::unique_ptr<RenderDevice> device;
    try {
        device = Open(software);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    const ScreenContent& c = Content();
    Application app;
    app.isHeadless = true;
    RenderPass pass(app, *device);
    GameObject* camGo = GameObject::Create("Main Camera");
    camGo->transform()->SetPosition({0, 0, -10});
    auto* cam = camGo->AddComponent<Camera>();
    cam->SetOrthographicSize(9.6f); // 100 px per unit
    auto toWorld = [](float x, float y) {
        return glm::vec3((x - kW / 2.0f) / 100.0f, (y - kH / 2.0f) / 100.0f, 0);
    };

    int order = 0;
    for (const Piece& p : c.world) {
        auto* sr = GameObject::Create("bg")->AddComponent<SpriteRenderer>();
        sr->SetSprite(Sprite::Create(p.texture));
        sr->transform()->SetPosition(toWorld(p.rect.centerX(), p.rect.centerY()));
        sr->SetSortingOrder(order++ < 2 ? -10 : 0);
    }
    std::vector<MeshRenderer*> figures;
    for (int i = 0; i < 16; ++i) {
        auto* mr = GameObject::Create("figure")->AddComponent<MeshRenderer>();
        mr->SetSortingOrder(1);
        mr->transform()->SetPosition(
            toWorld(c.nameAt[static_cast<size_t>(i)].x, c.nameAt[static_cast<size_t>(i)].y + 130));
        figures.push_back(mr);
        auto* label = GameObject::Create("name")->AddComponent<TextMesh>();
        label->SetFontSize(30);
        label->SetStyle(LabelStyle(30));
        label->SetText(c.names[static_cast<size_t>(i)]);
        label->SetSortingOrder(2);
        label->transform()->SetPosition(
            toWorld(c.nameAt[static_cast<size_t>(i)].x, c.nameAt[static_cast<size_t>(i)].y));
    }
    pass.AddOverlay(1000, [&c](DrawList& list) {
        for (const Piece& p : c.canvas)
            list.AddRect(p.texture.get(), p.rect, {}, {});
        for (size_t i = 0; i < c.texts.size(); ++i) {
            auto t = TextCache::Instance().Get(c.texts[i], LabelStyle(44));
            list.AddRect(t.get(),
                         {c.textAt[i].x, c.textAt[i].y, static_cast<float>(t->width()),
                          static_cast<float>(t->height())},
                         {}, {});
        }
    });

    int frame = 0;
    auto pose = [&] {
        // The skeleton's work: every part's quad rewritten with this frame's bob.
        for (int i = 0; i < 16; ++i) {
            Mesh& m = figures[static_cast<size_t>(i)]->mesh();
            m.Clear();
            const float bob = 4.0f * std::sin(0.1f * static_cast<float>(frame) + static_cast<float>(i));
            const glm::vec3 origin = figures[static_cast<size_t>(i)]->transform()->position() * 100.0f;
            for (int k = 0; k < 6; ++k) {
                const Piece& p = c.parts[static_cast<size_t>(i * 6 + k)];
                const float x0 = p.rect.x - kW / 2.0f - origin.x, y0 = p.rect.y - kH / 2.0f - origin.y + bob;
                const float x1 = x0 + p.rect.width, y1 = y0 + p.rect.height;
                m.AddQuad(
                    p.texture,
                    {{x0 / 100, y0 / 100}, {x1 / 100, y0 / 100}, {x1 / 100, y1 / 100}, {x0 / 100, y1 / 100}},
                    {}, {});
            }
        }
        ++frame;
    };
    for (int i = 0; i < 5; ++i) { // uploads and text rendering happen here
        pose();
        app.Step(kDt);
    }
    Finish(device->renderer());
    for (auto _ : state) {
        pose();
        app.Step(kDt);
        Finish(device->renderer());
    }
    state.counters["draw_calls"] = pass.lastFrameStats().drawCalls;
    state.counters["triangles"] = pass.lastFrameStats().triangles;
    state.SetLabel(device->rendererName());
}

void BareSdlFrame(benchmark::State& state) {
    const bool software = state.range(0) != 0;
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
    const ScreenContent& c = Content();
    auto upload = [r](const Image& img) {
        SDL_Texture* t =
            SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img.width, img.height);
        SDL_UpdateTexture(t, nullptr, img.rgba.data(), img.width * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        return t;
    };
    // The same picture as the engine's: smooth sampling where a picture moves
    // by fractions of a pixel (the bobbing figures, centred labels), nearest
    // where it sits pixel for pixel.
    std::map<const Texture*, SDL_Texture*> tex;
    for (const auto* list : {&c.world, &c.parts, &c.canvas})
        for (const Piece& p : *list)
            tex[p.texture.get()] = upload(p.texture->image());
    for (const Piece& p : c.parts)
        SDL_SetTextureScaleMode(tex[p.texture.get()], SDL_ScaleModeLinear);
    // Cached text textures with the very pixels the engine draws (outlined
    // labels), rendered once like any careful SDL program would.
    auto text = [&](const std::string& s, int size) {
        auto t = RenderText(s, LabelStyle(size));
        SDL_Texture* st = upload(t->image());
        if (t->width() % 2) SDL_SetTextureScaleMode(st, SDL_ScaleModeLinear); // centred on a half pixel
        return st;
    };
    std::vector<SDL_Texture*> names, texts;
    for (const auto& s : c.names)
        names.push_back(text(s, 30));
    for (const auto& s : c.texts)
        texts.push_back(text(s, 44));
    // The background is opaque: no blending, as the engine finds by itself.
    SDL_SetTextureBlendMode(tex[c.world[0].texture.get()], SDL_BLENDMODE_NONE);

    auto flip = [](const Rect& rc) { return SDL_FRect{rc.x, kH - rc.y - rc.height, rc.width, rc.height}; };
    int frame = 0;
    auto draw = [&] {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        for (const Piece& p : c.world) {
            const SDL_FRect d = flip(p.rect);
            SDL_RenderCopyF(r, tex[p.texture.get()], nullptr, &d);
        }
        for (int i = 0; i < 16; ++i) {
            const float bob = 4.0f * std::sin(0.1f * static_cast<float>(frame) + static_cast<float>(i));
            for (int k = 0; k < 6; ++k) {
                const Piece& p = c.parts[static_cast<size_t>(i * 6 + k)];
                Rect rc = p.rect;
                rc.y += bob;
                const SDL_FRect d = flip(rc);
                SDL_RenderCopyF(r, tex[p.texture.get()], nullptr, &d);
            }
        }
        for (int i = 0; i < 16; ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(names[static_cast<size_t>(i)], nullptr, nullptr, &w, &h);
            const glm::vec2 at = c.nameAt[static_cast<size_t>(i)];
            const SDL_FRect d =
                flip({at.x - w / 2.0f, at.y - h / 2.0f, static_cast<float>(w), static_cast<float>(h)});
            SDL_RenderCopyF(r, names[static_cast<size_t>(i)], nullptr, &d);
        }
        for (const Piece& p : c.canvas) {
            const SDL_FRect d = flip(p.rect);
            SDL_RenderCopyF(r, tex[p.texture.get()], nullptr, &d);
        }
        for (size_t i = 0; i < texts.size(); ++i) {
            int w = 0, h = 0;
            SDL_QueryTexture(texts[i], nullptr, nullptr, &w, &h);
            const SDL_FRect d =
                flip({c.textAt[i].x, c.textAt[i].y, static_cast<float>(w), static_cast<float>(h)});
            SDL_RenderCopyF(r, texts[i], nullptr, &d);
        }
        SDL_RenderPresent(r);
        ++frame;
    };
    for (int i = 0; i < 5; ++i)
        draw();
    Finish(r);
    for (auto _ : state) {
        draw();
        Finish(r);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    state.SetLabel(info.name ? info.name : "?");
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(win);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

// A reward's backdrop on OpenGL: two layers of turning light rays (mostly
// empty pictures, scaled up) over an opaque background, drawn as their
// rectangles (silhouette:0) or as their silhouettes (silhouette:1).
std::shared_ptr<Texture> RaysPicture(int size, int count) {
    Image img(size, size);
    const double c = size / 2.0, pi = std::acos(-1.0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c, r = std::hypot(dx, dy) / c;
            const double turn = std::fmod(std::atan2(dy, dx) / (2 * pi) * count + count + 0.5, 1.0) - 0.5;
            uint8_t* p = img.pixel(x, y);
            p[0] = p[1] = p[2] = 255;
            p[3] = r < 1 && std::abs(turn) < 0.225 ? static_cast<uint8_t>(std::lround(190 * (1 - r))) : 0;
        }
    return Texture::Create(std::move(img));
}

void SparseLayers(benchmark::State& state) {
    const bool silhouettes = state.range(0) != 0;
    std::unique_ptr<RenderDevice> device;
    try {
        device = Open(false);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
        return;
    }
    if (device->isSoftware()) {
        state.SkipWithError("no OpenGL renderer here");
        return;
    }
    Image bg(kW, kH);
    for (size_t i = 0; i < bg.rgba.size(); i += 4)
        bg.rgba[i] = 40, bg.rgba[i + 1] = 60, bg.rgba[i + 2] = 90, bg.rgba[i + 3] = 255;
    auto background = Texture::Create(std::move(bg));
    auto rays = RaysPicture(512, 16), wide = RaysPicture(512, 10);
    DrawList list, drawn;
    float turn = 0;
    for (auto _ : state) {
        list.Clear();
        list.AddRect(background.get(), {0, 0, kW, kH}, {}, {});
        list.AddRotatedRect(wide.get(), {230, 700, 620, 620}, {540, 1010}, -turn, {},
                            Color32{255, 240, 170, 200});
        list.AddRotatedRect(rays.get(), {230, 700, 620, 620}, {540, 1010}, turn, {},
                            Color32{255, 200, 60, 140});
        turn += 0.01f;
        drawn.ReduceFill(list, {0, 0, kW, kH}, silhouettes);
        device->Clear(Color::black());
        device->Draw(drawn);
        Finish(device->renderer());
        device->Present();
    }
    state.counters["triangles"] = drawn.triangleCount();
}
BENCHMARK(SparseLayers)->ArgName("silhouette")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK(EngineFrame)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BareSdlFrame)->ArgName("software")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the engine / bare ratio per renderer after the usual table.
class RatioReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the benchmark; without, its one run.
        for (const Run& r : runs) {
            if (r.error_occurred) continue;
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medians_[r.run_name.str()] = r.GetAdjustedRealTime();
            else if (r.run_type == Run::RT_Iteration)
                times_[r.run_name.str()] = r.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, t] : medians_)
            times_[name] = t;
        for (const char* arg : {"0", "1"}) {
            const std::string suffix = std::string("/software:") + arg + "/real_time";
            auto e = times_.find("EngineFrame" + suffix), b = times_.find("BareSdlFrame" + suffix);
            if (e == times_.end() || b == times_.end() || b->second <= 0) continue;
            std::printf("%s: engine %.2f ms, bare SDL %.2f ms, ratio %.2f\n",
                        arg[0] == '0' ? "opengl" : "software", e->second, b->second, e->second / b->second);
        }
    }

  private:
    std::map<std::string, double> times_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char** argv) {
    engine::Runtime runtime;
    // The renderers share the machine with everything else on it: by default the
    // runs are repeated and interleaved so that a busy moment does not land on one
    // side of the comparison only. Flags given on the command line come later and win.
    std::vector<char*> args{argv[0]};
    std::string defaults[] = {"--benchmark_repetitions=6", "--benchmark_enable_random_interleaving=true",
                              "--benchmark_report_aggregates_only=true"};
    for (auto& d : defaults)
        args.push_back(d.data());
    for (int i = 1; i < argc; ++i)
        args.push_back(argv[i]);
    int n = static_cast<int>(args.size());
    argv = args.data();
    argc = n;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
