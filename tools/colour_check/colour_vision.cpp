/*
 * Turns PNG artwork into small grids of mean colours and measures how far apart those colours lie
 * for each kind of sight. readGrid does the pixel work; the simulation then runs on the cell
 * means, so one grid serves every sight. seenAs carries a colour from sRGB through linear RGB and
 * the sight's matrix to CIELAB, where deltaE compares. Pieces are judged cell by cell, field marks
 * by one mean colour per image, and both checks return their failures as Confusion entries, an
 * empty list meaning success.
 */
#include "colour_vision.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace brimble::vision {

namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
constexpr Matrix kProtanopia = {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216},
                                 {-0.003882, -0.048116, 1.051998}}};
// Each row of the three matrices adds up to 1 within rounding, here 0.367322 + 0.860646 -
// 0.227968, so greys stay grey under every sight.
constexpr Matrix kDeuteranopia = {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413},
                                   {-0.011820, 0.042940, 0.968881}}};
constexpr Matrix kTritanopia = {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602},
                                 {0.004733, 0.691367, 0.303900}}};

double toLinear(double c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); }

// The straight branch keeps the slope finite near black; t = 0 gives 16 / 116, which linearToLab
// turns into an l of 0.
double labF(double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; }

Lab linearToLab(double r, double g, double b) {
    // The matrices can push a channel outside 0..1: pure red under protanopia gets a blue of
    // -0.003882, cut to 0 here.
    r = std::clamp(r, 0.0, 1.0);
    g = std::clamp(g, 0.0, 1.0);
    b = std::clamp(b, 0.0, 1.0);
    const double x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047;
    const double y = 0.2126 * r + 0.7152 * g + 0.0722 * b;
    const double z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883;
    const double fx = labF(x), fy = labF(y), fz = labF(z);
    return {116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

const Matrix* matrixOf(Sight sight) {
    switch (sight) {
        case Sight::protanopia: return &kProtanopia;
        case Sight::deuteranopia: return &kDeuteranopia;
        case Sight::tritanopia: return &kTritanopia;
        case Sight::typical: break;
    }
    return nullptr;
}

}  // namespace

double deltaE(const Lab& x, const Lab& y) { return std::hypot(x.l - y.l, x.a - y.a, x.b - y.b); }

const char* toString(Sight sight) {
    switch (sight) {
        case Sight::typical: return "typical";
        case Sight::protanopia: return "protanopia";
        case Sight::deuteranopia: return "deuteranopia";
        case Sight::tritanopia: return "tritanopia";
    }
    return "?";
}

Lab seenAs(Sight sight, double r, double g, double b) {
    std::array<double, 3> lin = {toLinear(r), toLinear(g), toLinear(b)};
    // Typical sight has no matrix and skips the simulation. The result goes into a separate array
    // because each new channel needs all three old ones.
    if (const Matrix* m = matrixOf(sight)) {
        std::array<double, 3> out{};
        for (int i = 0; i < 3; ++i) out[i] = (*m)[i][0] * lin[0] + (*m)[i][1] * lin[1] + (*m)[i][2] * lin[2];
        lin = out;
    }
    return linearToLab(lin[0], lin[1], lin[2]);
}

std::optional<Grid> readGrid(const std::filesystem::path& png) {
    std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)> surface(
        cairo_image_surface_create_from_png(png.string().c_str()), cairo_surface_destroy);
    if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return std::nullopt;
    // Cairo requires a flush before the pixel memory is read directly.
    cairo_surface_flush(surface.get());
    const int w = cairo_image_surface_get_width(surface.get()), h = cairo_image_surface_get_height(surface.get());
    const int stride = cairo_image_surface_get_stride(surface.get());
    const unsigned char* data = cairo_image_surface_get_data(surface.get());
    // A8 stores one byte per pixel, which the 32-bit reads below would misread; the size test also
    // keeps the divisions by w and h valid.
    if (w <= 0 || h <= 0 || cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_A8) return std::nullopt;
    const bool hasAlpha = cairo_image_surface_get_format(surface.get()) == CAIRO_FORMAT_ARGB32;
    Grid grid;
    std::array<double, Grid::kCells * Grid::kCells> pixels{};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The stride counts bytes and may include padding, so the row offset is added before
            // the cast to 32-bit pixels.
            const auto* p = reinterpret_cast<const std::uint32_t*>(data + y * stride) + x;
            const double a = hasAlpha ? ((*p >> 24) & 0xff) / 255.0 : 1.0;
            // Premultiplied in the surface: summed as is, divided by the coverage below.
            const double r = ((*p >> 16) & 0xff) / 255.0, g = ((*p >> 8) & 0xff) / 255.0, b = (*p & 0xff) / 255.0;
            // Integer scaling stays inside the grid: with w = 320, x = 319 gives 319 * 24 / 320 =
            // 23, the last column. An image smaller than the grid leaves cells without pixels:
            // with h = 2 only rows 0 and 12 are filled.
            const int cell = (y * Grid::kCells / h) * Grid::kCells + x * Grid::kCells / w;
            auto& c = grid.cells[static_cast<std::size_t>(cell)];
            c[0] += r;
            c[1] += g;
            c[2] += b;
            c[3] += a;
            pixels[static_cast<std::size_t>(cell)] += 1;
        }
    }
    for (std::size_t i = 0; i < grid.cells.size(); ++i) {
        auto& c = grid.cells[i];
        // Colour comes first, while c[3] still holds the sum of alpha. One opaque red pixel and
        // one clear one give r = 1 / 1, then a coverage of 1 / 2, so clear pixels do not darken
        // the mean.
        if (c[3] > 0) {
            c[0] /= c[3];
            c[1] /= c[3];
            c[2] /= c[3];
        }
        c[3] = pixels[i] > 0 ? c[3] / pixels[i] : 0;
    }
    return grid;
}

