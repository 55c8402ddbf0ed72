// Services of the device: the browser, the store, the mail composer. Nothing reaches a
// shell: addresses go to xdg-open as one argument, and only the schemes we mean to open.
#include "engine/platform/device.h"

#include <cctype>
#include <cerrno>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "engine/net/http.h"
#include "engine/base/trace.h"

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

// A plain reverse-domain package name: dot-separated words of letters, digits and
// underscores, at least two of them.
bool isPackageName(const std::string& package) {
    if (package.empty() || package.front() == '.' || package.back() == '.') return false;
    if (package.find("..") != std::string::npos || package.find('.') == std::string::npos) return false;
    for (char c : package) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '.') return false;
    }
    return true;
}

std::string replaceAll(std::string text, const std::string& token, const std::string& value) {
    for (std::size_t at = text.find(token); at != std::string::npos; at = text.find(token, at + value.size())) {
        text.replace(at, token.size(), value);
    }
    return text;
}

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

Device::Device(bool headless, Trace& trace) : headless_(headless), trace_(trace) {}

bool Device::openUrl(const std::string& url) {
    if (!isAddressText(url) || !(isWebUrl(url) || isMailto(url))) return false;
    trace_.emit("url", {{"url", url}});
    launch(url);
    return true;
}

void Device::openStore(const std::string& package, const std::vector<std::string>& stores) {
    if (!isPackageName(package)) return;
    trace_.emit("store", {{"package", package}, {"stores", stores}});
    const std::string page = replaceAll(storeTemplate_, "{package}", package);
    if (isAddressText(page) && isWebUrl(page)) launch(page);
}

void Device::composeMail(const std::string& subject, const std::string& body, bool isHtml) {
    trace_.emit("mail", {{"subject", subject}, {"body", body}, {"isHtml", isHtml}});
    launch("mailto:?subject=" + urlEncode(subject) + "&body=" + urlEncode(body));
}

// Window mode only: hands the address to the desktop's opener, never through a shell. A
// desktop without xdg-open simply opens nothing.
void Device::launch(const std::string& url) {
    if (headless_) return;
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
