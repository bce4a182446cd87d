/*
 * Builds the UI pieces of the game's screens as template objects and keeps track of them for the
 * run. Box and Fill place a rectangle through NewRect, and pictures, labels, buttons and the popup
 * shell add components on top of that. A piece made without a parent is a template of its own and
 * goes into the run's list. RegisterFrameTemplate wraps a frame's builder and compares that list
 * before and after it runs, so the frame is recorded together with the extra templates it made.
 * ReleaseFrameTemplates later destroys a record as one unit, and the end of the run destroys what
 * is left.
 */
#include "content/templates/UiKit.h"

#include <algorithm>
#include <vector>

#include "content/ContentAssets.h"
#include "content/art/ArtLibrary.h"
#include "foundation/GameServices.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "ui/MonoFrame.h"
#include "ui/RippleButton.h"

namespace uikit {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;
using engine::ui::Text;

// The names are path segments of the art ids, so each must match the art library's spelling
// exactly.
const char* ToneName(Tone tone) {
    switch (tone) {
    case Tone::Green:
        return "green";
    case Tone::Blue:
        return "blue";
    case Tone::Orange:
        return "orange";
    case Tone::Red:
        return "red";
    case Tone::Purple:
        return "purple";
    case Tone::Yellow:
        return "yellow";
    }
    // Reached only by a value outside the enumerators.
    return "blue";
}

// The templates each frame builder made (its frame first), for as long as they live.
struct BuiltFrame {
    // Handles that read as null once their object is destroyed, so users of the list test each
    // one. The frame must stay first: BuiltFrameTemplates judges the whole record by it.
    std::vector<engine::Ref<engine::GameObject>> own;
    FrameKeep keep = FrameKeep::UntilClosed;
};

// The run's templates. The end of the run destroys those still alive after the
// resources let go of theirs: the ones only a screen's field refers to (a list's
// entry) have no other owner.
struct RunTemplates {
    // Every template made here.
    std::vector<engine::Ref<engine::GameObject>> made;
    std::vector<BuiltFrame> built;

    // `built` holds only handles to objects that `made` lists too, so clearing it loses nothing.
    // The list is moved to a local before the loop, so the loop does not depend on the member
    // while objects are being destroyed. Each handle is tested when its turn comes, as its object
    // may be gone by then.
    ~RunTemplates() {
        built.clear();
        const std::vector<engine::Ref<engine::GameObject>> alive = std::move(made);
        made.clear();
        for (const auto& t : alive)
            if (engine::GameObject* go = t.get()) engine::DestroyImmediate(go);
    }
};

std::vector<engine::Ref<engine::GameObject>>& MadeTemplates() {
    return GameServices::Current().Get<RunTemplates>().made;
}

std::vector<BuiltFrame>& FrameTemplates() {
    return GameServices::Current().Get<RunTemplates>().built;
}

// Only parentless rectangles are listed in `made`; a child belongs to the template above it and
// needs no entry.
RectTransform* NewRect(const std::string& name, engine::Transform* parent) {
    // Under a template the child is a template child; at the top it is a template itself.
    engine::GameObject* go = parent ? engine::GameObject::CreateWith<RectTransform>(name, parent)
                                    : engine::GameObject::CreateTemplateWith<RectTransform>(name);
    // Dead handles are dropped on each addition, so the list does not grow as screens are released
    // and built again.
    if (!parent) {
        auto& made = MadeTemplates();
        std::erase_if(made, [](const engine::Ref<engine::GameObject>& t) { return !t; });
        made.emplace_back(go);
    }
    return static_cast<RectTransform*>(go->transform());
}

} // namespace

std::string ButtonArt(Tone tone, bool active) {
    return std::string("ui/button/") + ToneName(tone) + (active ? "/active" : "/disable");
}

std::string RoundArt(Tone tone, bool active) {
    return std::string("ui/round/") + ToneName(tone) + (active ? "/active" : "/disable");
}

