#pragma once
// The live mode: script commands read one line at a time as they arrive, each carried out
// at once and answered with exactly one JSON line: {"ok":true}, {"ok":false,"error":"..."},
// or for `state -` the state dump itself. `quit` or the end of the input ends it; a bad
// line is answered with its error and the session goes on. A line longer than the
// script's size limit is skipped with one short error (it is never held whole), and at
// most kLiveQueueLimit inputs wait in the queue for a step.
#include <cstddef>
#include <istream>
#include <ostream>

#include "engine/automation/script_grammar.h"

namespace engine {

inline constexpr std::size_t kLiveQueueLimit = 1024;

class Alerts;
class Engine;
class Snapshots;

// `head`: the commands of a recording's head, which a live session refuses by name.
// `snapshots`: where `snapshot` and `restore` keep and find the session's copies, with `in`
// reading through a DescriptorInput; without them the two commands answer an error.
void runInteractive(Engine& engine, Alerts& alerts, std::istream& in, std::ostream& out, const ScriptHead& head = {},
                    Snapshots* snapshots = nullptr);

}  // namespace engine
