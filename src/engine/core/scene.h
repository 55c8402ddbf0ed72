#pragma once
// Scenes and the scene manager. A scene module offers `create` (the game's `new`: build
// the scene into its view group) and `unloadMe` (called when it is left). The manager
// keeps a registry of scene names; a change of scene with the fade builds the new scene,
// fades from the old one to it, then calls the old scene's `unloadMe` and discards it (a
// change to the showing scene builds a fresh instance). While a fade runs, a further
// change of scene or popup request is ignored: the first request wins; until the fade is
// dark, the scene being left still shows but takes no touches. A popup scene is
// shown above the current one, which stays as it was, and takes every touch meanwhile.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/clock_ticks.h"
#include "engine/scene/display.h"
#include "engine/scene/input.h"
#include "engine/platform/keys.h"
#include "engine/core/dump_options.h"
#include "engine/core/scope.h"

namespace engine {

class Engine;
class JsonWriter;
class Services;

class Scene {
public:
    virtual ~Scene() = default;
    virtual void create() = 0;  // builds into view()
    virtual void unloadMe() {}
    // Writes the state dump's `level` section, with the fields for bots when the options
    // ask for them; null outside a level.
    virtual void levelState(JsonWriter& out, DumpOptions options) const;
    // What `object`, which took a touch, is to a bot ("piece", "block", "bomb"); empty
    // when the scene has no name for it.
    virtual std::string touchTakerKind(const DisplayObject& /*object*/) const { return {}; }
    // A key offered to the scene before the focus moves; true when the scene used it.
    virtual bool onKey(const KeyPress&) { return false; }
    // A touch of the pointer (or the script) is about to be delivered.
    virtual void onPointer(TouchPhase) {}

    Group& view() const { return *view_; }
    const GroupPtr& viewPtr() const { return view_; }
    Scope& scope() { return *scope_; }
    Engine& engine() const { return *engine_; }
    const std::string& sceneName() const { return name_; }

private:
    friend class SceneManager;
    Engine* engine_ = nullptr;
    GroupPtr view_;
    std::unique_ptr<Scope> scope_;
    std::string name_;
};

using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class SceneManager {
public:
    // `services`: the trace, the clock and what a scene's scope works on, of `engine`,
    // which the scenes are given.
    SceneManager(Services& services, Engine& engine);
    ~SceneManager();

    void registerScene(const std::string& name, SceneFactory factory);
    bool isRegistered(const std::string& name) const;
    std::vector<std::string> registeredNames() const;  // sorted

    // False when ignored (unknown name, or a fade is running).
    bool gotoScene(const std::string& name, bool fade = true);
    bool showPopup(const std::string& name);
    void hidePopup();
    // Shutting down: drops every scene (their scopes cancelled) without calling unloadMe,
    // before the game's context that the scenes use goes away.
    void clear();

    Scene* current() const;
    std::string currentName() const;  // empty before the first scene
    Scene* popup() const;
    std::string popupName() const;
    bool isFading() const;

    Group& view();  // placed in the stage; holds the scenes, then the popup
    void update(Ticks now);  // advances the fade; called by the frame

    static constexpr double kFadeMs = 300;  // black in, then black out
    static constexpr Ticks kFadeTicks = 300 * kTicksPerMs;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
