#include "game/promotion/store_and_mail.h"

#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/base/trace.h"
#include "engine/base/url.h"
#include "engine/platform/device.h"

namespace game {

namespace {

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

void openStorePage(engine::Device& device, engine::Trace& trace, const std::string& pageTemplate,
                   const std::string& package, const std::vector<std::string>& stores) {
    if (!isPackageName(package)) return;
    trace.emit("store", {{"package", package}, {"stores", stores}});
    const std::string page = replaceAll(pageTemplate, "{package}", package);
    if (engine::isWebUrl(page)) device.openUntraced(page);
}

void openMailComposer(engine::Device& device, engine::Trace& trace, const std::string& subject,
                      const std::string& body, bool isHtml) {
    trace.emit("mail", {{"subject", subject}, {"body", body}, {"isHtml", isHtml}});
    device.openUntraced("mailto:?subject=" + engine::urlEncode(subject) + "&body=" + engine::urlEncode(body));
}

}  // namespace game
