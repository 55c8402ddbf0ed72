/*
 * Keeps two fixed tables of hexagon outlines, one looked up by width and one by name. The lists of
 * widths and names are derived from the same tables, so they offer no key that the lookups would
 * miss. Tables and lists are built at their first use and then shared as const references, while
 * the lookups hand out copies.
 */
#include "game/levels/level_shapes.h"

#include "game/levels/level_row.h"

namespace game {
namespace {

using Outline = std::vector<engine::Vec2>;

struct BaseOutline {
    // The key for the lookup, not the measured span: the 260 base runs from x -132 to 133, which
    // is 265 units.
    float width;
    Outline outline;
};

// Flat hexagons about as wide as the image, pointed at both ends.
const std::vector<BaseOutline>& baseOutlines() {
    static const std::vector<BaseOutline> outlines = {
        {260, {{-116.5f, -7}, {115.5f, -7}, {133, -1}, {114.5f, 6.5f}, {-117, 6.5f}, {-132, 0}}},
        {210, {{-89.5f, -8}, {90, -9.5f}, {104, -3}, {90, 8.5f}, {-88.5f, 8.5f}, {-103.5f, -0.5f}}},
        {140, {{-56, -9}, {57.5f, -9.5f}, {69.5f, -1}, {58.5f, 8}, {-55.5f, 7.5f}, {-69, 0.5f}}},
        {70, {{-28.5f, -9}, {29.5f, -9}, {34, -0.5f}, {29, 9}, {-28, 7.5f}, {-34.5f, 0}}},
    };
    return outlines;
}

struct NamedBar {
    std::string name;
    ObstacleBar bar;
};

const std::vector<NamedBar>& namedBars() {
    static const std::vector<NamedBar> bars = {
        {"wide", {106, {{-43, -4.5f}, {40.5f, -5}, {52.5f, -0.5f}, {41.5f, 4.5f}, {-42.5f, 4.5f}, {-51.5f, -0.5f}}}},
        {"narrow", {86, {{-35.5f, -5}, {36.5f, -5}, {42.5f, -1.5f}, {37, 4}, {-36.5f, 4}, {-43, -0.5f}}}},
    };
    return bars;
}

}  // namespace

const std::vector<float>& baseWidths() {
    // Runs once, at the first call, and keeps the table's order: 260, 210, 140, 70.
    static const std::vector<float> widths = [] {
        std::vector<float> out;
        for (const BaseOutline& base : baseOutlines()) out.push_back(base.width);
        return out;
    }();
    return widths;
}

std::vector<engine::Vec2> baseOutlineForWidth(float width) {
    for (const BaseOutline& base : baseOutlines()) {
        // Exact comparison works because floats hold these whole numbers exactly; a width of 259.5
        // matches no row and gets the empty outline.
        if (base.width == width) return base.outline;
    }
    return {};
}

std::optional<ObstacleBar> obstacleBarNamed(const std::string& name) {
    for (const NamedBar& bar : namedBars()) {
        if (bar.name == name) return bar.bar;
    }
    return std::nullopt;
}

const std::vector<std::string>& obstacleBarNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const NamedBar& bar : namedBars()) out.push_back(bar.name);
        return out;
    }();
    return names;
}

}  // namespace game
