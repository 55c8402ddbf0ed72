/*
 * Creates the image and single-part body of a special object, held in a Piece so that it can share
 * the pieces' handling, and writes the state of such an object out as JSON fields.
 */
#include "game/play/rules/field_object.h"

#include "engine/base/json_writer.h"
#include "engine/scene/view_fields.h"

namespace game::rules {

PiecePtr placeFieldObject(LevelPlay& play, const FieldObjectSpec& desc) {
    auto object = std::make_shared<Piece>();
    object->image = desc.file;
    object->myName = desc.myName;
    // Piece defaults to 1, which the bomb's blast test reads as not yet dropped; a field object
    // counts as dropped from the start.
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
    // Corners are relative to the centre, clockwise on screen: a size of 45 by 75 gives (-22.5,
    // -37.5) first and (22.5, 37.5) third.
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

void describeFieldObject(engine::JsonWriter& out, LevelPlay& play, const Piece& object) {
    const engine::DisplayObject& view = *object.view;
    auto& physics = play.ctx().engine.physics();
    // The id alone is not enough, as the body may be gone from the physics world; its type is
    // asked for only when it exists.
    const bool hasBody = object.body != engine::kNoBody && physics.exists(object.body);
    out.field("myName", object.myName);
    out.field("image", object.image);
    out.field("collisionFlag", object.collisionFlag);
    hasBody ? out.field("body", bodyTypeName(physics.type(object.body))) : out.nullField("body");
    out.field("touchable", static_cast<bool>(view.onTouch));
    engine::writeViewFields(out, engine::ownViewFields(view));
}

}  // namespace game::rules
