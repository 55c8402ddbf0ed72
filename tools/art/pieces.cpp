// The pieces, drawn from the very outlines their physics bodies are made of, so that what
// the player sees is what collides. A piece is rendered through a coverage mask of the
// union of its parts: the rim is the mask less its erosion, so multi-part shapes get one
// clean outline with no seams where their parts meet.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/shape_catalogue.h"
#include "palette.h"
#include "recipes.h"

namespace brimble::art {
namespace {

enum class Pattern { bevel, emblem, groove, facets, ball, pillars, dots, crate, inset, stripes, pebbles };

struct PieceLook {
    std::string_view key;
    Rgb base;
    Pattern pattern;
};

// Only "1" is blue: it is the square that the blue-pair rule removes, and the player must
// pick it out at a glance. Its blue alone is not enough (without red cones it comes close
// to the purple of "6"), so it also bears an emblem of its own: a white ring round a dot. "6" and "7" share an outline, so they differ in colour and grain.
constexpr PieceLook kLooks[] = {
    {"1", hex(0x2f7df6), Pattern::emblem},   {"2", hex(0xec4b3c), Pattern::groove},
    {"3", hex(0xffc52e), Pattern::facets},  {"4", hex(0x4cb944), Pattern::ball},
    {"5", hex(0xff8b2e), Pattern::pillars}, {"6", hex(0xa552d6), Pattern::dots},
    {"7", hex(0xd69a57), Pattern::crate},   {"8", hex(0xf25ca8), Pattern::inset},
    {"n1", hex(0xa8cf2f), Pattern::stripes}, {"n2", hex(0xc7254e), Pattern::dots},
    {"n3", hex(0xf5a623), Pattern::stripes}, {"n4", hex(0x94633f), Pattern::pebbles},
    {"n5", hex(0x33bb8a), Pattern::groove},
    // Demonstration boxes of the help pages and hints.
    {"purple", hex(0xa552d6), Pattern::dots}, {"red", hex(0xec4b3c), Pattern::groove},
    {"green", hex(0x4cb944), Pattern::bevel},
};

const PieceLook& lookFor(std::string_view key) {
    for (const PieceLook& look : kLooks)
        if (look.key == key) return look;
    return kLooks[0];
}

using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;

Surface makeSurface(cairo_format_t format, int w, int h) {
    return Surface(cairo_image_surface_create(format, w, h), cairo_surface_destroy);
}

// All parts as one path, each polygon turned clockwise on screen, so the non-zero fill
// covers their union even where parts overlap.
void bodyPath(cairo_t* cr, const std::vector<game::PhysicsEntry>& parts) {
    for (const game::PhysicsEntry& part : parts) {
        if (part.radius > 0) {
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, part.radius, 0, 2 * M_PI);
            cairo_close_path(cr);
            continue;
        }
        std::vector<engine::Vec2> points = part.polygon;
        double area = 0;
        for (size_t i = 0; i < points.size(); ++i) {
            const auto& a = points[i];
            const auto& b = points[(i + 1) % points.size()];
            area += a.x * b.y - b.x * a.y;
        }
        if (area < 0) std::reverse(points.begin(), points.end());
        cairo_new_sub_path(cr);
        for (const auto& p : points) cairo_line_to(cr, p.x, p.y);
        cairo_close_path(cr);
    }
}

// Each pixel takes the lowest (or with `grow`, the highest) coverage within `radius`
// pixels: the mask shrunk inward, or grown outward. Beyond the edges the mask is empty,
// or with `clampEdges` as at the nearest edge pixel.
Surface morph(cairo_surface_t* mask, double radius, bool grow, bool clampEdges = false) {
    cairo_surface_flush(mask);
    const int w = cairo_image_surface_get_width(mask), h = cairo_image_surface_get_height(mask);
    const int inStride = cairo_image_surface_get_stride(mask);
    const unsigned char* in = cairo_image_surface_get_data(mask);
    Surface out = makeSurface(CAIRO_FORMAT_A8, w, h);
    unsigned char* result = cairo_image_surface_get_data(out.get());
    const int outStride = cairo_image_surface_get_stride(out.get());
    const int reach = static_cast<int>(std::ceil(radius));
    std::vector<std::pair<int, int>> disc;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx)
            if (dx * dx + dy * dy <= radius * radius + 0.5) disc.emplace_back(dx, dy);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            int extreme = grow ? 0 : 255;
            for (const auto& [dx, dy] : disc) {
                int sx = x + dx, sy = y + dy;
                if (clampEdges) {
                    sx = std::clamp(sx, 0, w - 1);
                    sy = std::clamp(sy, 0, h - 1);
                }
                const int value = (sx < 0 || sy < 0 || sx >= w || sy >= h) ? 0 : in[sy * inStride + sx];
                extreme = grow ? std::max(extreme, value) : std::min(extreme, value);
                if (extreme == (grow ? 255 : 0)) break;
            }
            result[y * outStride + x] = static_cast<unsigned char>(extreme);
        }
    }
    cairo_surface_mark_dirty(out.get());
    return out;
}

