/*
 * Edits a pack of levels held in memory, with chosen_ as the index of the level on the screen.
 * create() fills the pack from a finished try, else from the file or the draft, then builds the
 * controls and calls refresh(). A control's action changes the pack, calls changed() if something
 * really changed, and ends in refresh(), which redraws everything from the chosen level. changed()
 * marks the pack unsaved and writes the draft; save() writes the real file and drops the draft.
 * tryLevel() hands the pack over in ctx_.packPlay, where the next create() picks it up.
 */
#include "game/menus/level_editor_scene.h"

#include <algorithm>
#include <utility>

#include "engine/base/diagnostics.h"
#include "engine/platform/storage.h"
#include "engine/ui/alerts.h"
#include "engine/ui/ui.h"
#include "game/content_size.h"
#include "game/kit/game_button.h"
#include "game/kit/navigation.h"
#include "game/kit/pack_play.h"
#include "game/kit/sound.h"
#include "game/levels/shape_catalogue.h"
#include "game/menus/editor_draft.h"
#include "game/menus/editor_faces.h"
#include "game/menus/editor_state.h"
#include "game/menus/level_name_field.h"
#include "game/menus/my_levels_file.h"
#include "game/menus/pack_screens.h"

namespace game {
namespace {

// The field's picture on the left under the level's row; the value rows on its right.
constexpr engine::Vec2 kPreviewAt{72, 224};
constexpr float kPreviewScale = 0.4f;
constexpr float kValueColumnX = 232;

// Cuts the fraction off rather than rounding: 271.9 shows as 271.
std::string number(double value) { return std::to_string(static_cast<long long>(value)); }

}  // namespace

std::filesystem::path LevelEditorScene::dataDir() const { return ctx_.engine.storage().documentsDir(); }

void LevelEditorScene::create() {
    ctx_.engine.newImage(view(), "back.png", kContentWidth, kContentHeight, kContentWidth / 2, kContentHeight / 2);
    ctx_.engine.newText(view(), kMyLevelsName, kContentWidth / 2, 30, ctx_.session.font, 20);
    makeButton(ctx_, view(), kBackButtonLook, kBackButtonAt.x, kBackButtonAt.y, TapSound::onRelease, [this] { leave(); }, "backButton");
    MyLevelsRead read = readMyLevels(dataDir());
    pack_ = std::move(read.pack);
    fileFault_ = std::move(read.fault);
    // A pack back from a try goes first: it is newer than the saved file and carries its own
    // unsaved flag, so the draft is read only when there is none.
    if (!takeBackTriedPack()) takeBackDraft();
    addEditButtons();
    addShapeButtons();
    addFieldPreview();
    showInDump();
    // Must follow all the add functions, since it writes to the labels, the name field, the
    // switches and the preview they create.
    refresh();
    if (fileFault_) ctx_.ui.alerts().show("Note:", *fileFault_ + " (it is kept; SAVE is off until it is mended)", {"OK"});
}

void LevelEditorScene::unloadMe() {
    // The section's callback holds a plain `this`. With the token gone too, a callback still kept
    // somewhere writes null instead of reading this scene.
    ctx_.engine.setStateSection("editor", nullptr);
    dumpToken_.reset();
}

void LevelEditorScene::showInDump() {
    dumpToken_ = std::make_shared<bool>(true);
    // The callback gets only a weak pointer, so the token dies with the scene even if unloadMe()
    // was not called first.
    ctx_.engine.setStateSection("editor", [this, alive = std::weak_ptr<bool>(dumpToken_)](engine::JsonWriter& out) {
        if (alive.expired()) {
            out.null();
            return;
        }
        writeEditorState(out, pack_, chosen_, unsaved_);
    });
}

void LevelEditorScene::addFieldPreview() {
    FieldPreview::Handlers handlers;
    // During a drag only the label changes; the level itself is untouched until the line is
    // dropped.
    handlers.moved = [this](LevelLine line, float fieldY) { showLineLabel(line, fieldY); };
    handlers.dropped = [this](LevelLine line, float fieldY) { dropLine(line, fieldY); };
    preview_ = std::make_unique<FieldPreview>(ctx_, view(), kPreviewAt.x, kPreviewAt.y, kPreviewScale, std::move(handlers));
}

// The -/+ row's label of a line, showing `fieldY`: where the line is, or lands if let go now.
void LevelEditorScene::showLineLabel(LevelLine line, float fieldY) {
    if (line == LevelLine::target) labels_["target"]->text = "Target line " + number(fieldY);
    else labels_["bottom"]->text = "Bottom line " + number(fieldY);
}

void LevelEditorScene::dropLine(LevelLine line, float fieldY) {
    if (setLineY(level(), line, fieldY)) changed();
    // Runs even when the line was not set, because the drag has already changed the label and the
    // picture, and both must return to the level's values.
    refresh();
}

engine::Button* LevelEditorScene::buttonFor(KeyRole role) const {
    return role == KeyRole::back ? engine::findShownButton(view(), "backButton") : nullptr;
}

// The label is kept in labels_ under the button's own id, which is how refresh() finds it. Each id
// must be used once, or the later label takes the earlier one's place.
engine::ButtonPtr LevelEditorScene::addControl(const std::string& id, const std::string& label, float x, float y,
                                               float width, std::function<void()> action) {
    engine::ButtonPtr button = makeButton(ctx_, view(), editorFace(width), x, y, TapSound::onRelease, std::move(action), id);
    labels_[id] = ctx_.engine.newText(view(), label, x, y, ctx_.session.font, kLabelSize);
    return button;
}

void LevelEditorScene::addEditButtons() {
    addControl("levelPrevButton", "<", 30, 70, 40, [this] { choose(-1); });
    engine::ButtonPtr nameButton = addControl("levelNameButton", "", 160, 70, 190, [this] { nameField_->beginEditing(); });
    // Needs the label that the line above has just registered. That button's action reads
    // nameField_ only when tapped, by which time it is set.
    nameField_ = makeLevelNameField(ctx_, nameButton, labels_["levelNameButton"], [this](const std::string& name) { rename(name); });
    addControl("levelNextButton", ">", 290, 70, 40, [this] { choose(1); });
    addControl("addLevelButton", "ADD", 46, 106, 74, [this] { addLevel(); });
    addControl("deleteLevelButton", "DELETE", 122, 106, 74, [this] { askDelete(); });
    addControl("moveUpButton", "UP", 198, 106, 74, [this] { move(-1); });
    addControl("moveDownButton", "DOWN", 274, 106, 74, [this] { move(1); });
    addControl("baseButton", "", kValueColumnX, 140, 168, [this] { edit(LevelEdit::nextBase); });
    const struct {
        const char* id;
        float y;
        LevelEdit less, more;
    } steps[] = {
        {"target", 176, LevelEdit::targetUp, LevelEdit::targetDown},
        {"bottom", 212, LevelEdit::bottomUp, LevelEdit::bottomDown},
        {"delay", 248, LevelEdit::shorterDelay, LevelEdit::longerDelay},
        {"supply", 284, LevelEdit::lessSupply, LevelEdit::moreSupply},
    };
    // The value between the two buttons is stored under the bare id: "delay" has its text in
    // labels_["delay"] and its buttons as "delayLessButton" and "delayMoreButton". The edits are
    // copied into the actions because `steps` is gone when this function returns.
    for (const auto& step : steps) {
        const std::string id = step.id;
        addControl(id + "LessButton", "-", kValueColumnX - 74, step.y, kEditorControlHeight,
                   [this, change = step.less] { edit(change); });
        labels_[id] = ctx_.engine.newText(view(), "", kValueColumnX, step.y, ctx_.session.font, kLabelSize);
        addControl(id + "MoreButton", "+", kValueColumnX + 74, step.y, kEditorControlHeight,
                   [this, change = step.more] { edit(change); });
    }
    addControl("specialButton", "", 84, 404, 150, [this] { edit(LevelEdit::nextSpecial); });
    addControl("blueSquaresButton", "", 236, 404, 150, [this] { edit(LevelEdit::nextBlueSquares); });
    labels_["proof"] = ctx_.engine.newText(view(), "", 160, 431, ctx_.session.font, kLabelSize - 2);
    addControl("saveButton", "SAVE", 100, 456, 110, [this] { save(); });
    addControl("tryButton", "TRY", 220, 456, 110, [this] { tryLevel(); });
}

void LevelEditorScene::addShapeButtons() {
    const auto& shapes = shapeCatalogue();
    const std::size_t perRow = 8;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const std::string key = shapes[i].key;
        // Each row centred: the last one may be short.
        const std::size_t inRow = std::min(perRow, shapes.size() - i / perRow * perRow);
        // Columns are counted from the row's middle. A full row runs from -3.5 to 3.5; with 11
        // shapes the second row holds 3, so i = 8, 9, 10 give -1, 0, 1.
        const float column = static_cast<float>(i % perRow) - static_cast<float>(inRow - 1) / 2;
        const float x = kContentWidth / 2 + column * (kShapeSwitchSize + 8);
        // There are only two heights, so the layout has room for 16 shapes.
        const float y = i < perRow ? 340 : 372;
        const std::string id = "shape" + key + "Button";
        // The face given here is provisional: refresh() sets each switch by whether its key is in
        // the level's pool, also after a toggle that changed nothing.
        shapeButtons_[key] = makeButton(ctx_, view(), shapeSwitchFace(true), x, y, TapSound::onRelease, [this, key] {
            if (toggleShape(level(), key)) changed();
            refresh();
        }, id);
        labels_[id] = ctx_.engine.newText(view(), key, x, y, ctx_.session.font, kLabelSize);
    }
}

