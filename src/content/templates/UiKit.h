#pragma once
// Small builders for the pieces every screen of the game is made of, in the
// house style: rectangles, pictures, outlined labels, big and round buttons,
// coin prices, progress bars and the popup shell (dimmed backdrop, cream
// panel, title ribbon, close button). Template builders call them; nothing
// here runs while the game plays.
//
// Sizes and positions are canvas units at the 1080 x 1920 reference. A
// position is the offset of the element's centre from an anchor point of its
// parent's rectangle (anchor (0.5, 0.5): the parent's centre; (0, 1): its
// top-left corner), y up.
//
// Clicks: a handler bound with OnClick that captures engine::Ref handles (as
// the member form does) follows a template into every copy of it, because the
// handles inside the copy point at the copy.
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

#include <glm/vec2.hpp>

#include "platform/core/Color.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/render/TextMesh.h"
#include "ui/FrameType.h"

namespace engine {
namespace ui {
class Image;
class RectTransform;
class Text;
} // namespace ui
} // namespace engine
class MonoFrame;
class RippleButton;

namespace uikit {

// The palette of the interface.
namespace colors {
inline constexpr engine::Color Navy = engine::Color::Hex(0x1B2A4A);
inline constexpr engine::Color Ink = engine::Color::Hex(0x2B3A67);
inline constexpr engine::Color Cream = engine::Color::Hex(0xFFF8E7);
inline constexpr engine::Color Gold = engine::Color::Hex(0xFFD45C);
inline constexpr engine::Color White = engine::Color::white();
// Behind popups (the frame fades it to 80 %).
inline constexpr engine::Color Dim = engine::Color::Hex(0x0B1030);
// Dark text on cream panels.
inline constexpr engine::Color PanelText = engine::Color::Hex(0x33406B);
} // namespace colors

// Type sizes at the reference.
inline constexpr int TitleSize = 72;
inline constexpr int CaptionSize = 44;
inline constexpr int NumberSize = 64;
inline constexpr int BodySize = 40;

// The colours the button art comes in.
enum class Tone { Green, Blue, Orange, Red, Purple, Yellow };
// "ui/button/<tone>/active" or ".../disable".
std::string ButtonArt(Tone tone, bool active = true);
// "ui/round/<tone>/active" or ".../disable".
std::string RoundArt(Tone tone, bool active = true);

// ---- Rectangles ----------------------------------------------------------

// A rectangle of `size` whose centre sits `position` away from the point
// `anchor` of the parent's rectangle.
engine::ui::RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 position,
                               glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f});
// A rectangle covering the parent's, inset by the given margins.
engine::ui::RectTransform* Fill(const std::string& name, engine::Transform* parent, float left = 0,
                                float bottom = 0, float right = 0, float top = 0);
// The rectangle of a UI object.
engine::ui::RectTransform* RectOf(engine::GameObject* go);

// ---- Pictures --------------------------------------------------------------

// The art `artId` (see ArtLibrary.h) on a new rectangle; nine-slice art is
// drawn sliced. Decorations do not catch pointers unless `raycast`.
engine::ui::Image* Picture(const std::string& name, engine::Transform* parent, const std::string& artId,
                           glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f},
                           bool raycast = false);
// The same art on an existing image (sliced when it has borders).
void SetArt(engine::ui::Image* image, const std::string& artId);
// A plain colour over the whole parent.
engine::ui::Image* Tint(const std::string& name, engine::Transform* parent, const engine::Color& color,
                        bool raycast = false);
// A filled picture (fill amount 0..1) growing from the left, from the bottom or around the clock.
enum class FillFrom { Left, Bottom, Clock };
void MakeFilled(engine::ui::Image* image, FillFrom from, float amount = 1.0f);

// ---- Labels ----------------------------------------------------------------

