/*
 * Draws the catalogue's images into a grid on one PNG, each over a checkerboard with its file name
 * and size below. Grid position follows from the catalogue index alone, so an image that fails to
 * load leaves its place and captions intact. The result reports only whether the sheet itself was
 * written.
 */
#include "contact_sheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "../catalogue/asset_catalogue.h"
#include "paint.h"

namespace brimble::art {
namespace {

constexpr int kColumns = 8;
constexpr double kCell = 170;
constexpr double kPicture = 140;
constexpr double kLabel = 36;

// A checkerboard under each picture, so transparent parts show as such.
void checkerboard(cairo_t* cr, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Squares may overshoot the edge, and the clip trims them: a width of 35 takes five columns
    // reaching 40.
    for (int row = 0; row * 8 < h; ++row)
        for (int col = 0; col * 8 < w; ++col) {
            const double shade = (row + col) % 2 ? 0.8 : 0.92;
            cairo_set_source_rgb(cr, shade, shade, shade);
            cairo_rectangle(cr, x + col * 8, y + row * 8, 8, 8);
            cairo_fill(cr);
        }
    cairo_restore(cr);
}

}  // namespace

bool writeContactSheet(const std::filesystem::path& assetDir, const std::filesystem::path& sheetFile) {
    const int count = static_cast<int>(assets::kImages.size());
    // Rounds up so a partial last row gets space: 9 images need (9 + 7) / 8 = 2 rows.
    const int rows = (count + kColumns - 1) / kColumns;
    cairo_surface_t* sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, static_cast<int>(kColumns * kCell),
                                                        static_cast<int>(rows * (kCell + kLabel - 10)));
    cairo_t* cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.2, 0.2, 0.22);
    cairo_paint(cr);
    for (int i = 0; i < count; ++i) {
        const assets::ImageSpec& desc = assets::kImages[i];
        const double x = (i % kColumns) * kCell + (kCell - kPicture) / 2;
        const double y = (i / kColumns) * (kCell + kLabel - 10) + 10;
        // Fits the picture in the 140 square without distortion, enlarging at most twice: 280 x 70
        // gets 0.5 and becomes 140 x 35, while 20 x 20 becomes 40 x 40.
        const double scale = std::min({kPicture / desc.width, kPicture / desc.height, 2.0});
        const double w = desc.width * scale, h = desc.height * scale;
        const double px = x + (kPicture - w) / 2, py = y + (kPicture - h) / 2;
        checkerboard(cr, px, py, w, h);
        cairo_surface_t* image =
            cairo_image_surface_create_from_png((assetDir / assets::scaledName(desc.file, 2)).string().c_str());
        // Cairo reports a failed load through the surface's status, not a null pointer, so the
        // surface is destroyed either way.
        if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS) {
            cairo_save(cr);
            cairo_translate(cr, px, py);
            // The file loaded is the scale 2 variant, so the catalogue-size scale is halved: 0.5
            // becomes 0.25.
            cairo_scale(cr, scale / 2, scale / 2);
            cairo_set_source_surface(cr, image, 0, 0);
            cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
            cairo_paint(cr);
            cairo_restore(cr);
        }
        cairo_surface_destroy(image);
        TextStyle caption;
        caption.size = 11;
        caption.fill = {1, 1, 1};
        caption.maxWidth = kCell - 6;
        drawText(cr, desc.file, x + kPicture / 2, y + kPicture + 8, caption);
        caption.fill = {0.75, 0.75, 0.8};
        drawText(cr, std::to_string(desc.width) + " x " + std::to_string(desc.height), x + kPicture / 2,
                 y + kPicture + 22, caption);
    }
    cairo_destroy(cr);
    const bool written = cairo_surface_write_to_png(sheet, sheetFile.string().c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(sheet);
    return written;
}

}  // namespace brimble::art