double appearanceDistance(const Grid& a, const Grid& b, Sight sight) {
    std::vector<double> differences;
    for (std::size_t i = 0; i < a.cells.size(); ++i) {
        const auto& x = a.cells[i];
        const auto& y = b.cells[i];
        const bool inX = x[3] >= 0.5, inY = y[3] >= 0.5;
        // Cells empty in both images would add zeros and pull the percentile down for small
        // shapes.
        if (!inX && !inY) continue;
        if (inX != inY) {
            differences.push_back(100);  // the outlines differ here: plain to see
            continue;
        }
        differences.push_back(deltaE(seenAs(sight, x[0], x[1], x[2]), seenAs(sight, y[0], y[1], y[2])));
    }
    if (differences.empty()) return 0;
    std::sort(differences.begin(), differences.end());
    // With 100 differences this takes index 75, so at least 25 cells must reach the limit; a
    // single difference gives index 0.
    return differences[differences.size() * 3 / 4];
}

Lab meanColour(const Grid& grid, Sight sight) {
    double r = 0, g = 0, b = 0, weight = 0;
    for (const auto& c : grid.cells) {
        if (c[3] < 0.5) continue;
        r += c[0] * c[3];
        g += c[1] * c[3];
        b += c[2] * c[3];
        weight += c[3];
    }
    // Without a cell at least half covered there is no mean, and the default Lab, black, is
    // returned.
    if (weight <= 0) return {};
    return seenAs(sight, r / weight, g / weight, b / weight);
}

std::vector<Confusion> confusions(const std::filesystem::path& dir, const std::string& marked,
                                  const std::vector<std::string>& others) {
    std::vector<Confusion> found;
    std::optional<Grid> first = readGrid(dir / marked);
    for (const std::string& other : others) {
        std::optional<Grid> second = readGrid(dir / other);
        // The marked image is read once, so if it fails, every pair is reported.
        if (!first || !second) {
            found.push_back({marked, other, Sight::typical, 0});  // unreadable counts as unchecked
            continue;
        }
        for (Sight sight : kSights) {
            const double d = appearanceDistance(*first, *second, sight);
            // The limit itself passes: a distance of exactly 15 counts as told apart.
            if (d < kTellApartDeltaE) found.push_back({marked, other, sight, d});
        }
    }
    return found;
}

std::vector<Confusion> unreadable(const std::filesystem::path& dir, const std::vector<std::string>& shown,
                                  const std::string& backdrop) {
    std::vector<Confusion> found;
    std::optional<Grid> back = readGrid(dir / backdrop);
    for (const std::string& file : shown) {
        std::optional<Grid> front = readGrid(dir / file);
        if (!front || !back) {
            found.push_back({file, backdrop, Sight::typical, 0});
            continue;
        }
        for (Sight sight : kSights) {
            const double d = deltaE(meanColour(*front, sight), meanColour(*back, sight));
            if (d < kReadableDeltaE) found.push_back({file, backdrop, sight, d});
        }
    }
    return found;
}

const std::vector<std::string>& otherPieces() {
    // These names must match the files in the asset directory, since a missing one is reported as
    // a confusion. A new piece is compared only once it is listed here.
    static const std::vector<std::string> files = {"2.png",  "3.png",  "4.png",  "5.png",   "6.png",   "7.png",
                                                   "8.png",  "n1.png", "n2.png", "n3.png",  "n4.png",  "n5.png",
                                                   "1st.png", "3rd.png", "2n.png"};
    return files;
}

const std::vector<std::string>& fieldMarks() {
    static const std::vector<std::string> files = {"line.png",   "count1.png", "count2.png",
                                                   "count3.png", "count4.png", "count5.png"};
    return files;
}

}  // namespace brimble::vision