struct LabelStyle {
    int size = CaptionSize;
    engine::Color color = colors::White;
    engine::TextAnchor align = engine::TextAnchor::MiddleCenter;
    // Light text on art gets an outline; 0 for none.
    float outline = 0.0f;
    engine::Color outlineColor = colors::Navy;
    // Drop shadow, x right and y up; (0, 0) for none.
    glm::vec2 shadow{0.0f};
    // Shrinks to fit the rectangle, down to `minSize`.
    bool fit = true;
    int minSize = 20;
};
// White with a navy outline and a soft shadow: text over art and buttons.
LabelStyle OnArt(int size = CaptionSize);
// Navy on the cream panels.
LabelStyle OnPanel(int size = BodySize);

engine::ui::Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
                        const LabelStyle& style, glm::vec2 position, glm::vec2 size,
                        glm::vec2 anchor = {0.5f, 0.5f});
void Restyle(engine::ui::Text* text, const LabelStyle& style);

// ---- Buttons ---------------------------------------------------------------

struct Button {
    engine::GameObject* root = nullptr;
    // The face picture, on the root (it catches the pointer).
    engine::ui::Image* face = nullptr;
    // Null for buttons without text.
    engine::ui::Text* caption = nullptr;
    RippleButton* ripple = nullptr;
};

// A big button with a darker bottom edge and its caption (button captions 44).
// Named `name`, which is what the play scripts tap.
Button BigButton(const std::string& name, engine::Transform* parent, Tone tone, const std::string& caption,
                 glm::vec2 position, glm::vec2 size = {420, 150}, glm::vec2 anchor = {0.5f, 0.5f});
// A round 140 x 148 button with an icon (art "ui/icon/<icon>") in it.
Button RoundButton(const std::string& name, engine::Transform* parent, Tone tone, const std::string& icon,
                   glm::vec2 position, glm::vec2 anchor = {0.5f, 0.5f});
// A text link: blue and underlined, on a clear strip of `size` that catches the tap.
Button LinkButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                  glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}, int fontSize = 42);
// The red round close button, named "CloseButton".
Button CloseButton(engine::Transform* parent, glm::vec2 position, glm::vec2 anchor = {1.0f, 1.0f});

// Runs `fn` on every click.
void OnClick(RippleButton* button, std::function<void()> fn);
// Calls target->member() on every click, while the target lives; a template's
// copies call their own copy of the target.
template <class T> void OnClick(RippleButton* button, T* target, void (T::*member)()) {
    OnClick(button, [ref = engine::Ref<T>(target), member] {
        if (T* t = ref.get()) (t->*member)();
    });
}

// ---- Compound pieces -----------------------------------------------------

// A coin followed by an amount, centred together in a row `size` big.
struct Price {
    engine::ui::RectTransform* root = nullptr;
    engine::ui::Image* coin = nullptr;
    engine::ui::Text* amount = nullptr;
};
Price PriceRow(const std::string& name, engine::Transform* parent, const std::string& amount,
               glm::vec2 position, glm::vec2 size, int fontSize = CaptionSize,
               glm::vec2 anchor = {0.5f, 0.5f});

// The experience bar: a dark trough and a green fill cropped from the left.
struct Bar {
    engine::ui::RectTransform* root = nullptr;
    engine::ui::Image* back = nullptr;
    engine::ui::Image* fill = nullptr;
};
Bar ProgressBar(const std::string& name, engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                float amount = 0.0f, glm::vec2 anchor = {0.5f, 0.5f});

// ---- Popups ----------------------------------------------------------------

