#pragma once
// Services of the device outside the game: opening an address (a web page, a mail to
// compose) with the desktop's opener, and the application events. Headless, and in a
// replay, an address is recorded in the trace and never leaves the process.
#include <string>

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
    // shell, and traces it as "url"; false for any other address (nothing opened, nothing
    // traced).
    bool openUrl(const std::string& url);
    // The same without the "url" trace line, for a service that traces the request in its
    // own words (a store page, a mail).
    bool openUntraced(const std::string& url);
    // From now on addresses are only traced, never handed to the desktop, as headless (a
    // replay sends nothing out: no browser, store, mail composer or social network).
    void openNothing() { opens_ = false; }

private:
    bool opens_;
    Trace& trace_;
    void launch(const std::string& url);
};

}  // namespace engine
