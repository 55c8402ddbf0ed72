/*
 * Casts the scene to KeyTargets at run time, so a null scene, or one without that interface,
 * yields nullptr.
 */
#include "game/kit/key_targets.h"

#include "engine/core/scene.h"

namespace game {

engine::Button* sceneButtonFor(const engine::Scene* scene, KeyRole role) {
    const auto* targets = dynamic_cast<const KeyTargets*>(scene);
    return targets ? targets->buttonFor(role) : nullptr;
}

}  // namespace game