// The common frame of a popup, built as a template (outside the scene):
//   <type>             the root, covering the screen
//     Fade             full-screen dimming picture (the frame's fadeC; catches every pointer)
//     Panel            the cream panel (the frame's mainC), `panelSize` big, centred `offsetY` above the
//     middle
//       Ribbon         the title ribbon across the panel's top edge
//         Title        the title, 72
//       Body           the inside of the panel below the ribbon, where the popup puts its content
//       CloseButton    at the panel's top-right corner (omitted when !withClose)
struct Popup {
    engine::GameObject* root = nullptr;
    engine::ui::Image* fade = nullptr;
    engine::ui::RectTransform* panel = nullptr;
    engine::ui::Image* panelImage = nullptr;
    engine::ui::Image* ribbon = nullptr;
    engine::ui::Text* title = nullptr;
    engine::ui::RectTransform* body = nullptr;
    // Null without a close button.
    RippleButton* close = nullptr;
};
struct PopupOptions {
    glm::vec2 panelSize{920, 1000};
    float offsetY = 0.0f;
    bool withClose = true;
    // Art of the ribbon; a theme's "theme/<t>/ribbon" gives its colour.
    std::string ribbonArt = "ui/ribbon";
    // The ribbon takes the colour of the theme being played whenever the popup opens.
    bool themedRibbon = true;
};
namespace detail {
Popup PopupShell(const std::string& typeName, const std::string& title, const PopupOptions& options);
} // namespace detail
// The shell of the frame type TFrame: its root is named after the type.
template <class TFrame> Popup PopupShell(const std::string& title, const PopupOptions& options = {}) {
    return detail::PopupShell(FrameTypeName<TFrame>(), title, options);
}

// Puts the frame component on the shell: its fadeC and mainC are the shell's
// backdrop and panel, and the close button runs its animated close.
void AttachFrame(Popup& popup, MonoFrame* frame);
template <class TFrame> TFrame* AddFrame(Popup& popup) {
    auto* frame = popup.root->AddComponent<TFrame>();
    AttachFrame(popup, frame);
    return frame;
}

// Turns its object slowly (rays behind a reward).
class Spinner : public engine::Copyable<Spinner> {
  public:
    float degreesPerSecond = 12.0f;
    void Update() override;
};

// Shows the current theme's version of a picture each time it becomes
// active: `pattern` names it with "{0}" for the theme id ("theme/{0}/ribbon").
// The image keeps its picture when the theme has none.
class ThemedArt : public engine::Copyable<ThemedArt> {
  public:
    std::string pattern;
    void OnEnable() override;
};

// Registers a loader for every picture of the art library under its id, so
// that game code finds the pictures the content records name (icons, logos)
// as sprite assets (engine::Resources::LoadAsset<engine::Sprite>(id)).
void RegisterArtSprites();

// How long a frame's template lives once built.
enum class FrameKeep {
    // A screen the player opens to look around (album, map, calendar, settings):
    // let go when it closes, built again on its next showing.
    UntilClosed,
    // A popup the board itself raises in play (level up, new president, new
    // area, win): it comes again and again, often at once after a merge, so it
    // stays built for the run and opens without building anything.
    WhileRunning,
};

namespace detail {
void RegisterFrameTemplate(const std::string& path, std::function<engine::GameObject*()> builder,
                           FrameKeep keep);
} // namespace detail
// Registers the template builder of the frame type TFrame under the path the
// frame stack loads that type from (FrameTemplatePath), so a renamed frame
// class moves its template with it. The builder runs on the first showing
// after the game starts or, for a frame kept until closed, after
// ReleaseFrameTemplates.
template <class TFrame>
void RegisterFrameTemplate(std::function<engine::GameObject*()> builder,
                           FrameKeep keep = FrameKeep::UntilClosed) {
    static_assert(std::is_base_of_v<MonoFrame, TFrame>, "a frame template is shown as a MonoFrame");
    detail::RegisterFrameTemplate(FrameTemplatePath<TFrame>(), std::move(builder), keep);
}

// Destroys the templates built so far of the frames kept until closed, with
// every template their builders made besides (a list's entry), so that the
// pictures of screens that are closed are not held; the next showing builds
// its frame again. Only while no frame is open: a frame's copy may still
// refer to them.
void ReleaseFrameTemplates();
// Frame templates built and alive now, of either kind.
std::size_t BuiltFrameTemplates(FrameKeep keep);

} // namespace uikit

// The name every frame's close button has, which scripts and tests tap (listed in the README),
// and the name of one of several objects of a name as a tap gives it: "MapItem 0".
namespace content::taps {
inline constexpr const char* kCloseButton = kFrameCloseButton;
inline std::string Nth(const char* name, int index) {
    return std::string(name) + " " + std::to_string(index);
}
} // namespace content::taps
