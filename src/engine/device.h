#pragma once
// Services of the device outside the game: the browser, the store, the mail composer and
// system alerts, and the application events. Headless, each is recorded in the trace and
// none leaves the process. Alerts are drawn by the engine as modal, non-blocking dialogs
// in both modes, above every scene; the listener gets the pressed button's index from 1.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display.h"

namespace engine {

class Trace;
class Engine;

enum class AppEvent { exit, suspend, resume };
const char* toString(AppEvent event);

// What the desktop window does besides the application events: minimised and restored
// (which also suspend and resume the application), and the keyboard focus lost and
// regained.
enum class WindowEvent { minimized, restored, focusLost, focusGained };
const char* toString(WindowEvent event);

class Device {
public:
    Device(bool headless, Trace& trace);

    // Opens http, https and mailto addresses in the system's browser, never through a
    // shell; false for any other address (nothing opened, nothing traced).
    bool openUrl(const std::string& url);
    // The store's page of `package` for rating; `stores` names the supported stores.
    // The web address is built from the template set below ("{package}" is replaced).
    void openStore(const std::string& package, const std::vector<std::string>& stores);
    void setStorePageTemplate(std::string urlTemplate) { storeTemplate_ = std::move(urlTemplate); }
    void composeMail(const std::string& subject, const std::string& body, bool isHtml);

private:
    bool headless_;
    Trace& trace_;
    std::string storeTemplate_;
    void launch(const std::string& url);
};

using AlertId = std::uint64_t;
using AlertListener = std::function<void(int buttonIndex)>;

struct AlertInfo {
    AlertId id = 0;
    std::string title, message;
    std::vector<std::string> buttons;
    int cancelButton = 0;  // from 1: the button that declines; 0: the last

    // The button a keyboard's Escape presses: the one that declines.
    int cancelIndex() const;
    // The button Enter presses: the first that does not decline (the only one of one).
    int defaultIndex() const;
};

// Modal dialogs drawn on the engine's top layer; the front one takes every touch.
class Alerts {
public:
    explicit Alerts(Engine& engine);
    // `cancelButton` (from 1) names the button that declines, where it is not the last.
    AlertId show(const std::string& title, const std::string& message, std::vector<std::string> buttons,
                 AlertListener listener = {}, int cancelButton = 0);
    // Presses button `index` (from 1) of the front alert; false when none is open or the
    // index is out of range.
    bool press(int index);
    void cancel(AlertId id);
    std::vector<AlertInfo> open() const;  // back to front
    bool any() const;

private:
    struct Entry;
    Engine& engine_;
    std::vector<std::shared_ptr<Entry>> entries_;
    AlertId nextId_ = 1;
    void rebuild();
};

}  // namespace engine
