#include "engine/core/scene.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/base/geometry.h"
#include "engine/base/json_writer.h"
#include "engine/base/trace.h"
#include "engine/core/services.h"

namespace engine {

void Scene::levelState(JsonWriter& out, DumpOptions /*options*/) const { out.null(); }

namespace {

// The popup's layer: while it holds a popup it claims every point, so a touch that no
// object of the popup takes still never reaches the scene underneath.
class ModalLayer : public Group {
public:
    ModalLayer() {
        onTouch = [](const TouchEvent&) { return true; };
        onTap = [](const TapEvent&) { return true; };
    }
    bool containsPoint(Vec2) const override { return numChildren() > 0; }
};

// The fade's black curtain. While the scene being left still shows (the first half of the
// fade), it claims every touch: a scene that has asked to be left acts on nothing more (a
// button of its own released then would open an alert, or unfreeze a level, after the fact).
class FadeCurtain : public Rect {
public:
    bool claimsTouches = false;
    FadeCurtain() {
        onTouch = [](const TouchEvent&) { return true; };
        onTap = [](const TapEvent&) { return true; };
    }
    bool containsPoint(Vec2) const override { return claimsTouches; }
};

}  // namespace

struct SceneManager::Impl {
    Services& services;
    Engine& engine;
    std::map<std::string, SceneFactory> registry;
    GroupPtr view = Group::create();
    GroupPtr sceneLayer = Group::create(view.get());
    GroupPtr popupLayer;
    std::shared_ptr<FadeCurtain> fadeCurtain;
    std::unique_ptr<Scene> current, leaving, popup;
    std::vector<std::unique_ptr<Scene>> discarded;  // deleted at the next update
    bool fading = false;
    bool pastMidpoint = false;
    Ticks fadeStart = 0;

    Impl(Services& s, Engine& e) : services(s), engine(e) {
        popupLayer = std::make_shared<ModalLayer>();
        view->insert(popupLayer);
        fadeCurtain = std::make_shared<FadeCurtain>();
        const Size content = services.contentSize();
        fadeCurtain->x = content.width / 2;
        fadeCurtain->y = content.height / 2;
        fadeCurtain->width = content.width;
        fadeCurtain->height = content.height;
        fadeCurtain->fill = {0, 0, 0, 1};
        fadeCurtain->isVisible = false;
        fadeCurtain->name = "sceneFade";
        view->insert(fadeCurtain);
    }

    std::unique_ptr<Scene> build(const std::string& name, Group& layer, bool visible) {
        std::unique_ptr<Scene> scene = registry.at(name)();
        scene->engine_ = &engine;
        scene->name_ = name;
        scene->scope_ = std::make_unique<Scope>(services);
        scene->view_ = Group::create(&layer);
        scene->view_->name = name;
        scene->view_->isVisible = visible;
        return scene;
    }

    // The scene object may still be on the call stack (a button of the scene asked for the
    // change), so it is only deleted at the next update; its work stops now.
    void discard(std::unique_ptr<Scene>& scene) {
        if (!scene) return;
        scene->unloadMe();
        scene->scope().cancelAll();
        scene->view().removeSelf();
        discarded.push_back(std::move(scene));
    }

    void closePopup() {
        if (!popup) return;
        discard(popup);
        services.trace().emit("popup", {{"name", nullptr}});
    }

    void finishFade() {
        fading = false;
        fadeCurtain->isVisible = false;
        fadeCurtain->claimsTouches = false;
        if (current) current->view().isVisible = true;
        discard(leaving);
    }
};

SceneManager::SceneManager(Services& services, Engine& engine) : impl_(std::make_unique<Impl>(services, engine)) {}

SceneManager::~SceneManager() { clear(); }

void SceneManager::clear() {
    // unloadMe is for leaving a scene, not for shutting down, so it is not called here.
    Impl& m = *impl_;
    for (auto* scene : {&m.popup, &m.leaving, &m.current}) {
        if (!*scene) continue;
        (*scene)->scope().cancelAll();
        (*scene)->view().removeSelf();
        scene->reset();
    }
    m.discarded.clear();
    m.fading = false;
    m.fadeCurtain->isVisible = false;
    m.fadeCurtain->claimsTouches = false;
}

void SceneManager::registerScene(const std::string& name, SceneFactory factory) {
    impl_->registry[name] = std::move(factory);
}

bool SceneManager::isRegistered(const std::string& name) const { return impl_->registry.count(name) > 0; }

std::vector<std::string> SceneManager::registeredNames() const {
    std::vector<std::string> names;
    for (const auto& [name, factory] : impl_->registry) names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}

bool SceneManager::gotoScene(const std::string& name, bool fade) {
    Impl& m = *impl_;
    if (m.fading || !isRegistered(name)) return false;
    m.closePopup();
    std::unique_ptr<Scene> next = m.build(name, *m.sceneLayer, !fade);
    m.services.trace().emit("scene", {{"name", name}});
    Scene* built = next.get();
    m.leaving = std::move(m.current);
    m.current = std::move(next);
    if (fade) {
        m.fading = true;
        m.pastMidpoint = false;
        m.fadeStart = m.services.nowTicks();
        m.fadeCurtain->alpha = 0;
        m.fadeCurtain->isVisible = true;
        m.fadeCurtain->claimsTouches = true;
    }
    built->create();
    if (!fade) m.finishFade();
    return true;
}

bool SceneManager::showPopup(const std::string& name) {
    Impl& m = *impl_;
    if (m.fading || !isRegistered(name)) return false;
    if (m.popup) m.discard(m.popup);
    m.popup = m.build(name, *m.popupLayer, true);
    m.services.trace().emit("popup", {{"name", name}});
    m.popup->create();
    return true;
}

void SceneManager::hidePopup() { impl_->closePopup(); }

Scene* SceneManager::current() const { return impl_->current.get(); }

std::string SceneManager::currentName() const { return impl_->current ? impl_->current->sceneName() : ""; }

Scene* SceneManager::popup() const { return impl_->popup.get(); }

std::string SceneManager::popupName() const { return impl_->popup ? impl_->popup->sceneName() : ""; }

bool SceneManager::isFading() const { return impl_->fading; }

Group& SceneManager::view() { return *impl_->view; }

void SceneManager::update(Ticks now) {
    Impl& m = *impl_;
    m.discarded.clear();
    if (!m.fading) return;
    // Whole ticks: the fade's end and its midpoint fall on the steps they are due in.
    const Ticks elapsed = now - m.fadeStart;
    if (elapsed >= kFadeTicks) {
        m.finishFade();
        return;
    }
    const double t = static_cast<double>(elapsed) / static_cast<double>(kFadeTicks);
    if (2 * elapsed < kFadeTicks) {  // the old scene darkens
        m.fadeCurtain->alpha = static_cast<float>(t * 2);
        return;
    }
    if (!m.pastMidpoint) {  // fully dark: swap the scenes
        m.pastMidpoint = true;
        m.fadeCurtain->claimsTouches = false;  // the new scene shows and takes the touches
        if (m.leaving) m.leaving->view().isVisible = false;
        if (m.current) m.current->view().isVisible = true;
    }
    m.fadeCurtain->alpha = static_cast<float>((1 - t) * 2);
}

}  // namespace engine
