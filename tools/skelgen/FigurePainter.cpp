#include "FigurePainter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "SGToolFace.h"
#include "SGToolOutfit.h"

namespace sgtool {

namespace {

using Colour = ToolColour;

bool has(std::string_view name, std::string_view part) { return name.find(part) != std::string_view::npos; }

Colour scaled(Colour c, float k) { return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k)}; }

// The leading part of a name that picks its colour: an outfit's or a hand
// set's number, a creature's kind.
std::string colourKey(std::string_view name)
{
    const size_t underscore = name.find('_', name.find('_') + 1);
    return std::string(name.substr(0, underscore));
}

// An outfit's parts in that outfit's colour (the one its portrait wears too);
// a hand set's or a creature's in a hue of its own.
Colour partColour(std::string_view name)
{
    if (const int outfit = outfitIdOf(name); outfit > 0) {
        return outfitColour(outfit);
    }
    if (const AccessoryId accessory = accessoryOf(name); accessory.number > 0) {
        return accessoryColour(accessory);
    }
    return hueOfKey(colourKey(name), 0.55f, 0.78f);
}

// A hand set's skin: every piece of the set (palm, thumb, fingers, either
// hand) keyed by the set alone, so that the pieces put together make one hand.
Colour skinColour(std::string_view name)
{
    static const Colour tones[] = {{0.96f, 0.80f, 0.66f}, {0.86f, 0.66f, 0.50f}, {0.68f, 0.48f, 0.33f},
                                   {0.48f, 0.33f, 0.22f}, {0.93f, 0.74f, 0.60f}};
    return tones[colourHash(colourKey(name)) % 5];
}

const Colour kMetal{0.36f, 0.39f, 0.44f};
const Colour kInk{0.06f, 0.07f, 0.10f};
const Colour kLight{0.90f, 0.94f, 1.0f};

// One frame being drawn: shapes in frame-relative units (0..1 across each
// side, y down), each filled with a one-pixel darker rim, anti-aliased.
class Canvas {
public:
    Canvas(RgbaImage& page, int x, int y, int w, int h) : m_page(page), m_x(x), m_y(y), m_w(w), m_h(h) {}

    // An ellipse inside the box (x0,y0)-(x1,y1).
    void ellipse(float x0, float y0, float x1, float y1, Colour fill, bool rim = true)
    {
        const float cx = (x0 + x1) * 0.5f * m_w, cy = (y0 + y1) * 0.5f * m_h;
        const float rx = std::max(0.5f, (x1 - x0) * 0.5f * m_w), ry = std::max(0.5f, (y1 - y0) * 0.5f * m_h);
        shape(fill, rim, [=](float px, float py) {
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return (std::sqrt(dx * dx + dy * dy) - 1.0f) * std::min(rx, ry);
        });
    }

    // A ring inside the box (x0,y0)-(x1,y1), its band the given share of the
    // radius wide and clear inside.
    void ring(float x0, float y0, float x1, float y1, float band, Colour fill)
    {
        const float cx = (x0 + x1) * 0.5f * m_w, cy = (y0 + y1) * 0.5f * m_h;
        const float rx = std::max(0.5f, (x1 - x0) * 0.5f * m_w), ry = std::max(0.5f, (y1 - y0) * 0.5f * m_h);
        const float middle = 1.0f - band * 0.5f;
        shape(fill, true, [=](float px, float py) {
            const float dx = (px - cx) / rx, dy = (py - cy) / ry;
            return (std::fabs(std::sqrt(dx * dx + dy * dy) - middle) - band * 0.5f) * std::min(rx, ry);
        });
    }

    int width() const { return m_w; }
    int height() const { return m_h; }

