#pragma once
// Services of the device outside the game: the browser, the store, the mail composer, and
// the application events. Headless, each is recorded in the trace and none leaves the
// process.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Trace;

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

}  // namespace engine
