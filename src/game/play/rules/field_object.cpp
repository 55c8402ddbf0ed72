#include "game/play/rules/field_object.h"

namespace game::rules {

PiecePtr placeFieldObject(LevelPlay& play, const FieldObjectSpec& spec) {
    auto object = std::make_shared<Piece>();
    object->image = spec.file;
    object->myName = spec.myName;
    object->notMadePhysicsFlag = 0;
    object->view = play.ctx().engine.newImage(play.playGroup(), spec.file, spec.size.x, spec.size.y,
                                              spec.position.x, spec.position.y);
    engine::BodySpec body;
    body.type = spec.bodyType;
    engine::BodyPart part;
    part.polygon = spec.outline;
    part.density = spec.density;
    part.friction = spec.friction;
    part.bounce = 0;
    body.parts.push_back(std::move(part));
    play.addFieldObject(object, body);
    return object;
}

std::vector<engine::Vec2> rectangleOutline(engine::Vec2 size) {
    const float hw = size.x * 0.5f, hh = size.y * 0.5f;
    return {{-hw, -hh}, {hw, -hh}, {hw, hh}, {-hw, hh}};
}

namespace {

const char* bodyTypeName(engine::BodyType type) {
    switch (type) {
        case engine::BodyType::staticBody: return "static";
        case engine::BodyType::dynamicBody: return "dynamic";
        case engine::BodyType::kinematicBody: return "kinematic";
    }
    return "static";
}

}  // namespace

nlohmann::json describeFieldObject(LevelPlay& play, const Piece& object) {
    const engine::DisplayObject& view = *object.view;
    auto& physics = play.ctx().engine.physics();
    const bool hasBody = object.body != engine::kNoBody && physics.exists(object.body);
    return {
        {"myName", object.myName ? nlohmann::json(*object.myName) : nlohmann::json(nullptr)},
        {"image", object.image},
        {"x", view.x},
        {"y", view.y},
        {"width", view.width},
        {"height", view.height},
        {"angle", view.rotation},
        {"alpha", view.alpha},
        {"collisionFlag", object.collisionFlag ? nlohmann::json(*object.collisionFlag) : nlohmann::json(nullptr)},
        {"body", hasBody ? nlohmann::json(bodyTypeName(physics.type(object.body))) : nlohmann::json(nullptr)},
        {"touchable", static_cast<bool>(view.onTouch)},
    };
}

}  // namespace game::rules
