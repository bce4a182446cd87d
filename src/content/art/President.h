#pragma once
// The president figures: a level's looks, each part drawn in the figure frame,
// the rig built from the parts, and the flat icon. Internal to the art folder.
#include <cairo.h>

#include <map>
#include <optional>
#include <string>

#include "content/art/PresidentRig.h"
#include "content/art/Style.h"
#include "platform/core/Image.h"

namespace content::art {

enum class FaceShape { Round, Oval, Square, Pear, Heart, Long };
enum class HairStyle { Bald, SidePart, Pompadour, Curly, SlickBack, Buzz, Bob, Bun, Wavy, FlatTop };
enum class Beard { None, Moustache, Handlebar, Goatee, Full, Chops };
enum class Glasses { None, Round, Square, Half, Monocle };
enum class MouthKind { Smile, Grin, Open, Smirk };
enum class NoseKind { Button, Round, Long, Wide };
enum class Brows { Arched, Straight, Bushy, Thin };
enum class Neckwear { Tie, Bow, Cravat };

struct Looks {
    FaceShape face = FaceShape::Round;
    Rgba skin, hairColor, iris;
    HairStyle hair = HairStyle::SidePart;
    Beard beard = Beard::None;
    Glasses glasses = Glasses::None;
    Rgba glassesColor;
    MouthKind mouth = MouthKind::Smile;
    NoseKind nose = NoseKind::Button;
    Brows brows = Brows::Arched;
    Rgba suit, shirt, tie;
    Neckwear neckwear = Neckwear::Tie;
    int tier = 0; // 0 plain suit, 1 sash, 2 medals, 3 cape, 4 hat
    bool sash = false;
    Rgba sashColor;
    int medals = 0;
    bool epaulettes = false;
    bool cape = false;
    bool ermine = false;
    Rgba capeColor;
    std::optional<Hat> hat;
    bool grandCrown = false; // the last level's crown has arches and an orb
    Rgba frame;              // icon frame colour by tier
    Rgba backdrop;           // icon background
    uint64_t seed = 0;
};

Looks MakeLooks(const ThemeStyle& style, int level, int levels);

enum class Part {
    Shadow,
    Cape,
    HairBack,
    Body,
    Head,
    Beard,
    Mouth,
    EyesOpen,
    EyesClosed,
    Glasses,
    Hair,
    Hat
};
const char* PartName(Part p);
std::optional<Part> PartFromName(const std::string& name);
bool HasPart(const Looks& looks, Part p);

// Draws one part with the figure origin at the user-space origin, y down
// (the figure stands above y = 0).
void DrawPart(cairo_t* cr, Part part, const Looks& looks);

// Renders every part the figure has (cropped) and the rig that places them.
struct PresidentModel {
    PresidentRig rig;
    std::map<std::string, engine::Image> images; // by part name
};
PresidentModel RenderModel(const Looks& looks, const std::string& idPrefix, double scale);
// The parts put together as they stand in the bind pose.
engine::Image ComposePose(const PresidentModel& model, bool eyesClosed);
// The flat square portrait in its tier frame.
engine::Image RenderIcon(const Looks& looks, double scale);

} // namespace content::art
