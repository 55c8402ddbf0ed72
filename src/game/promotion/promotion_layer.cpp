/*
 * Keeps one named group on the stage and makes it on first demand. The name is the only link
 * between calls: no pointer is cached, so each call searches the stage's children again.
 */
#include "game/promotion/promotion_layer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/scene.h"

namespace game {
namespace {

constexpr const char* kLayerName = "promotionLayer";

}  // namespace

engine::Group* existingPromotionLayer(GameContext& ctx) {
    for (const auto& child : ctx.engine.stage().children()) {
        if (child->name == kLayerName) {
            if (auto* layer = dynamic_cast<engine::Group*>(child.get())) return layer;
        }
    }
    return nullptr;
}

engine::Group& promotionLayer(GameContext& ctx) {
    if (engine::Group* existing = existingPromotionLayer(ctx)) return *existing;
    engine::Group& stage = ctx.engine.stage();
    const auto& children = stage.children();
    auto layer = engine::Group::create();
    layer->name = kLayerName;
    engine::Group* scenesView = &ctx.engine.scenes().view();
    auto it = std::find_if(children.begin(), children.end(),
                           [scenesView](const engine::DisplayObjectPtr& child) { return child.get() == scenesView; });
    if (it == children.end()) {
        stage.insert(layer);
    } else {
        // With the scenes' view at index 2, the layer goes in at index 3, directly above it, and
        // what stood there moves up.
        stage.insertAt(static_cast<std::size_t>(it - children.begin()) + 1, layer);
    }
    return *layer;
}

}  // namespace game
