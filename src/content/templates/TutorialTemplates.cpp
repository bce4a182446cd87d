#include "content/templates/TutorialTemplates.h"

#include <algorithm>
#include <memory>
#include <string>

#include "content/templates/UiKit.h"
#include "model/SquareExpression.h"
#include "model/Theme.h"
#include "model/ThemeResource.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "screens/TutorialPopup.h"
#include "ui/RippleButton.h"

namespace content::templates {
namespace {

using engine::ui::Image;
using engine::ui::RectTransform;

constexpr glm::vec2 kPanelSize{900.0f, 1240.0f};
constexpr float kPieceSize = 200.0f;
constexpr float kPairGap = 250.0f; // from the middle of a pair to each of its pieces
constexpr float kSlotSize = 228.0f;

// The icon of a piece level of the first theme.
std::string PieceArt(int level) {
    const ThemeResource& themes = ThemeResource::Require();
    const std::shared_ptr<Theme>& theme = themes[0];
    if (auto piece = theme->SquareExpression(level)) return piece->icon;
    return "ui/icon/character";
}

// An empty cell of the little board the pieces stand on.
void Slot(RectTransform* parent, float x) {
    Image* slot = uikit::Picture("Slot", parent, "ui/panel_inset", {x, 0.0f}, {kSlotSize, kSlotSize});
    slot->SetColor(engine::Color(1.0f, 1.0f, 1.0f, 0.75f));
}

Image* Piece(const std::string& name, RectTransform* parent, int level, float x) {
    return uikit::Picture(name, parent, PieceArt(level), {x, 0.0f}, {kPieceSize, kPieceSize});
}

engine::GameObject* BuildTutorial() {
    uikit::PopupOptions options;
    options.panelSize = kPanelSize;
    options.withClose = false; // the closing controls appear when the demonstration is over
    uikit::Popup shell = uikit::PopupShell<TutorialPopup>("HOW TO PLAY", options);
    auto* popup = uikit::AddFrame<TutorialPopup>(shell);

    // Two rows of the board: the first pair above, the second below; each
    // pair's pieces meet in the middle of their row.
    RectTransform* board = uikit::Box("Board", shell.body, {0.0f, 150.0f}, {790.0f, 600.0f});
    Image* backing = board->gameObject()->AddComponent<Image>();
    uikit::SetArt(backing, "ui/panel_inset");
    backing->SetColor(engine::Color::Hex(0xDCCFAE));

    // The cells first, so a piece moving from one row to the other passes over them.
    for (float y : {140.0f, -140.0f}) {
        RectTransform* row = uikit::Box("Cells", board, {0.0f, y}, {760.0f, kSlotSize});
        for (float x : {-kPairGap, 0.0f, kPairGap})
            Slot(row, x);
    }
    RectTransform* pair1 = uikit::Box("Pair1", board, {0.0f, 140.0f}, {760.0f, kSlotSize});
    RectTransform* pair2 = uikit::Box("Pair2", board, {0.0f, -140.0f}, {760.0f, kSlotSize});

    popup->s1 = Piece("S1", pair1, 0, -kPairGap);
    popup->s11 = Piece("S11", pair1, 0, kPairGap);
    popup->s12 = Piece("S12", pair1, 1, 0.0f);
    popup->s2 = Piece("S2", pair2, 1, -kPairGap);
    popup->s21 = Piece("S21", pair2, 1, kPairGap);

    // The last piece arrives with a burst of light behind it.
    RectTransform* s22 = uikit::Box("S22", pair2, {0.0f, 0.0f}, {kPieceSize, kPieceSize});
    Image* rays = uikit::Picture("Rays", s22, "fx/rays", {0.0f, 0.0f}, {420.0f, 420.0f});
    rays->SetColor(uikit::colors::Gold.WithAlpha(0.85f));
    uikit::Picture("Piece", s22, PieceArt(2), {0.0f, 0.0f}, {kPieceSize + 20.0f, kPieceSize + 20.0f});
    popup->s22 = s22->gameObject();

    uikit::LabelStyle hint = uikit::OnPanel(44);
    hint.color = uikit::colors::Navy;
    engine::ui::Text* text = uikit::Label(
        "Tutorial", shell.body, "Drag two equal presidents together to merge them into a greater one!", hint,
        {0.0f, -285.0f}, {800.0f, 150.0f});
    popup->tutorial = text->gameObject();
    popup->tutorial->SetActive(false);
    // While the demonstration plays, one line says what it shows.
    popup->caption = uikit::Label("Caption", shell.body, "Drag two equal presidents together to merge them", hint,
                                  {0.0f, -285.0f}, {800.0f, 150.0f})
                         ->gameObject();

    uikit::Button ok = uikit::BigButton(taps::kCloseButton, shell.body, uikit::Tone::Green, "GOT IT!",
                                        {0.0f, -435.0f}, {460.0f, 150.0f});
    uikit::OnClick(ok.ripple, static_cast<MonoFrame*>(popup), &MonoFrame::OnCloseButtonClicked);
    popup->ok = ok.root;
    popup->ok->SetActive(false);
    return shell.root;
}

} // namespace

void RegisterTutorialTemplates() {
    uikit::RegisterFrameTemplate<TutorialPopup>(BuildTutorial);
}

} // namespace content::templates
