#pragma once
// Colour vision check of the artwork: the generated images seen under simulated
// protanopia, deuteranopia and tritanopia (the dichromat matrices of Machado, Oliveira and
// Fernandes 2009 at full severity, applied in linear RGB), compared in CIELAB.
//
// Two pieces are told apart when, laid over each other at the same size, the parts that
// differ are big enough to see: the 75th percentile of the per-cell colour difference
// over the cells either covers reaches kTellApartDeltaE. So a piece is told from another
// by its colour, its outline, or a mark of its own covering a good part of its face.
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace brimble::vision {

struct Lab {
    double l = 0, a = 0, b = 0;
};
double deltaE(const Lab& x, const Lab& y);  // CIE76

enum class Sight { typical, protanopia, deuteranopia, tritanopia };
inline constexpr std::array kSights = {Sight::typical, Sight::protanopia, Sight::deuteranopia, Sight::tritanopia};
const char* toString(Sight sight);

// sRGB 0..1 in, as seen by `sight`, in CIELAB (D65).
Lab seenAs(Sight sight, double r, double g, double b);

// An image resampled onto a grid of cells, each with its mean colour and its coverage.
struct Grid {
    static constexpr int kCells = 24;
    std::array<std::array<double, 4>, kCells * kCells> cells{};  // r, g, b (0..1, straight), coverage 0..1
};
std::optional<Grid> readGrid(const std::filesystem::path& png);  // nullopt when it does not decode

inline constexpr double kTellApartDeltaE = 15;
// How far apart two images look under `sight` (see above).
double appearanceDistance(const Grid& a, const Grid& b, Sight sight);

// The mean colour of the opaque part of an image, as `sight` sees it.
Lab meanColour(const Grid& grid, Sight sight);

struct Confusion {
    std::string first, second;
    Sight sight;
    double distance;
};
// Every pair of (`marked`, one of `others`) that some sight cannot tell apart.
std::vector<Confusion> confusions(const std::filesystem::path& dir, const std::string& marked,
                                  const std::vector<std::string>& others);

// Every (`shown`, `backdrop`) pair whose mean colours some sight sees closer than
// kReadableDeltaE: a line or a digit that would sink into the field behind it.
inline constexpr double kReadableDeltaE = 20;
std::vector<Confusion> unreadable(const std::filesystem::path& dir, const std::vector<std::string>& shown,
                                  const std::string& backdrop);

// The images the check covers: the blue square against every other piece and the help's
// boxes; the red line and the count-down digits against the field.
inline const std::string kBlueSquare = "1.png";
const std::vector<std::string>& otherPieces();
const std::vector<std::string>& fieldMarks();
inline const std::string kField = "back.png";

}  // namespace brimble::vision