Surface erode(cairo_surface_t* mask, double radius) { return morph(mask, radius, false); }

// Grow then shrink: fills the hairline cracks where the parts of a body almost meet (the
// outline data leaves slivers of under a unit), leaving the outer edge where it was.
Surface closeCracks(cairo_surface_t* mask, double radius) {
    Surface grown = morph(mask, radius, true);
    return morph(grown.get(), radius, false, true);
}

void maskWith(cairo_t* cr, cairo_surface_t* mask) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
}

// The grain of a piece, drawn over its face in piece units (origin at the centre).
void drawPattern(cairo_t* cr, const PieceLook& look, double w, double h) {
    const Rgb light = lighter(look.base, 0.45), dark = darker(look.base, 0.25);
    const double hw = w / 2, hh = h / 2;
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    switch (look.pattern) {
        case Pattern::bevel:
            roundedRect(cr, -hw + 7, -hh + 7, w - 14, h - 14, 4);
            setColor(cr, light, 0.7);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            roundedRect(cr, -hw + 9, -hh + 9, w - 18, h - 18, 3);
            setColor(cr, lighter(look.base, 0.15), 0.6);
            cairo_fill(cr);
            break;
        case Pattern::emblem: {
            // The bevel's frame, then the ring and its dot, with a dark edge that keeps them
            // apart from the face in any light.
            roundedRect(cr, -hw + 7, -hh + 7, w - 14, h - 14, 4);
            setColor(cr, light, 0.7);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            const double r = std::min(w, h) / 2;
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r * 0.62, 0, 2 * M_PI);
            cairo_new_sub_path(cr);
            cairo_arc_negative(cr, 0, 0, r * 0.36, 2 * M_PI, 0);
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, r * 0.18, 0, 2 * M_PI);
            setColor(cr, darker(look.base, 0.45), 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke_preserve(cr);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            break;
        }
        case Pattern::groove:
            for (double y : {-h * 0.12, h * 0.2}) {
                cairo_move_to(cr, -hw + 5, y);
                cairo_line_to(cr, hw - 5, y);
                setColor(cr, dark, 0.55);
                cairo_set_line_width(cr, 2);
                cairo_stroke(cr);
                cairo_move_to(cr, -hw + 5, y + 1.6);
                cairo_line_to(cr, hw - 5, y + 1.6);
                setColor(cr, light, 0.45);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            break;
        case Pattern::facets: {
            // Triangles from the centre to each edge, lit from the top left.
            const double r = std::min(hw, hh) * 0.55;
            for (int i = 0; i < 6; ++i) {
                const double a0 = i * M_PI / 3, a1 = (i + 1) * M_PI / 3;
                cairo_move_to(cr, 0, 0);
                cairo_line_to(cr, hw * 1.2 * std::cos(a0), hh * 1.2 * std::sin(a0));
                cairo_line_to(cr, hw * 1.2 * std::cos(a1), hh * 1.2 * std::sin(a1));
                cairo_close_path(cr);
                const double lightness = 0.5 + 0.5 * std::cos((a0 + a1) / 2 + M_PI * 0.75);
                setColor(cr, lightness > 0.5 ? Rgb{1, 1, 1} : darker(look.base, 0.4),
                         std::abs(lightness - 0.5) * 0.5);
                cairo_fill(cr);
            }
            cairo_save(cr);
            cairo_scale(cr, hw / std::max(hw, hh), hh / std::max(hw, hh));
            const double hex[] = {r, 0, r / 2, r * 0.87, -r / 2, r * 0.87, -r, 0, -r / 2, -r * 0.87, r / 2, -r * 0.87};
            polygonPath(cr, hex, 6);
            cairo_restore(cr);
            setColor(cr, lighter(look.base, 0.25), 0.9);
            cairo_fill(cr);
            break;
        }
        case Pattern::ball:
            cairo_arc(cr, 0, 0, hw * 0.62, 0, 2 * M_PI);
            setColor(cr, light, 0.35);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_arc(cr, -hw * 0.3, -hh * 0.32, hw * 0.2, 0, 2 * M_PI);
            cairo_set_source_rgba(cr, 1, 1, 1, 0.7);
            cairo_fill(cr);
            break;
        case Pattern::pillars:
            for (double x : {-w * 0.17, w * 0.17}) {
                cairo_move_to(cr, x, -hh + 6);
                cairo_line_to(cr, x, hh - 6);
                setColor(cr, dark, 0.5);
                cairo_set_line_width(cr, 2.2);
                cairo_stroke(cr);
                cairo_move_to(cr, x + 1.6, -hh + 6);
                cairo_line_to(cr, x + 1.6, hh - 6);
                setColor(cr, light, 0.45);
                cairo_set_line_width(cr, 1);
                cairo_stroke(cr);
            }
            break;
        case Pattern::dots:
            for (double y = -hh + 5; y < hh; y += 9)
                for (double x = -hw + 5 + (static_cast<int>((y + hh) / 9) % 2) * 4.5; x < hw; x += 9) {
                    cairo_arc(cr, x, y, 1.9, 0, 2 * M_PI);
                    setColor(cr, light, 0.55);
                    cairo_fill(cr);
                }
            break;
        case Pattern::crate: {
            // Planks with a diagonal brace: a wooden crate, unlike the dotted "6".
            const Rgb plank = darker(look.base, 0.35);
            for (double y : {-h / 6, h / 6}) {
                cairo_move_to(cr, -hw, y);
                cairo_line_to(cr, hw, y);
            }
            setColor(cr, plank, 0.55);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
            cairo_rectangle(cr, -hw + 2.5, -hh + 2.5, w - 5, h - 5);
            setColor(cr, plank, 0.9);
            cairo_set_line_width(cr, 4);
            cairo_stroke(cr);
            cairo_move_to(cr, -hw + 4, hh - 4);
            cairo_line_to(cr, hw - 4, -hh + 4);
            cairo_set_line_width(cr, 5);
            setColor(cr, plank, 0.9);
            cairo_stroke_preserve(cr);
            cairo_set_line_width(cr, 3);
            setColor(cr, lighter(look.base, 0.2));
            cairo_stroke(cr);
            for (double sx : {-1.0, 1.0})
                for (double sy : {-1.0, 1.0}) {
                    cairo_arc(cr, sx * (hw - 4.5), sy * (hh - 4.5), 1.1, 0, 2 * M_PI);
                    setColor(cr, hex(0x5a3a1e));
                    cairo_fill(cr);
                }
            break;
        }
        case Pattern::inset: {
            const double s = 0.55;
            cairo_save(cr);
            cairo_translate(cr, 0, hh * 0.25);
            cairo_scale(cr, s, s);
            cairo_translate(cr, 0, -hh * 0.25);
            const double tri[] = {-1.5, -28, 34.5, 29.5, -33, 30};
            polygonPath(cr, tri, 3);
            cairo_restore(cr);
            setColor(cr, light, 0.5);
            cairo_set_line_width(cr, 2);
            cairo_stroke_preserve(cr);
            setColor(cr, lighter(look.base, 0.12), 0.7);
            cairo_fill(cr);
            break;
        }
        case Pattern::stripes:
            for (double x = -w - h; x < w + h; x += 9) {
                cairo_move_to(cr, x, hh);
                cairo_line_to(cr, x + h, -hh);
            }
            setColor(cr, light, 0.3);
            cairo_set_line_width(cr, 3);
            cairo_stroke(cr);
            break;
        case Pattern::pebbles: {
            const double spots[][3] = {{-14, -6, 3}, {-4, 5, 2.5}, {9, -7, 2.2}, {17, 6, 3}, {-19, 8, 2}, {2, -9, 1.6}};
            for (const auto& s : spots) {
                cairo_save(cr);
                cairo_translate(cr, s[0], s[1]);
                cairo_scale(cr, 1.4, 1);
                cairo_arc(cr, 0, 0, s[2], 0, 2 * M_PI);
                cairo_restore(cr);
                setColor(cr, light, 0.4);
                cairo_fill(cr);
            }
            break;
        }
    }
}