    // A rectangle with corners rounded by radius (in pixels).
    void box(float x0, float y0, float x1, float y1, float radius, Colour fill, bool rim = true)
    {
        const float cx = (x0 + x1) * 0.5f * m_w, cy = (y0 + y1) * 0.5f * m_h;
        const float hx = (x1 - x0) * 0.5f * m_w, hy = (y1 - y0) * 0.5f * m_h;
        const float r = std::min({radius, hx, hy});
        shape(fill, rim, [=](float px, float py) {
            const float qx = std::fabs(px - cx) - (hx - r), qy = std::fabs(py - cy) - (hy - r);
            const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            return outside + std::min(std::max(qx, qy), 0.0f) - r;
        });
    }

private:
    template <class Distance>
    void shape(Colour fill, bool rim, Distance distance)
    {
        const Colour edge = scaled(fill, 0.45f);
        for (int j = 0; j < m_h; ++j) {
            for (int i = 0; i < m_w; ++i) {
                const float d = distance(static_cast<float>(i) + 0.5f, static_cast<float>(j) + 0.5f);
                const float cover = std::clamp(0.5f - d, 0.0f, 1.0f);
                if (cover <= 0.0f) {
                    continue;
                }
                // Lit from the upper left: the top of a part a little brighter.
                const float light = 1.08f - 0.16f * static_cast<float>(j) / static_cast<float>(std::max(1, m_h - 1));
                const bool onRim = rim && m_w > 4 && m_h > 4 && d > -1.0f;
                blend(i, j, onRim ? edge : scaled(fill, light), cover);
            }
        }
    }

    void blend(int i, int j, Colour c, float alpha)
    {
        std::uint8_t* p = m_page.at(m_x + i, m_y + j);
        const float a0 = p[3] / 255.0f;
        const float a = alpha + a0 * (1.0f - alpha);
        const auto mix = [&](std::uint8_t old, float value) {
            const float v = a > 0.0f ? (value * alpha + old / 255.0f * a0 * (1.0f - alpha)) / a : 0.0f;
            return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
        };
        p[0] = mix(p[0], c.r);
        p[1] = mix(p[1], c.g);
        p[2] = mix(p[2], c.b);
        p[3] = static_cast<std::uint8_t>(std::lround(a * 255.0f));
    }

    RgbaImage& m_page;
    int m_x, m_y, m_w, m_h;
};

// A digit 1 to 5 of seven bars, centred on (cx, cy), tall pixels high.
void paintDigit(Canvas& c, int digit, float cx, float cy, float tall, Colour ink)
{
    // The bars: top, upper right, lower right, bottom, lower left, upper
    // left, middle.
    static const char* const kBars[] = {"", "bc", "abged", "abgcd", "fgbc", "afgcd"};
    const float w = 0.6f * tall, t = 0.16f * tall;
    const float left = cx - w / 2, right = cx + w / 2, top = cy - tall / 2, bottom = cy + tall / 2;
    const float sx = 1.0f / static_cast<float>(c.width()), sy = 1.0f / static_cast<float>(c.height());
    auto bar = [&](float x0, float y0, float x1, float y1) { c.box(x0 * sx, y0 * sy, x1 * sx, y1 * sy, 0.5f, ink, false); };
    for (const char* b = kBars[std::clamp(digit, 0, 5)]; *b != '\0'; ++b) {
        switch (*b) {
        case 'a': bar(left, top, right, top + t); break;
        case 'b': bar(right - t, top, right, cy + t / 2); break;
        case 'c': bar(right - t, cy - t / 2, right, bottom); break;
        case 'd': bar(left, bottom - t, right, bottom); break;
        case 'e': bar(left, cy - t / 2, left + t, bottom); break;
        case 'f': bar(left, top, left + t, cy + t / 2); break;
        default: bar(left, cy - t / 2, right, cy + t / 2); break;
        }
    }
}