// With both anchors on one point the size delta is the size itself, and the centred pivot makes
// the position that of the centre. For example, anchor (0, 1), position (100, -50) and size (120,
// 80) cover x 40 to 160 and 10 to 90 units below the parent's top edge.
RectTransform* Box(const std::string& name, engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                   glm::vec2 anchor) {
    RectTransform* rt = NewRect(name, parent);
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot({0.5f, 0.5f});
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

RectTransform* Fill(const std::string& name, engine::Transform* parent, float left, float bottom, float right,
                    float top) {
    RectTransform* rt = NewRect(name, parent);
    rt->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rt->SetPivot({0.5f, 0.5f});
    rt->SetOffsetMin({left, bottom});
    // Offsets run from the parent's top-right corner with x right and y up, so an inset there is
    // negative. Negative margins would make the rectangle larger than its parent.
    rt->SetOffsetMax({-right, -top});
    return rt;
}

// Gives null for a null object and also for one whose transform is not a RectTransform.
RectTransform* RectOf(engine::GameObject* go) {
    return go ? dynamic_cast<RectTransform*>(go->transform()) : nullptr;
}

// The id must resolve to a sprite, because its border is read straight away; ThemedArt therefore
// asks the library before calling this.
void SetArt(Image* image, const std::string& artId) {
    std::shared_ptr<engine::Sprite> sprite = content::ContentAssets::Sprite(artId);
    // Read before the sprite is moved into the image, after which the local pointer is empty.
    const bool sliced = !sprite->border().empty();
    image->SetSprite(std::move(sprite));
    // A filled image keeps its type, so new art on a progress bar does not undo its cropping.
    if (image->type() != Image::Type::Filled)
        image->SetType(sliced ? Image::Type::Sliced : Image::Type::Simple);
}

Image* Picture(const std::string& name, engine::Transform* parent, const std::string& artId,
               glm::vec2 position, glm::vec2 size, glm::vec2 anchor, bool raycast) {
    RectTransform* rt = Box(name, parent, position, size, anchor);
    auto* image = rt->gameObject()->AddComponent<Image>();
    SetArt(image, artId);
    image->SetRaycastTarget(raycast);
    return image;
}

Image* Tint(const std::string& name, engine::Transform* parent, const engine::Color& color, bool raycast) {
    RectTransform* rt = Fill(name, parent);
    auto* image = rt->gameObject()->AddComponent<Image>();
    image->SetColor(color);
    image->SetRaycastTarget(raycast);
    return image;
}

// Call it after the art is set: SetArt would leave the type Filled, but Picture starts from an
// image that is not filled yet and picks Sliced or Simple for it. The origin is a plain integer
// whose meaning depends on the fill method, so each case sets the two together.
void MakeFilled(Image* image, FillFrom from, float amount) {
    image->SetType(Image::Type::Filled);
    switch (from) {
    case FillFrom::Left:
        image->SetFillMethod(Image::FillMethod::Horizontal);
        image->SetFillOrigin(static_cast<int>(Image::OriginHorizontal::Left));
        break;
    case FillFrom::Bottom:
        image->SetFillMethod(Image::FillMethod::Vertical);
        image->SetFillOrigin(static_cast<int>(Image::OriginVertical::Bottom));
        break;
    case FillFrom::Clock:
        image->SetFillMethod(Image::FillMethod::Radial360);
        image->SetFillOrigin(static_cast<int>(Image::Origin360::Top));
        image->SetFillClockwise(true);
        break;
    }
    image->SetFillAmount(amount);
}

// Outline and shadow grow with the type but never go below 2 units. Size 72 gets an outline of 6
// and a shadow 4.5 down; size 20 would get 1.67 and 1.25, so both become 2.
LabelStyle OnArt(int size) {
    LabelStyle s;
    s.size = size;
    s.color = colors::White;
    s.outline = std::max(2.0f, size / 12.0f);
    s.outlineColor = colors::Navy;
    s.shadow = {0.0f, -std::max(2.0f, size / 16.0f)};
    return s;
}

LabelStyle OnPanel(int size) {
    LabelStyle s;
    s.size = size;
    s.color = colors::PanelText;
    return s;
}

// Writes every property of the style, including zero outline and shadow, so a label changed from
// OnArt to OnPanel keeps nothing of its old look.
void Restyle(Text* text, const LabelStyle& style) {
    text->SetFontSize(style.size);
    text->SetColor(style.color);
    text->SetAlignment(style.align);
    text->SetOutline(style.outline, style.outlineColor);
    text->SetShadow(style.shadow, colors::Navy.WithAlpha(0.45f));
    text->SetResizeTextForBestFit(style.fit);
    text->SetResizeTextMaxSize(style.size);
    // Keeps the range valid for small type: size 16 with the default minimum of 20 gives 16 to 16.
    text->SetResizeTextMinSize(std::min(style.minSize, style.size));
    // A fitted label wraps at its width and shrinks; an unfitted one keeps its size and may run
    // out past the rectangle.
    text->SetHorizontalOverflow(style.fit ? Text::HorizontalWrap::Wrap : Text::HorizontalWrap::Overflow);
    text->SetVerticalOverflow(Text::VerticalWrap::Overflow);
}

Text* Label(const std::string& name, engine::Transform* parent, const std::string& text,
            const LabelStyle& style, glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    RectTransform* rt = Box(name, parent, position, size, anchor);
    auto* label = rt->gameObject()->AddComponent<Text>();
    Restyle(label, style);
    label->SetText(text);
    return label;
}

Button LinkButton(const std::string& name, engine::Transform* parent, const std::string& caption,
                  glm::vec2 position, glm::vec2 size, glm::vec2 anchor, int fontSize) {
    const engine::Color blue = engine::Color::Hex(0x2A6FD6);
    Button b;
    RectTransform* rt = Box(name, parent, position, size, anchor);
    b.root = rt->gameObject();
    b.face = b.root->AddComponent<Image>();
    // Fully transparent, yet still an image that can be a raycast target, so the whole strip takes
    // the tap and not just the letters.
    b.face->SetColor(engine::Color(1, 1, 1, 0));
    b.face->SetRaycastTarget(true);
    b.ripple = b.root->AddComponent<RippleButton>();
    b.ripple->activeScale = 1.05f;
    LabelStyle style = OnPanel(fontSize);
    style.color = blue;
    b.caption = Label("Text", rt, caption, style, {0.0f, 0.0f}, {size.x - 20.0f, fontSize * 1.7f});
    // Under the words, about as wide as they are.
    const float rule = std::min(size.x - 60.0f, b.caption->preferredWidth() + 20.0f);
    // The width was measured after the caption had its style and text. On a strip 400 wide, words
    // 250 wide get a rule of 270, while words 380 wide are held to 340. At font size 42 the rule's
    // centre lies about 32 units below the middle.
    Tint("Underline", Box("Rule", rt, {0.0f, -fontSize * 0.76f}, {rule, 4.0f}), blue);
    return b;
}

// The caption's place scales with the button. At the default 420 x 150 its centre is 6 units above
// the middle, in a box of 360 x 90 that longer text shrinks to fit.
Button BigButton(const std::string& name, engine::Transform* parent, Tone tone, const std::string& caption,
                 glm::vec2 position, glm::vec2 size, glm::vec2 anchor) {
    Button b;
    RectTransform* rt = Box(name, parent, position, size, anchor);
    b.root = rt->gameObject();
    b.face = b.root->AddComponent<Image>();
    SetArt(b.face, ButtonArt(tone));
    b.face->SetRaycastTarget(true);
    b.ripple = b.root->AddComponent<RippleButton>();
    b.ripple->activeScale = 1.08f;
    // The face's lower edge is its darker lip: the caption sits on the lighter top.
    b.caption = Label("Caption", rt, caption, OnArt(CaptionSize), {0.0f, size.y * 0.04f},
                      {size.x - 60.0f, size.y * 0.6f});
    return b;
}

Button RoundButton(const std::string& name, engine::Transform* parent, Tone tone, const std::string& icon,
                   glm::vec2 position, glm::vec2 anchor) {
    Button b;
    RectTransform* rt = Box(name, parent, position, {140.0f, 148.0f}, anchor);
    b.root = rt->gameObject();
    b.face = b.root->AddComponent<Image>();
    SetArt(b.face, RoundArt(tone));
    b.face->SetRaycastTarget(true);
    b.ripple = b.root->AddComponent<RippleButton>();
    b.ripple->activeScale = 1.12f;
    // The disc sits 8 units above the picture's centre (its shadow hangs below).
    Picture("Icon", rt, "ui/icon/" + icon, {0.0f, 8.0f}, {96.0f, 96.0f});
    return b;
}

Button CloseButton(engine::Transform* parent, glm::vec2 position, glm::vec2 anchor) {
    Button b;
    RectTransform* rt = Box(kFrameCloseButton, parent, position, {120.0f, 120.0f}, anchor);
    b.root = rt->gameObject();
    b.face = b.root->AddComponent<Image>();
    SetArt(b.face, "ui/close");
    b.face->SetRaycastTarget(true);
    b.ripple = b.root->AddComponent<RippleButton>();
    b.ripple->activeScale = 1.12f;
    return b;
}

// Adds to the handlers already bound and replaces none, so binding the same action twice runs it
// twice per click.
void OnClick(RippleButton* button, std::function<void()> fn) {
    button->onClick.AddListener(std::move(fn));
}

Price PriceRow(const std::string& name, engine::Transform* parent, const std::string& amount,
               glm::vec2 position, glm::vec2 size, int fontSize, glm::vec2 anchor) {
    Price p;
    p.root = Box(name, parent, position, size, anchor);
    auto* row = p.root->gameObject()->AddComponent<engine::ui::HorizontalLayoutGroup>();
    row->SetChildAlignment(engine::TextAnchor::MiddleCenter);
    row->SetSpacing(fontSize * 0.2f);
    // The group sizes its children from their preferred sizes. With expansion off below, spare
    // width stays outside the pair, which keeps coin and amount side by side in the middle.
    row->SetChildControlWidth(true);
    row->SetChildControlHeight(true);
    row->SetChildForceExpandWidth(false);
    row->SetChildForceExpandHeight(false);

    // The coin is a little taller than the digits and a whole number of units: font size 44 gives
    // 57.2, so 57.
    const float coinSize = std::round(fontSize * 1.3f);
    p.coin = Picture("Coin", p.root, "ui/coin", {0.0f, 0.0f}, {coinSize, coinSize});
    // Since the group controls the children's size, the coin has to state the size it wants here;
    // its rectangle alone would not hold it.
    auto* coinLayout = p.coin->gameObject()->AddComponent<engine::ui::LayoutElement>();
    coinLayout->SetPreferredWidth(coinSize);
    coinLayout->SetPreferredHeight(coinSize);

    LabelStyle style = OnArt(fontSize);
    // Fitting is off so that the amount keeps its type size, whatever width the row gives it.
    style.fit = false;
    style.align = engine::TextAnchor::MiddleLeft;
    p.amount = Label("Amount", p.root, amount, style, {0.0f, 0.0f}, {size.x - coinSize, size.y});
    return p;
}

// The fill is as large as the trough and is cropped, not resized: at amount 0.25 a bar 400 wide
// shows the left 100 units of it. To move the bar later, change the fill amount and not the
// rectangle.
Bar ProgressBar(const std::string& name, engine::Transform* parent, glm::vec2 position, glm::vec2 size,
                float amount, glm::vec2 anchor) {
    Bar b;
    b.root = Box(name, parent, position, size, anchor);
    b.back = b.root->gameObject()->AddComponent<Image>();
    SetArt(b.back, "ui/xp_back");
    b.back->SetRaycastTarget(false);
    b.fill = Picture("Fill", b.root, "ui/xp_fill", {0.0f, 0.0f}, size);
    MakeFilled(b.fill, FillFrom::Left, amount);
    return b;
}

Popup detail::PopupShell(const std::string& typeName, const std::string& title, const PopupOptions& options) {
    Popup p;
    // Without a parent the root becomes a template, which enters it in the run's list.
    RectTransform* root = NewRect(typeName, nullptr);
    root->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    root->SetSizeDelta({0.0f, 0.0f});
    p.root = root->gameObject();

    // The backdrop catches every pointer, so nothing under the popup reacts.
    p.fade = Tint("Fade", root, colors::Dim, true);

    p.panel = Box("Panel", root, {0.0f, options.offsetY}, options.panelSize);
    p.panelImage = p.panel->gameObject()->AddComponent<Image>();
    SetArt(p.panelImage, "ui/panel");
    // The panel takes pointers too, so a tap on its empty parts ends there and does not fall
    // through to the backdrop.
    p.panelImage->SetRaycastTarget(true);

    const float ribbonWidth = options.panelSize.x + 80.0f;
    // The ribbon sticks out 40 units on each side. Its centre is 8 below the panel's top edge, so
    // of its 160 units 72 lie above the edge and 88 below.
    p.ribbon =
        Picture("Ribbon", p.panel, options.ribbonArt, {0.0f, -8.0f}, {ribbonWidth, 160.0f}, {0.5f, 1.0f});
    // `ribbonArt` is still set above, and stays visible when the theme has no ribbon of its own.
    if (options.themedRibbon) p.ribbon->gameObject()->AddComponent<ThemedArt>()->pattern = "theme/{0}/ribbon";
    p.title = Label("Title", p.ribbon->transform(), title, OnArt(TitleSize), {0.0f, 10.0f},
                    {ribbonWidth - 260.0f, 110.0f});

    // The top margin of 110 clears the 88 units the ribbon hangs into the panel. The default 920 x
    // 1000 panel leaves a body of 820 x 840.
    p.body = Fill("Body", p.panel, 50.0f, 50.0f, 50.0f, 110.0f);

    if (options.withClose) {
        // On the ribbon's end, inside the panel's right edge: a tall narrow
        // screen leaves no margin beside a wide panel for it to stick out into.
        Button close = CloseButton(p.panel, {-56.0f, -14.0f});
        p.close = close.ripple;
    }
    return p;
}

void AttachFrame(Popup& popup, MonoFrame* frame) {
    frame->fadeC = popup.fade;
    frame->mainC = popup.panel;
    if (popup.close) OnClick(popup.close, frame, &MonoFrame::OnCloseButtonClicked);
}

// Scaling by the frame time keeps the speed the same at every frame rate; the default 12 degrees a
// second makes a full turn in 30 seconds. A negative speed turns the other way.
void Spinner::Update() {
    glm::vec3 angles = transform()->localEulerAngles();
    angles.z -= degreesPerSecond * engine::Time::deltaTime();
    transform()->SetLocalEulerAngles(angles);
}

void ThemedArt::OnEnable() {
    auto* image = GetComponent<Image>();
    const auto themes = ThemeResource::Instance();
    if (!image || !themes || themes->ThemeCount() == 0) return;
    // Works on a copy, so `pattern` keeps its "{0}" and the next activation can fill in whichever
    // theme is current then. Only the first "{0}" is replaced; a pattern without one is used as it
    // is.
    std::string id = pattern;
    if (const auto at = id.find("{0}"); at != std::string::npos)
        id.replace(at, 3, themes->CurrentTheme()->id);
    // The order matters: the library is asked only once the content assets are up, and SetArt is
    // reached only for an id the library has.
    if (!content::ContentAssets::Initialized() || !content::ContentAssets::Art().Has(id)) return;
    SetArt(image, id);
}

// Goes through the ids the library holds at the time of the call, so the content assets must be
// set up first.
void RegisterArtSprites() {
    for (const std::string& id : content::ContentAssets::Art().Ids())
        content::ContentAssets::RegisterSpriteLoader(id);
}

// Nothing is built here. The stored function looks up the lists when it runs, so a template is
// recorded with the run that is current at that moment.
void detail::RegisterFrameTemplate(const std::string& path, std::function<engine::GameObject*()> builder,
                                   FrameKeep keep) {
    engine::Resources::RegisterTemplateBuilder(
        path, [builder = std::move(builder), keep]() -> engine::GameObject* {
            auto& made = MadeTemplates();
            // Pruning has to come before the count. NewRect prunes as well, and a dead handle
            // removed during the build would shift the new entries below `before`, where the loop
            // would miss them.
            std::erase_if(made, [](const engine::Ref<engine::GameObject>& t) { return !t; });
            const std::size_t before = made.size();
            engine::GameObject* frame = builder();
            std::vector<engine::Ref<engine::GameObject>> own{engine::Ref<engine::GameObject>(frame)};
            // Everything from `before` on was made by this builder. With 5 templates alive
            // beforehand, a builder that makes a frame and a list entry adds indices 5 and 6; the
            // frame is already first in `own`, so only the entry is added.
            for (std::size_t i = before; i < made.size(); ++i)
                if (made[i].get() != frame) own.push_back(made[i]);
            FrameTemplates().push_back(BuiltFrame{std::move(own), keep});
            return frame;
        });
}

void ReleaseFrameTemplates() {
    // The records are taken out of the shared list first and their objects destroyed afterwards,
    // so nothing is destroyed while that list is being walked.
    std::vector<BuiltFrame> going;
    auto& built = FrameTemplates();
    for (auto it = built.begin(); it != built.end();) {
        if (it->keep == FrameKeep::UntilClosed) {
            going.push_back(std::move(*it));
            it = built.erase(it);
        } else {
            ++it;
        }
    }
    // A handle may already be null if its object went earlier, so each is tested. The matching
    // handles in `made` are now dead and are pruned at the next build.
    for (const auto& frame : going)
        for (const auto& t : frame.own)
            if (engine::GameObject* go = t.get()) engine::DestroyImmediate(go);
}

// Also tidies the list: a record whose frame is gone is dropped before counting, whichever kind
// was asked for. The check for an empty record comes first because `front` needs an element.
std::size_t BuiltFrameTemplates(FrameKeep keep) {
    auto& built = FrameTemplates();
    std::erase_if(built, [](const BuiltFrame& f) { return f.own.empty() || !f.own.front(); });
    return static_cast<std::size_t>(
        std::count_if(built.begin(), built.end(), [keep](const BuiltFrame& f) { return f.keep == keep; }));
}

} // namespace uikit