// A piece of `size` drawn at `pixelScale` device pixels per unit, centre at the middle.
Surface renderBody(const std::vector<game::PhysicsEntry>& parts, engine::Vec2 size, const PieceLook& look,
                   double pixelScale) {
    const int pw = static_cast<int>(std::lround(size.x * pixelScale));
    const int ph = static_cast<int>(std::lround(size.y * pixelScale));
    Surface coverage = makeSurface(CAIRO_FORMAT_A8, pw, ph);
    {
        Context cr(cairo_create(coverage.get()), cairo_destroy);
        cairo_scale(cr.get(), pixelScale, pixelScale);
        cairo_translate(cr.get(), size.x / 2, size.y / 2);
        bodyPath(cr.get(), parts);
        cairo_set_source_rgb(cr.get(), 0, 0, 0);
        cairo_fill(cr.get());
    }
    coverage = closeCracks(coverage.get(), 1.2 * pixelScale);
    const double rim = 1.8 * pixelScale;
    Surface face = erode(coverage.get(), rim);
    Surface core = erode(coverage.get(), rim + 1.4 * pixelScale);

    Surface out = makeSurface(CAIRO_FORMAT_ARGB32, pw, ph);
    Context cr(cairo_create(out.get()), cairo_destroy);
    cairo_t* c = cr.get();
    cairo_scale(c, pixelScale, pixelScale);
    setColor(c, darker(look.base, 0.5));
    maskWith(c, coverage.get());
    // A light band just inside the rim, then the face with its grain and gloss.
    setColor(c, lighter(look.base, 0.5));
    maskWith(c, face.get());
    cairo_push_group(c);
    cairo_pattern_t* shade = cairo_pattern_create_linear(0, 0, size.x * 0.6, size.y);
    const Rgb top = lighter(look.base, 0.18), bottom = darker(look.base, 0.12);
    cairo_pattern_add_color_stop_rgb(shade, 0, top.r, top.g, top.b);
    cairo_pattern_add_color_stop_rgb(shade, 1, bottom.r, bottom.g, bottom.b);
    cairo_set_source(c, shade);
    cairo_paint(c);
    cairo_pattern_destroy(shade);
    cairo_save(c);
    cairo_translate(c, size.x / 2, size.y / 2);
    drawPattern(c, look, size.x, size.y);
    cairo_restore(c);
    cairo_pattern_t* gloss = cairo_pattern_create_linear(0, 0, 0, size.y * 0.5);
    cairo_pattern_add_color_stop_rgba(gloss, 0, 1, 1, 1, 0.35);
    cairo_pattern_add_color_stop_rgba(gloss, 1, 1, 1, 1, 0);
    cairo_set_source(c, gloss);
    cairo_rectangle(c, 0, 0, size.x, size.y * 0.5);
    cairo_fill(c);
    cairo_pattern_destroy(gloss);
    cairo_pop_group_to_source(c);
    maskWith(c, core.get());
    cairo_surface_flush(out.get());
    return out;
}