// The range finder's face: a dark half disc with the scale's arc, a mark
// and a digit for each range, and the needle's hub at the pivot.
void paintDial(Canvas& c)
{
    const float w = static_cast<float>(c.width()), h = static_cast<float>(c.height());
    const float px = w / 2, py = h - 0.1f * h;
    const float radius = std::min(px, py);
    auto disc = [&](float x, float y, float r, Colour fill, bool rim) {
        c.ellipse((x - r) / w, (y - r) / h, (x + r) / w, (y + r) / h, fill, rim);
    };
    disc(px, py, 0.98f * radius, {0.09f, 0.11f, 0.16f}, true);
    const float arc = 0.6f * radius;
    c.ring((px - arc) / w, (py - arc) / h, (px + arc) / w, (py + arc) / h, 0.07f, {0.35f, 0.85f, 0.95f});
    constexpr float kDegree = 3.14159265f / 180.0f;
    for (int range = 1; range <= 5; ++range) {
        const float dx = std::cos(30.0f * range * kDegree), dy = std::sin(30.0f * range * kDegree);
        const Colour ink = range == 1 ? Colour{0.95f, 0.35f, 0.30f} : kLight;
        disc(px + arc * dx, py - arc * dy, 0.05f * radius, ink, false);
        paintDigit(c, range, px + 0.8f * radius * dx, py - 0.8f * radius * dy, 0.2f * radius, ink);
    }
    disc(px, py, 0.07f * radius, kMetal, true);
}

