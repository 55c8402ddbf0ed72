#pragma once
// System alerts: modal, non-blocking dialogs drawn by the engine in both modes, above every
// scene; the listener gets the pressed button's index from 1.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Engine;
class Group;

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

// Modal dialogs drawn on their own layer of the stage (kept in front by the Ui); the front
// one takes every touch.
class Alerts {
public:
    Alerts(Engine& engine, Group& layer);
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
    Group& layer_;
    std::vector<std::shared_ptr<Entry>> entries_;
    AlertId nextId_ = 1;
    void rebuild();
};

}  // namespace engine
