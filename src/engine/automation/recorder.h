#pragma once
// Recording a session: every input the game acts on, as the script line that makes it
// again, at the step it reached the game. The file is an ordinary script (`wait` between
// the inputs) with a head the game writes (what a replay needs to start the same way) and
// a last line with the digest of the final state dump.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/bounded_read.h"
#include "engine/base/rewindable_output.h"
#include "engine/core/input_observer.h"
#include "engine/platform/device.h"
#include "engine/scene/input.h"

namespace engine {

// The script line that gives `input` again: "down 12.5 300", "key Escape", "pad a",
// "stick 0.5 0", "suspend", "minimize", "alert 2".
std::string inputScriptLine(const InputValue& input);

// "down 12.5 300": coordinates written so that they read back as the same float.
std::string touchScriptLine(TouchPhase phase, float x, float y);
// "stick 0.5 -1": the stick's place, written like a touch's.
std::string stickScriptLine(float x, float y);
// "minimize", "restore", "unfocus", "focus": the script's commands for window events.
const char* windowEventScriptLine(WindowEvent event);
// "wait MS" for a whole number of steps, in a form whose reading gives back exactly that
// many steps ("wait 50" for 3 steps, "wait 16.667" for 1).
std::string waitScriptLine(std::uint64_t steps);

// How the line starts that a recording ends with when it stopped at its size limit (a
// comment: it has no digest).
inline constexpr const char* kStoppedAtLimitLine = "# the recording stopped here";

// Writes a recording to a file as the session runs, each line as it is known (a crash
// keeps all but the last step's inputs), and stops past `maxBytes` with a line saying so.
// It hears the engine's inputs and network answers as their script lines.
class SessionRecorder : public InputObserver, public RewindableOutput {
public:
    // Under the script's own size limit, with room for the line that says it stopped, so
    // that every recording can be replayed.
    static constexpr std::size_t kDefaultMaxBytes = kScriptFileLimit - 1024;

    // Opens the file and writes the head's lines; false when it cannot be written.
    bool open(const std::filesystem::path& file, const std::vector<std::string>& head,
              std::size_t maxBytes = kDefaultMaxBytes);
    bool isOpen() const { return out_.is_open(); }
    bool stopped() const { return stopped_; }

    void onInput(std::uint64_t step, const InputValue& input) override;
    void onInputBetweenSteps(std::uint64_t stepsDone, const InputValue& input) override;
    void onAnswer(std::uint64_t step, const NetworkAnswer& answer) override;
    void onAnswerBetweenSteps(std::uint64_t stepsDone, const NetworkAnswer& answer) override;

    // The same as script lines.
    // `line` reached the game as part of step `step` (the first step is 1).
    void delivered(std::uint64_t step, const std::string& line);
    // `line` acted at once after `stepsDone` steps, outside any step (a network answer
    // that came outside a step too: a blocking request's at start-up).
    void actedBetweenSteps(std::uint64_t stepsDone, const std::string& line);
    // A network answer (`answer ...`) reached the game during step `step`. Written before
    // that step's inputs: a replay hands it over before it makes the step.
    void answered(std::uint64_t step, const std::string& line);
    // The wait up to `stepsDone`, then `digest` as the last line ("digest sha256 HEX"),
    // unless the recording stopped at its size limit. The file is closed.
    void finish(std::uint64_t stepsDone, const std::string& digest);

    // The recording's bytes so far, and cutting it back to them (a snapshot's restore).
    std::uint64_t writtenBytes() override;
    void rewindTo(std::uint64_t bytes) override;

private:
    void flushStep();
    void waitUntil(std::uint64_t stepsDone);
    void write(const std::string& line);

    std::ofstream out_;
    std::filesystem::path path_;
    std::size_t maxBytes_ = kDefaultMaxBytes;
    std::size_t written_ = 0;
    bool stopped_ = false;
    std::uint64_t stepsWritten_ = 0;  // the steps the lines so far account for
    std::uint64_t pendingStep_ = 0;   // the step whose inputs are held in pending_
    std::vector<std::string> pending_;
    std::vector<std::string> pendingAnswers_;  // the network answers of pendingStep_
};

}  // namespace engine