// labels_ is read with [], which makes a null entry for an unknown key, so every key used here
// must have been registered by one of the add functions.
void LevelEditorScene::refresh() {
    const LevelRow& row = level().row;
    nameField_->show(std::to_string(chosen_ + 1) + " / " + std::to_string(pack_.levels.size()) + ": ", row.name);
    labels_["baseButton"]->text = "Base " + number(row.baseWidth);
    showLineLabel(LevelLine::target, row.targetLineY());
    showLineLabel(LevelLine::bottom, row.bottomLineY());
    labels_["delay"]->text = "Delay " + number(row.dropDelayMs) + " ms";
    labels_["supply"]->text = "Supply " + std::to_string(row.supply);
    labels_["specialButton"]->text = specialLabel(row.special);
    labels_["blueSquaresButton"]->text = blueSquaresLabel(row.blueSquares);
    labels_["proof"]->text = level().proof ? kProvenLevelLabel : kUnprovenLevelLabel;
    for (const auto& [key, button] : shapeButtons_) {
        const bool in = std::find(row.pool.begin(), row.pool.end(), key) != row.pool.end();
        showShapeSwitch(*button, in);
        labels_["shape" + key + "Button"]->alpha = in ? 1.0f : 0.6f;
    }
    // Since show() gives up a drag, a refresh from any other control also ends one in progress.
    preview_->show(row);
}