void paintPart(std::string_view name, FigurePart part, Canvas& c)
{
    const Colour outfit = partColour(name);
    const Colour skin = skinColour(name);
    switch (part) {
    case FigurePart::Head: {
        // The face the portraits show for the same number: its skin, its
        // hair, and a woman's hair long behind the head.
        const FaceLooks looks = faceLooks(faceIdOf(name));
        const Colour face = looks.skin;
        if (looks.longHair) {
            c.box(0.06f, 0.12f, 0.94f, 1.0f, 0.3f * static_cast<float>(c.width()), looks.hair);
        }
        c.ellipse(0.12f, 0.05f, 0.88f, 0.95f, face);
        c.ellipse(0.10f, 0.0f, 0.90f, 0.36f, looks.hair);
        c.ellipse(0.28f, 0.40f, 0.42f, 0.54f, kInk, false);
        c.ellipse(0.58f, 0.40f, 0.72f, 0.54f, kInk, false);
        c.box(0.38f, 0.70f, 0.62f, 0.76f, 1.0f, scaled(face, 0.6f), false);
        break;
    }
    case FigurePart::Hand:
        c.ellipse(0.05f, 0.05f, 0.95f, 0.95f, skin);
        break;
    case FigurePart::Torso:
        c.box(0.04f, 0.02f, 0.96f, 0.98f, 3.0f, outfit);
        c.box(0.42f, 0.04f, 0.58f, 0.60f, 1.0f, scaled(outfit, 0.65f), false);  // the front's seam
        c.box(0.10f, 0.80f, 0.90f, 0.90f, 1.0f, scaled(outfit, 0.55f), false);  // the belt
        break;
    case FigurePart::Arm:
        c.box(0.02f, 0.08f, 0.98f, 0.92f, 99.0f, outfit);
        break;
    case FigurePart::Legs:
        c.box(0.06f, 0.02f, 0.47f, 0.98f, 2.0f, scaled(outfit, 0.75f));
        c.box(0.53f, 0.02f, 0.94f, 0.98f, 2.0f, scaled(outfit, 0.75f));
        c.box(0.04f, 0.86f, 0.49f, 1.0f, 1.0f, kInk, false);  // boots
        c.box(0.51f, 0.86f, 0.96f, 1.0f, 1.0f, kInk, false);
        break;
    case FigurePart::Weapon:
        if (has(name, "blade") || has(name, "sabre")) {
            c.box(0.0f, 0.30f, 0.30f, 0.70f, 1.0f, scaled(kMetal, 0.6f));
            c.box(0.28f, 0.35f, 1.0f, 0.65f, 99.0f, kLight);
        } else {
            c.box(0.0f, 0.15f, 1.0f, 0.55f, 1.0f, kMetal);        // barrel and body
            c.box(0.10f, 0.45f, 0.30f, 1.0f, 1.0f, scaled(kMetal, 0.7f));  // grip
        }
        break;
    case FigurePart::Hat:
        if (has(name, "_under")) {
            // The back of the brim, seen behind the head: a flat band in shade.
            c.ellipse(0.0f, 0.1f, 1.0f, 0.9f, scaled(outfit, 0.6f));
            break;
        }
        c.ellipse(0.15f, 0.0f, 0.85f, 1.4f, outfit);
        c.box(0.0f, 0.72f, 1.0f, 1.0f, 1.0f, scaled(outfit, 0.7f));
        break;
    case FigurePart::Eyewear: {
        // As the card draws them: frames in the glasses' colour in shade,
        // dark lenses tinted with it.
        const Colour frame = scaled(outfit, 0.5f);
        const Colour lens{0.4f * outfit.r + 0.03f, 0.4f * outfit.g + 0.036f, 0.4f * outfit.b + 0.06f};
        c.box(0.0f, 0.35f, 1.0f, 0.55f, 0.0f, frame, false);
        for (const float left : {0.05f, 0.55f}) {
            c.ellipse(left, 0.1f, left + 0.4f, 0.9f, frame, false);
            c.ellipse(left + 0.06f, 0.26f, left + 0.34f, 0.74f, lens, false);
        }
        break;
    }
    case FigurePart::Band:
        c.box(0.0f, 0.15f, 1.0f, 0.85f, 1.0f, outfit);
        break;
    case FigurePart::CreatureHead: {
        const Colour hide = hueOfKey(colourKey(name), 0.45f, 0.62f);
        c.ellipse(0.06f, 0.10f, 0.94f, 0.90f, hide);
        c.ellipse(0.22f, 0.34f, 0.40f, 0.52f, {0.95f, 0.85f, 0.25f}, false);
        c.ellipse(0.60f, 0.34f, 0.78f, 0.52f, {0.95f, 0.85f, 0.25f}, false);
        break;
    }
    case FigurePart::CreatureBody: {
        const Colour hide = hueOfKey(colourKey(name), 0.45f, 0.62f);
        c.ellipse(0.04f, 0.06f, 0.96f, 0.94f, hide);
        c.ellipse(0.25f, 0.30f, 0.75f, 0.80f, scaled(hide, 0.75f), false);  // the belly plates
        break;
    }
    case FigurePart::Craft:
        c.ellipse(0.0f, 0.30f, 1.0f, 0.70f, kMetal);                        // hull, nose to the right
        c.box(0.15f, 0.05f, 0.45f, 0.95f, 2.0f, scaled(kMetal, 0.8f));       // wings
        c.ellipse(0.62f, 0.40f, 0.82f, 0.60f, {0.45f, 0.75f, 0.95f}, false);  // canopy
        c.ellipse(0.0f, 0.42f, 0.10f, 0.58f, {0.55f, 0.85f, 1.0f}, false);    // engine glow
        break;
    case FigurePart::Dial:
        paintDial(c);
        break;
    case FigurePart::Marker:
        if (has(name, "needle")) {
            // A pointer from its pivot at the left to its tip at the right.
            c.box(0.0f, 0.2f, 1.0f, 0.8f, 99.0f, {0.98f, 0.78f, 0.30f});
            break;
        }
        if (has(name, "selector")) {
            // A ring clear in the middle, so that it surrounds what it marks
            // (a map's quadrant and its marks) rather than covering it, with
            // four notches that show it turn.
            c.ring(0.03f, 0.03f, 0.97f, 0.97f, 0.16f, {0.35f, 0.85f, 0.95f});
            c.box(0.46f, 0.0f, 0.54f, 0.14f, 1.0f, {0.35f, 0.85f, 0.95f}, false);
            c.box(0.46f, 0.86f, 0.54f, 1.0f, 1.0f, {0.35f, 0.85f, 0.95f}, false);
            c.box(0.0f, 0.46f, 0.14f, 0.54f, 1.0f, {0.35f, 0.85f, 0.95f}, false);
            c.box(0.86f, 0.46f, 1.0f, 0.54f, 1.0f, {0.35f, 0.85f, 0.95f}, false);
            break;
        }
        c.ellipse(0.05f, 0.05f, 0.95f, 0.95f, {0.35f, 0.85f, 0.95f});
        c.ellipse(0.22f, 0.22f, 0.78f, 0.78f, kInk, false);
        break;
    case FigurePart::Other:
        break;
    }
}

}  // namespace

