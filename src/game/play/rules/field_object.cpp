#include "game/play/rules/field_object.h"

#include "engine/base/json_or_null.h"
#include "engine/scene/view_fields.h"

namespace game::rules {

PiecePtr placeFieldObject(LevelPlay& play, const FieldObjectSpec& desc) {
    auto object = std::make_shared<Piece>();
    object->image = desc.file;
    object->myName = desc.myName;
    object->notMadePhysicsFlag = 0;
    object->view = play.ctx().engine.newImage(play.playGroup(), desc.file, desc.size.x, desc.size.y,
                                              desc.position.x, desc.position.y);
    engine::BodySpec body;
    body.type = desc.bodyType;
    engine::BodyPart part;
    part.polygon = desc.outline;
    part.density = desc.density;
    part.friction = desc.friction;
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
    nlohmann::json fields = {
        {"myName", engine::orNull(object.myName)},
        {"image", object.image},
        {"collisionFlag", engine::orNull(object.collisionFlag)},
        {"body", hasBody ? nlohmann::json(bodyTypeName(physics.type(object.body))) : nlohmann::json(nullptr)},
        {"touchable", static_cast<bool>(view.onTouch)},
    };
    engine::writeViewFields(fields, engine::ownViewFields(view));
    return fields;
}

}  // namespace game::rules
