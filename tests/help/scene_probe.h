#pragma once
// Small probes over the headless game for the help and hint scene tests: exact moments on
// the virtual clock, objects by name, taps whose release moment is known, and sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "harness/headless_game.h"
#include "engine/core/scene.h"

namespace probe {

using nlohmann::json;

inline double now(harness::HeadlessGame& game) { return game.engine().nowMs(); }

// Steps until the clock reads `ms` (a step lasts 1/60 s, so 50 ms is exactly three).
inline void runTo(harness::HeadlessGame& game, double ms) {
    while (now(game) < ms - 1e-6) game.engine().step();
}

// Pages side by side use the same names for their actors ("hand"): a probe can look at
// the page on the screen only.
enum class Where { anywhere, onScreen };

// The shown object of that name in the state dump, or null when it is hidden or absent.
inline json shown(harness::HeadlessGame& game, const std::string& name, Where where = Where::anywhere) {
    const json state = game.state();  // kept: a loop straight over state()["objects"] would dangle
    for (const auto& object : state["objects"]) {
        if (object.value("name", "") != name && object.value("button", "") != name) continue;
        const double x = object["x"].get<double>();
        if (where == Where::onScreen && (x < 0 || x > 320)) continue;
        return object;
    }
    return nullptr;
}

inline constexpr double kStepMs = 1000.0 / 60.0;

// A tap whose touch-down is handled in the step that ends at `ms` and whose release is
// handled at the start of the next, while the clock still reads `ms`.
inline void releaseAt(harness::HeadlessGame& game, double ms, float x, float y) {
    runTo(game, ms - kStepMs);
    game.run("down " + std::to_string(x) + " " + std::to_string(y));
    game.run("up " + std::to_string(x) + " " + std::to_string(y));
}

// A tap whose release is handled at the returned moment.
inline double tapAt(harness::HeadlessGame& game, float x, float y) {
    game.run("down " + std::to_string(x) + " " + std::to_string(y));
    double releasedAt = now(game);
    game.run("up " + std::to_string(x) + " " + std::to_string(y));
    return releasedAt;
}

// Taps the shown button of that name where it stands now.
inline double tapButton(harness::HeadlessGame& game, const std::string& id) {
    json button = shown(game, id);
    if (button.is_null()) {
        ADD_FAILURE() << "no button " << id << " is shown";
        return now(game);
    }
    return tapAt(game, button["x"].get<float>(), button["y"].get<float>());
}

inline void releaseButtonAt(harness::HeadlessGame& game, double ms, const std::string& id) {
    runTo(game, ms - kStepMs);
    json button = shown(game, id);
    ASSERT_FALSE(button.is_null()) << "no button " << id << " is shown";
    releaseAt(game, ms, button["x"].get<float>(), button["y"].get<float>());
}

inline std::vector<double> soundTimes(harness::HeadlessGame& game, const std::string& file) {
    std::vector<double> times;
    for (const auto& event : game.trace("sound")) {
        if (event.value("file", "") == file) times.push_back(event["timeMs"].get<double>());
    }
    return times;
}

inline json shownObjects(harness::HeadlessGame& game) { return game.state()["objects"]; }

// Every object in the scene's display tree, shown or hidden, groups included.
inline std::vector<const engine::DisplayObject*> treeOf(const engine::Scene& scene) {
    std::vector<const engine::DisplayObject*> found;
    std::vector<const engine::DisplayObject*> open{&scene.view()};
    while (!open.empty()) {
        const engine::DisplayObject* object = open.back();
        open.pop_back();
        found.push_back(object);
        if (auto* group = dynamic_cast<const engine::Group*>(object)) {
            for (const auto& child : group->children()) open.push_back(child.get());
        }
    }
    return found;
}

// A line of text where it should stand in content units (a page's strip position).
struct TextLine {
    std::string text;
    float x, y;
};

// The scene's texts are exactly these lines, each black in the game font at size 22 shown
// at half scale.
inline void expectTextLines(harness::HeadlessGame& game, const engine::Scene& scene,
                            const std::vector<TextLine>& lines) {
    std::vector<const engine::Text*> texts;
    for (const engine::DisplayObject* object : treeOf(scene)) {
        if (auto* text = dynamic_cast<const engine::Text*>(object)) texts.push_back(text);
    }
    ASSERT_EQ(texts.size(), lines.size());
    for (const TextLine& line : lines) {
        SCOPED_TRACE(line.text);
        auto found = std::find_if(texts.begin(), texts.end(), [&](auto* t) { return t->text == line.text; });
        ASSERT_NE(found, texts.end());
        const engine::Text& text = **found;
        EXPECT_EQ(text.size, 22);
        EXPECT_EQ(text.xScale, 0.5f);
        EXPECT_EQ(text.yScale, 0.5f);
        EXPECT_EQ(text.font, game.ctx().session.font);
        EXPECT_EQ(text.color.r + text.color.g + text.color.b, 0);
        EXPECT_FLOAT_EQ(text.contentPosition().x, line.x);
        EXPECT_FLOAT_EQ(text.contentPosition().y, line.y);
    }
}

// The object of the scene's tree with that name, shown or hidden, or null.
inline const engine::DisplayObject* named(const engine::Scene& scene, const std::string& name) {
    for (const engine::DisplayObject* object : treeOf(scene)) {
        if (object->name == name) return object;
    }
    return nullptr;
}

// An image of the scene's tree, shown or hidden, by its name.
struct ImageLook {
    std::string name;
    std::string file;
    float width, height;
};

inline void expectImages(const engine::Scene& scene, const std::vector<ImageLook>& images) {
    for (const ImageLook& look : images) {
        SCOPED_TRACE(look.name);
        auto* image = dynamic_cast<const engine::Image*>(named(scene, look.name));
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->file, look.file);
        EXPECT_FLOAT_EQ(image->width, look.width);
        EXPECT_FLOAT_EQ(image->height, look.height);
    }
}

