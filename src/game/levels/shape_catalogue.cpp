/*
 * Holds two linked tables: the shapes, found by key, and the physics entries that make up their
 * bodies. A shape refers to its entries by number, so the order of the physics list is part of the
 * data: moving an entry means renumbering the shapes that use it. The catalogue is one shared
 * list, while the physics entries are built anew for the caller.
 */
#include "game/levels/shape_catalogue.h"

namespace game {
namespace {

using Outline = std::vector<engine::Vec2>;

// Leaves the radius at 0, which marks the entry as a polygon; density, friction and bounce keep
// their defaults.
PhysicsEntry polygon(Outline points) {
    PhysicsEntry entry;
    entry.polygon = std::move(points);
    return entry;
}

// Leaves the polygon empty, which marks the entry as a circle.
PhysicsEntry circle(float radius) {
    PhysicsEntry entry;
    entry.radius = radius;
    return entry;
}

}  // namespace

const std::vector<ShapeInfo>& shapeCatalogue() {
    // Columns are key, image, offered size, preview size and entry numbers. A hollow outline needs
    // several entries, since one entry must be convex: n1 joins 17 (a bar across the top), 18 (a
    // stem on the left) and 19 (a bar across the bottom) into a C open to the right. Together they
    // span x -19 to 18.5 and y -23.5 to 23.5, which fits the offered 38 by 48. When a size
    // changes, its entries must change with it: shape 4 is 55 wide over a circle of radius 27, 54
    // across.
    static const std::vector<ShapeInfo> catalogue = {
        {"1", "1.png", {56, 49}, {30, 30}, {1}},
        {"2", "2.png", {57, 39}, {30, 20}, {2}},
        {"3", "3.png", {58, 50}, {30, 30}, {3}},
        {"4", "4.png", {55, 55}, {30, 30}, {4}},
        {"5", "5.png", {41, 53}, {25, 30}, {5}},
        {"6", "6.png", {44, 38}, {30, 30}, {6}},
        {"7", "7.png", {44, 38}, {30, 30}, {7}},
        {"8", "8.png", {69, 63}, {30, 30}, {8}},
        {"n1", "n1.png", {38, 48}, {30, 30}, {17, 18, 19}},
        {"n2", "n2.png", {37, 49}, {30, 30}, {20, 21}},
        {"n3", "n3.png", {50, 51}, {30, 30}, {22, 23, 24, 25}},
        {"n4", "n4.png", {59, 31}, {30, 20}, {26}},
        {"n5", "n5.png", {55, 50}, {30, 30}, {27, 28}},
    };
    return catalogue;
}

// The pointer leads into the static catalogue, which is const and never resized, so it stays valid
// while the program runs. The match is exact: "N1" finds nothing.
const ShapeInfo* findShape(std::string_view key) {
    for (const ShapeInfo& shape : shapeCatalogue()) {
        if (shape.key == key) return &shape;
    }
    return nullptr;
}

namespace anim {

// Points must keep their clockwise order on screen. With y down, that means a positive cross
// product at each corner: in entry 1 the first two edges are (55, 0.5) and (0.5, 45), giving 55 *
// 45 - 0.5 * 0.5 = 2474.75.
std::vector<PhysicsEntry> physicsProperties() {
    // Numbers start at 1 and the list at 0, so entry 26, used by n4, sits at index 25. Shapes 6
    // and 7 have equal polygons under separate numbers, so a change to one leaves the other as it
    // was.
    return {
        polygon({{-28, -23.5f}, {27, -23}, {27.5f, 22}, {-28, 22.5f}}),                        // 1
        polygon({{28, -18}, {28.5f, 17.5f}, {-27.5f, 18.5f}, {-27.5f, -17}}),                  // 2
        polygon({{14, 24.5f}, {-14.5f, 24.5f}, {-28.5f, 0.5f}, {-14.5f, -24.5f}, {13.5f, -25}, {28.5f, 0}}),  // 3
        circle(27),                                                                            // 4
        polygon({{-18.5f, -24.5f}, {19.5f, -24}, {19, 25}, {-19.5f, 25}}),                     // 5
        polygon({{-20.5f, -18}, {20.5f, -17.5f}, {21, 18}, {-20.5f, 17.5f}}),                  // 6
        polygon({{-20.5f, -18}, {20.5f, -17.5f}, {21, 18}, {-20.5f, 17.5f}}),                  // 7
        polygon({{-1.5f, -28}, {34.5f, 29.5f}, {-33, 30}}),                                    // 8
        // 9 to 16 belong to no shape; they keep the numbers of the entries after them.
        polygon({{-1.5f, 11}, {-18.5f, 24.5f}, {-25.5f, 25}, {-24.5f, 18}, {-14, 2}}),         // 9
        polygon({{-12, -2}, {-25.5f, -21}, {-25, -26.5f}, {-20.5f, -26}, {-3, -12.5f}}),       // 10
        polygon({{3, -11}, {20.5f, -26}, {25.5f, -26.5f}, {26, -21.5f}, {13.5f, -4}}),         // 11
        polygon({{14, 2.5f}, {26, 19}, {26, 25}, {20.5f, 24.5f}, {3.5f, 11.5f}}),              // 12
        polygon({{-11, 8.5f}, {-32.5f, 0}, {-10.5f, -5}}),                                     // 13
        polygon({{-6.5f, -9}, {1, -32.5f}, {8.5f, -9.5f}}),                                    // 14
        polygon({{14.5f, -5.5f}, {33.5f, 1}, {14, 6.5f}}),                                     // 15
        polygon({{7, 10.5f}, {1, 33.5f}, {-8, 11}}),                                           // 16
        polygon({{-19, -23}, {18.5f, -23.5f}, {18.5f, -10}, {-19, -10}}),                      // 17 n1
        polygon({{-18.5f, -10}, {-4, -9}, {-4, 8}, {-19, 6.5f}}),                              // 18 n1
        polygon({{-18.5f, 6.5f}, {18.5f, 9}, {18, 22.5f}, {-18.5f, 23.5f}}),                   // 19 n1
        polygon({{18, 23.5f}, {-17.5f, 23}, {-17.5f, 6.5f}, {17.5f, 7}}),                      // 20 n2
        polygon({{17, 6.5f}, {1.5f, 6.5f}, {2.5f, -23.5f}, {16.5f, -22.5f}}),                  // 21 n2
        polygon({{-23.5f, -12.5f}, {-24, -23}, {5.5f, -23.5f}, {6, -12.5f}}),                  // 22 n3
        polygon({{6, -13.5f}, {7, 11.5f}, {-9, 10.5f}, {-9, -13}}),                            // 23 n3
        polygon({{-9, -13}, {6, -13.5f}, {7.5f, 11}}),                                         // 24 n3
        polygon({{6.5f, 11}, {22.5f, 12.5f}, {23, 24.5f}, {-10, 22}, {-9.5f, 10}}),            // 25 n3
        polygon({{-12.5f, -15}, {15, -15}, {29.5f, 15}, {-29, 15.5f}}),                        // 26 n4
        polygon({{11, -8.5f}, {11, 24}, {-9.5f, 24.5f}, {-10, -7.5f}}),                        // 27 n5
        polygon({{-10, -6.5f}, {-27, -7.5f}, {-26.5f, -24.5f}, {27.5f, -25}, {27, -8.5f}}),    // 28 n5
    };
}

}  // namespace anim
}  // namespace game