void LevelEditorScene::edit(LevelEdit change) {
    // An edit that reports no change leaves unsaved_ and the draft alone.
    if (applyLevelEdit(level(), change)) changed();
    refresh();
}

void LevelEditorScene::rename(const std::string& name) {
    if (renameLevel(level(), name)) changed();
    refresh();
}

void LevelEditorScene::choose(int by) {
    const int count = static_cast<int>(pack_.levels.size());
    // Adding count keeps the remainder from going negative: with 3 levels, a step of -1 from index
    // 0 gives (0 - 1 + 3) % 3 = 2, the last level. Choosing is not a change to the pack, so
    // changed() is not called.
    chosen_ = static_cast<std::size_t>((static_cast<int>(chosen_) + by + count) % count);
    refresh();
}

void LevelEditorScene::addLevel() {
    if (pack_.levels.size() >= kMostLevelsInPack) {
        ctx_.ui.alerts().show("Note:", "A pack holds at most " + std::to_string(kMostLevelsInPack) + " levels.", {"OK"});
        return;
    }
    // The new level goes right after the chosen one and becomes the chosen one. From index 2 it
    // lands at index 3 and is given 4, its place counted from 1.
    pack_.levels.insert(pack_.levels.begin() + static_cast<std::ptrdiff_t>(chosen_ + 1),
                        newEditedLevel(static_cast<int>(chosen_) + 2));
    ++chosen_;
    changed();
    refresh();
}

void LevelEditorScene::askDelete() {
    if (pack_.levels.size() == 1) {
        ctx_.ui.alerts().show("Note:", "A pack keeps at least one level.", {"OK"});
        return;
    }
    ctx_.ui.alerts().show("Delete level?", "\"" + level().row.name + "\" goes from My levels.", {"Yes", "No"},
                          [this](int button) {
                              // Alert buttons count from 1, so 1 is "Yes".
                              if (button != 1) return;
                              pack_.levels.erase(pack_.levels.begin() + static_cast<std::ptrdiff_t>(chosen_));
                              // The index stays, so the level after the deleted one is chosen
                              // next. Only when the last goes does it step back: index 2 of 3
                              // becomes 1. The check for a single level keeps size() - 1 from
                              // wrapping below zero.
                              chosen_ = std::min(chosen_, pack_.levels.size() - 1);
                              changed();
                              refresh();
                          });
}

void LevelEditorScene::move(int by) {
    const int to = static_cast<int>(chosen_) + by;
    // Unlike choose(), a move stops at the ends instead of wrapping round.
    if (to < 0 || to >= static_cast<int>(pack_.levels.size())) return;
    std::swap(pack_.levels[chosen_], pack_.levels[static_cast<std::size_t>(to)]);
    // The choice follows the moved level, so repeated taps carry the same one along.
    chosen_ = static_cast<std::size_t>(to);
    changed();
    refresh();
}

