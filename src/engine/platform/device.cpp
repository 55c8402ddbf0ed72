// Services of the device: addresses opened with the desktop's opener. Nothing reaches a
// shell: addresses go to xdg-open as one argument, and only the schemes we mean to open.
#include "engine/platform/device.h"

#include <cctype>
#include <cerrno>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"
#include "engine/base/url.h"

extern char** environ;

namespace engine {

namespace {

bool startsWithNoCase(const std::string& text, const std::string& prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    }
    return true;
}

// The characters an address may hold (RFC 3986, with '%' for escapes). Spaces, quotes,
// angle brackets, backslashes, back-ticks and control characters never pass.
bool isAddressText(const std::string& url) {
    static const std::string allowed =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-._~:/?#[]@!$&'()*+,;=%";
    return !url.empty() && url.find_first_not_of(allowed) == std::string::npos;
}

bool isMailto(const std::string& url) { return startsWithNoCase(url, "mailto:") && url.size() > 7; }

bool mayOpen(const std::string& url) { return isAddressText(url) && (isWebUrl(url) || isMailto(url)); }

}  // namespace

const char* toString(AppEvent event) {
    switch (event) {
        case AppEvent::exit: return "exit";
        case AppEvent::suspend: return "suspend";
        case AppEvent::resume: return "resume";
    }
    return "exit";
}

const char* toString(WindowEvent event) {
    switch (event) {
        case WindowEvent::minimized: return "minimized";
        case WindowEvent::restored: return "restored";
        case WindowEvent::focusLost: return "focusLost";
        case WindowEvent::focusGained: return "focusGained";
    }
    return "unknown";
}

Device::Device(bool headless, Trace& trace) : opens_(!headless), trace_(trace) {}

bool Device::openUrl(const std::string& url) {
    if (!mayOpen(url)) return false;
    trace_.emit("url", {{"url", url}});
    launch(url);
    return true;
}

bool Device::openUntraced(const std::string& url) {
    if (!mayOpen(url)) return false;
    launch(url);
    return true;
}

// Window mode only, and not in a replay: hands the address to the desktop's opener, never through a shell. A
// desktop without xdg-open simply opens nothing.
void Device::launch(const std::string& url) {
    if (!opens_) return;
    std::string program = "xdg-open";
    std::string argument = url;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) return;
    // Reap it when it ends, so no zombie is left behind; the game does not wait for it.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
}

}  // namespace engine
