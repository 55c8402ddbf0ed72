#pragma once
// The store's rating page and the mail composer, opened through the device's opener and
// traced in their own words ("store", "mail"). Headless, nothing leaves the process.
#include <string>
#include <vector>

namespace engine {
class Device;
class Trace;
}  // namespace engine

namespace game {

// The store's page of `package` for rating; `stores` names the supported stores. The web
// address is `pageTemplate` with "{package}" replaced. Only a plain reverse-domain package
// name is taken (nothing traced, nothing opened otherwise).
void openStorePage(engine::Device& device, engine::Trace& trace, const std::string& pageTemplate,
                   const std::string& package, const std::vector<std::string>& stores);
// The mail composer with `subject` and `body` filled in.
void openMailComposer(engine::Device& device, engine::Trace& trace, const std::string& subject,
                      const std::string& body, bool isHtml);

}  // namespace game