void LevelEditorScene::save() {
    if (fileFault_) {
        ctx_.ui.alerts().show("Note:", "My levels' file is damaged and is kept as it is: " + *fileFault_, {"OK"});
        return;
    }
    if (!writeMyLevels(dataDir(), pack_)) {
        ctx_.ui.alerts().show("Note:", "My levels could not be saved.", {"OK"});
        return;
    }
    // Reached only after a successful write. A failed one keeps both the unsaved flag and the
    // draft, so the changes can still be recovered.
    unsaved_ = false;
    dropEditorDraft(dataDir());
    ctx_.ui.alerts().show("Saved", "My levels are saved.", {"OK"});
}

// A try plays the chosen level as it stands, saved or not, and leads back here.
void LevelEditorScene::tryLevel() {
    // Asked before packPlay is set; otherwise a refused change would leave a try behind for the
    // next opening to take back.
    if (!sceneChangeAllowed(ctx_)) return;
    // The place counts from 1 while chosen_ counts from 0. unsaved_ travels along so that
    // takeBackTriedPack() can restore it.
    ctx_.packPlay = PackPlay{std::make_shared<const LevelPack>(numberedInOrder(pack_)), static_cast<int>(chosen_) + 1,
                             EditorTry{kLevelEditorScene, 0, unsaved_, {}}};
    changeScene(ctx_, kPackLevelScene);
}

// Every change is kept in the draft at once, so that no quit or crash loses it.
void LevelEditorScene::changed() {
    unsaved_ = true;
    // The draft is written first in the condition, so each change tries again after a failure,
    // while the message is given once per scene.
    if (!keepEditorDraft(dataDir(), pack_) && !draftFailureTold_) {
        draftFailureTold_ = true;
        engine::Diagnostic() << "cannot keep the level editor's changes in " << editorDraftFile(dataDir()).string()
                             << "; they are lost if the game ends before SAVE";
    }
}

// Changes not saved when the game last ended come back, and stay changes not saved.
void LevelEditorScene::takeBackDraft() {
    EditorDraftRead draft = readEditorDraft(dataDir());
    if (draft.damaged) {
        ctx_.ui.alerts().show("Note:", kDamagedDraftMessage, {"OK"});
        return;
    }
    // An empty pack is passed over because level() needs at least one entry to index.
    if (!draft.pack || draft.pack->levels.empty()) return;
    pack_ = std::move(*draft.pack);
    pack_.id = kMyLevelsId;
    unsaved_ = true;
    ctx_.ui.alerts().show("Note:", kDraftBackMessage, {"OK"});
}

// Back from a try: the pack as it was being edited, not as saved, and a won try's proof on
// a level that had none (a change not saved yet).
bool LevelEditorScene::takeBackTriedPack() {
    if (!ctx_.packPlay || !ctx_.packPlay->editorTry) return false;
    const EditorTry tried = *ctx_.packPlay->editorTry;
    pack_ = *ctx_.packPlay->pack;
    // The place is brought into range before use: with 4 levels, place 0 gives index 0 and place 9
    // gives index 3.
    chosen_ = std::min(static_cast<std::size_t>(std::max(ctx_.packPlay->place, 1) - 1), pack_.levels.size() - 1);
    unsaved_ = tried.unsavedBefore;
    const std::optional<LevelProof> won = tried.proof.valid() ? tried.proof.get() : std::nullopt;
    // A proof the level already holds is not replaced, and then the pack does not become unsaved
    // through the try.
    if (won && !level().proof) {
        level().proof = won;
        changed();
    }
    // Cleared once everything is copied out, so that a later opening does not take the same try
    // back again.
    ctx_.packPlay.reset();
    return true;
}

void LevelEditorScene::leave() {
    auto go = [this] {
        // Checked before the draft is dropped, so a refused change of scene loses nothing.
        if (!sceneChangeAllowed(ctx_)) return;
        dropEditorDraft(dataDir());  // left without saving: the changes go
        changeScene(ctx_, kPackListScene);
    };
    if (!unsaved_) {
        go();
        return;
    }
    // `go` is captured by copy, since the local is gone once leave() returns.
    ctx_.ui.alerts().show("Note:", "Leave without saving?", {"Yes", "No"}, [go](int button) {
        if (button == 1) go();
    });
}

void registerLevelEditorScene(GameContext& ctx) {
    // The factory keeps a reference to ctx, which must outlive the registration.
    ctx.engine.scenes().registerScene(kLevelEditorScene, [&ctx] { return std::make_unique<LevelEditorScene>(ctx); });
}

}  // namespace game