FigurePart figurePartOf(std::string_view name)
{
    if (has(name, "weapon")) {
        return FigurePart::Weapon;
    }
    if (has(name, "eyewear")) {
        return FigurePart::Eyewear;
    }
    if (has(name, "hat")) {
        return FigurePart::Hat;
    }
    if (has(name, "armband")) {
        return FigurePart::Band;
    }
    if (has(name, "face") || name == "placeholder_head") {
        return FigurePart::Head;
    }
    if (has(name, "hand")) {
        return FigurePart::Hand;
    }
    if (has(name, "torso") || has(name, "overchest")) {
        return FigurePart::Torso;
    }
    if (has(name, "arm")) {
        return FigurePart::Arm;
    }
    if (has(name, "legs")) {
        return FigurePart::Legs;
    }
    if (has(name, "_head")) {
        return FigurePart::CreatureHead;
    }
    if (has(name, "_body")) {
        return FigurePart::CreatureBody;
    }
    if (has(name, "craft") || has(name, "ship") || has(name, "carrier")) {
        return FigurePart::Craft;
    }
    if (has(name, "selector") || has(name, "needle")) {
        return FigurePart::Marker;
    }
    if (has(name, "_dial")) {
        return FigurePart::Dial;
    }
    return FigurePart::Other;
}

RgbaImage drawFigureSheet(const std::vector<FrameSpec>& frames, const SheetLayout& layout,
                          const std::vector<HullRow>* hulls, const HullRow* atlasHull,
                          const std::vector<CraftRow>* crafts)
{
    // The panels first: the frames of no known part keep them, the others
    // are cleared and drawn as their part.
    RgbaImage page = drawSheet(frames, layout);
    for (size_t i = 0; i < frames.size(); ++i) {
        const FrameSpec& frame = frames[i];
        const FigurePart part = figurePartOf(frame.name);
        if (frame.fill != FrameSpec::Fill::Placeholder || part == FigurePart::Other) {
            continue;
        }
        const PlacedFrame& place = layout.places[i];
        for (int y = 0; y < frame.height; ++y) {
            for (int x = 0; x < frame.width; ++x) {
                page.set(place.x + x, place.y + y, 0, 0, 0, 0);
            }
        }
        const HullRow* hull = frame.name == "ship_hull" ? atlasHull
                              : hulls != nullptr        ? hullRowForFrame(*hulls, frame.name)
                                                        : nullptr;
        const CraftRow* craft = crafts != nullptr ? craftRowForFrame(*crafts, frame.name) : nullptr;
        if (hull != nullptr || craft != nullptr) {
            RgbaImage image(frame.width, frame.height);
            if (hull != nullptr) {
                drawHull(image, *hull, 0.62f, 0.7f, 0.82f);
            } else {
                drawCraft(image, *craft, 0.62f, 0.7f, 0.82f);
            }
            for (int y = 0; y < frame.height; ++y) {
                for (int x = 0; x < frame.width; ++x) {
                    const std::uint8_t* p = image.at(x, y);
                    page.set(place.x + x, place.y + y, p[0], p[1], p[2], p[3]);
                }
            }
            continue;
        }
        Canvas canvas(page, place.x, place.y, frame.width, frame.height);
        paintPart(frame.name, part, canvas);
    }
    return page;
}

}  // namespace sgtool