// A button as it stands (strip position when it rides on a strip), and its pressed look
// while a touch holds it down. A touch is only tried on a button on the screen; it is
// cancelled, so nothing is pressed for good.
struct ButtonLook {
    std::string id;
    std::string file;
    float width, height;
    float pressedWidth, pressedHeight;
    float x, y;
};

inline void expectButtons(harness::HeadlessGame& game, const std::vector<ButtonLook>& buttons) {
    for (const ButtonLook& look : buttons) {
        SCOPED_TRACE(look.id);
        json button = shown(game, look.id);
        ASSERT_FALSE(button.is_null());
        EXPECT_EQ(button.value("image", ""), look.file);
        EXPECT_EQ(button["width"], look.width);
        EXPECT_EQ(button["height"], look.height);
        EXPECT_EQ(button["x"], look.x);
        EXPECT_EQ(button["y"], look.y);
        if (look.x < 0 || look.x > 320) continue;
        const std::string at = std::to_string(look.x) + " " + std::to_string(look.y);
        game.run("down " + at);
        json pressed = shown(game, look.id);
        game.run("cancel " + at);
        ASSERT_TRUE(pressed["pressed"].get<bool>());
        EXPECT_EQ(pressed["width"], look.pressedWidth);
        EXPECT_EQ(pressed["height"], look.pressedHeight);
    }
}

// The banner strip stands centred at (160, 455), drawn above everything else of the scene.
inline void expectBannerOnTop(harness::HeadlessGame& game) {
    const json objects = shownObjects(game);
    ASSERT_FALSE(objects.empty());
    const json& last = objects.back();
    EXPECT_TRUE(last.value("image", "").starts_with("banner/bottomBanner")) << "drawn last: " << last.dump();
    EXPECT_EQ(last["x"], 160);
    EXPECT_EQ(last["y"], 455);
}

// Where a named object stands now, with a message that names it when it is not shown.
inline void expectAt(harness::HeadlessGame& game, const std::string& name, float x, float y,
                     Where where = Where::anywhere) {
    json object = shown(game, name, where);
    ASSERT_FALSE(object.is_null()) << name << " is not shown at " << now(game) << " ms";
    EXPECT_NEAR(object["x"].get<double>(), x, 0.01) << name << " at " << now(game) << " ms";
    EXPECT_NEAR(object["y"].get<double>(), y, 0.01) << name << " at " << now(game) << " ms";
}

inline void expectHidden(harness::HeadlessGame& game, const std::string& name, Where where = Where::anywhere) {
    EXPECT_TRUE(shown(game, name, where).is_null()) << name << " is shown at " << now(game) << " ms";
}

// One moment of a demonstration: where an actor stands then, with its page on the
// screen, or that it is hidden.
struct KeyFrame {
    double atMs;  // from the start of the demonstration's cycle
    std::string actor;
    std::optional<std::pair<float, float>> at;  // unset: hidden
    std::string image = "";  // when set, the file it shows
};

inline void expectKeyFrames(harness::HeadlessGame& game, double cycleStart, const std::vector<KeyFrame>& frames) {
    for (const KeyFrame& frame : frames) {
        runTo(game, cycleStart + frame.atMs);
        SCOPED_TRACE(frame.actor + " at " + std::to_string(frame.atMs) + " ms into the cycle");
        if (!frame.at) {
            expectHidden(game, frame.actor, Where::onScreen);
            continue;
        }
        expectAt(game, frame.actor, frame.at->first, frame.at->second, Where::onScreen);
        if (!frame.image.empty()) {
            EXPECT_EQ(shown(game, frame.actor, Where::onScreen).value("image", ""), frame.image);
        }
    }
}

}  // namespace probe