struct Body {
    std::vector<game::PhysicsEntry> parts;
    engine::Vec2 size;
};

// The outline of a shape, or for a demonstration box the rectangle of its image.
Body bodyFor(const assets::ImageSpec& desc) {
    Body body{{}, {static_cast<float>(desc.width), static_cast<float>(desc.height)}};
    if (const game::ShapeInfo* shape = game::findShape(desc.text)) {
        const std::vector<game::PhysicsEntry> all = game::anim::physicsProperties();
        for (int number : shape->entries) body.parts.push_back(all.at(number - 1));
        body.size = shape->offeredSize;
        return body;
    }
    const float hw = body.size.x / 2 - 0.5f, hh = body.size.y / 2 - 0.5f;
    game::PhysicsEntry box;
    box.polygon = {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
    body.parts.push_back(box);
    return body;
}

}  // namespace

void drawPiece(const Canvas& canvas, const assets::ImageSpec& desc) {
    const Body body = bodyFor(desc);
    Surface surface = renderBody(body.parts, body.size, lookFor(desc.text), canvas.scale);
    cairo_save(canvas.cr);
    cairo_identity_matrix(canvas.cr);
    cairo_set_source_surface(canvas.cr, surface.get(), 0, 0);
    cairo_paint(canvas.cr);
    cairo_restore(canvas.cr);
}

void drawPieceAt(cairo_t* cr, std::string_view key, double cx, double cy, double scale, double angle) {
    assets::ImageSpec desc{"", 0, 0, assets::Recipe::piece, key};
    for (const assets::ImageSpec& known : assets::kImages)
        if (known.text == key && (known.recipe == assets::Recipe::piece || known.recipe == assets::Recipe::helpPiece))
            desc = known;
    const Body body = bodyFor(desc);
    double dx = 1, dy = 0;
    cairo_user_to_device_distance(cr, &dx, &dy);
    const double pixelScale = std::hypot(dx, dy) * scale;
    Surface surface = renderBody(body.parts, body.size, lookFor(key), pixelScale);
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    cairo_rotate(cr, angle);
    cairo_scale(cr, scale / pixelScale, scale / pixelScale);
    cairo_set_source_surface(cr, surface.get(), -cairo_image_surface_get_width(surface.get()) / 2.0,
                             -cairo_image_surface_get_height(surface.get()) / 2.0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace brimble::art
