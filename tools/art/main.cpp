// brimble_artgen --out DIR [--sheet FILE]: draws every image of the asset catalogue at its
// display size and as its "@2x", "@3x" and "@4x" twins into DIR, and optionally the
// contact sheet.
#include <cairo.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "../catalogue/asset_catalogue.h"
#include "contact_sheet.h"
#include "recipes.h"

namespace {

// Only the pixel size and the context's scale change between twins; the recipe gets the display
// size each time. A 48 unit wide image at scale 3 is drawn as 48 units on 144 pixels. A surface
// that could not be created also ends up here as a failed write.
bool writeImage(const brimble::assets::ImageSpec& desc, double scale, const std::filesystem::path& file) {
    const int w = static_cast<int>(desc.width * scale), h = static_cast<int>(desc.height * scale);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    brimble::art::drawImage({cr, static_cast<double>(desc.width), static_cast<double>(desc.height), scale}, desc);
    cairo_destroy(cr);
    // This overload throws, so a folder that cannot be made ends in an exception and not in a
    // false result.
    std::filesystem::create_directories(file.parent_path());
    const bool written = cairo_surface_write_to_png(surface, file.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!written) std::fprintf(stderr, "brimble_artgen: cannot write %s\n", file.string().c_str());
    return written;
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out, sheet;
    // Options are read in pairs. An unknown one is skipped with its value, a last one without a
    // value is ignored, and a repeated one takes the later value.
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--out") == 0) out = argv[i + 1];
        else if (std::strcmp(argv[i], "--sheet") == 0) sheet = argv[i + 1];
    }
    if (out.empty()) {
        std::fprintf(stderr, "usage: brimble_artgen --out DIR [--sheet FILE]\n");
        return 2;
    }
    bool ok = true;
    for (const brimble::assets::ImageSpec& desc : brimble::assets::kImages) {
        // writeImage stands before `&& ok` so that it still runs after an earlier failure; the
        // other way round, one bad image would stop all later ones.
        for (int scale : brimble::assets::kImageScales)
            ok = writeImage(desc, scale, out / brimble::assets::scaledName(desc.file, scale)) && ok;
    }
    if (!sheet.empty() && !brimble::art::writeContactSheet(out, sheet)) {
        std::fprintf(stderr, "brimble_artgen: cannot write %s\n", sheet.string().c_str());
        ok = false;
    }
    return ok ? 0 : 1;
}
