/*
 * Turns inputs and network answers into script lines and writes them with waits between them, so
 * that a replay meets each one at the same step. The lines of one step are held back until
 * something of another step, an action between steps or the finish flushes them, because only then
 * is it known which input comes last and has to make the step. stepsWritten_ is the position the
 * file has reached, and waitUntil fills the gap up to the next event. Step numbers are expected to
 * rise: no wait is written for one already passed.
 */
#include "engine/automation/recorder.h"

#include <algorithm>
#include <cstdio>
#include <type_traits>

#include "engine/automation/typed_text.h"
#include "engine/net/http_answers.h"

namespace engine {

namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(value));  // 9 digits: every float reads back
    return text;
}

const char* touchCommand(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::began: return "down";
        case TouchPhase::moved: return "move";
        case TouchPhase::ended: return "up";
        case TouchPhase::cancelled: return "cancel";
    }
    return "cancel";
}

}  // namespace

std::string touchScriptLine(TouchPhase phase, float x, float y) {
    return std::string(touchCommand(phase)) + " " + number(x) + " " + number(y);
}

std::string stickScriptLine(float x, float y) { return "stick " + number(x) + " " + number(y); }

const char* windowEventScriptLine(WindowEvent event) {
    switch (event) {
        case WindowEvent::minimized: return "minimize";
        case WindowEvent::restored: return "restore";
        case WindowEvent::focusLost: return "unfocus";
        case WindowEvent::focusGained: return "focus";
    }
    return "focus";
}

std::string inputScriptLine(const InputValue& input) {
    return std::visit(
        [](const auto& in) -> std::string {
            using T = std::decay_t<decltype(in)>;
            if constexpr (std::is_same_v<T, TouchInput>) {
                return touchScriptLine(in.phase, in.x, in.y);
            } else if constexpr (std::is_same_v<T, KeyPress>) {
                return "key " + in.describe();
            } else if constexpr (std::is_same_v<T, PadInput>) {
                return "pad " + in.button;
            } else if constexpr (std::is_same_v<T, StickInput>) {
                return stickScriptLine(in.x, in.y);
            } else if constexpr (std::is_same_v<T, AppEvent>) {
                return toString(in);
            } else if constexpr (std::is_same_v<T, WindowEvent>) {
                return windowEventScriptLine(in);
            } else if constexpr (std::is_same_v<T, TextInput>) {
                return "text " + typedTextWords(in.text);
            } else {
                // A type added to InputValue would fall into this branch, which is meant for an
                // alert's button, so it needs a branch of its own above.
                return "alert " + std::to_string(in.button);
            }
        },
        input);
}

std::string waitScriptLine(std::uint64_t steps) {
    // A step is 50/3 ms: three steps are a whole 50 ms; otherwise three decimals round
    // back to the same count.
    if (steps % 3 == 0) return "wait " + std::to_string(steps / 3 * 50);
    // Four steps give "wait 66.667". Divided by the length of a step that is about 4.00002, which
    // the script's reader rounds to 4.
    char text[48];
    std::snprintf(text, sizeof text, "wait %.3f", static_cast<double>(steps) * 1000.0 / 60.0);
    return text;
}

bool SessionRecorder::open(const std::filesystem::path& file, const std::vector<std::string>& head,
                           std::size_t maxBytes) {
    // Binary mode keeps each '\n' a single byte, as the count in write() assumes.
    out_.open(file, std::ios::out | std::ios::trunc | std::ios::binary);
    if (!out_) return false;
    path_ = file;
    maxBytes_ = maxBytes;
    // The limit is set before this because the head's lines count against it too.
    for (const auto& line : head) write(line);
    return static_cast<bool>(out_);
}

void SessionRecorder::onInput(std::uint64_t step, const InputValue& input) { delivered(step, inputScriptLine(input)); }

void SessionRecorder::onInputBetweenSteps(std::uint64_t stepsDone, const InputValue& input) {
    actedBetweenSteps(stepsDone, inputScriptLine(input));
}

void SessionRecorder::onAnswer(std::uint64_t step, const NetworkAnswer& answer) {
    answered(step, answerScriptLine(answer));
}

void SessionRecorder::onAnswerBetweenSteps(std::uint64_t stepsDone, const NetworkAnswer& answer) {
    actedBetweenSteps(stepsDone, answerScriptLine(answer));
}

void SessionRecorder::delivered(std::uint64_t step, const std::string& line) {
    // Inputs and answers share pendingStep_, so the first line of either kind for a new step must
    // flush both lists before the number changes.
    if (pendingStep_ != step) flushStep();
    pendingStep_ = step;
    pending_.push_back(line);
}

void SessionRecorder::answered(std::uint64_t step, const std::string& line) {
    if (pendingStep_ != step) flushStep();
    pendingStep_ = step;
    pendingAnswers_.push_back(line);
}

void SessionRecorder::actedBetweenSteps(std::uint64_t stepsDone, const std::string& line) {
    // What is held belongs to an earlier moment and has to be written before the wait that passes
    // it.
    flushStep();
    waitUntil(stepsDone);
    write(line);
}

void SessionRecorder::finish(std::uint64_t stepsDone, const std::string& digest) {
    // Nothing is left to do when the file was never opened or an earlier finish has closed it.
    if (!out_.is_open()) return;
    flushStep();
    waitUntil(stepsDone);
    if (!stopped_) write("digest " + digest);
    out_.close();
}

// The network answers of one step act at once, before it; then its inputs: all but the
// last are queued, the last one makes the step. A step with answers only is made by the
// wait that follows.
void SessionRecorder::flushStep() {
    if (pending_.empty() && pendingAnswers_.empty()) return;
    // The wait stops one step short because the last input makes the step itself. With 2 steps
    // written and inputs held for step 5, it waits 2 steps, to 4, and the input makes the fifth.
    // The subtraction relies on steps counting from 1.
    waitUntil(pendingStep_ - 1);
    for (const auto& answer : pendingAnswers_) write(answer);
    pendingAnswers_.clear();
    // stepsWritten_ stays one short of pendingStep_ here, so the next wait includes this step.
    if (pending_.empty()) return;
    for (std::size_t i = 0; i + 1 < pending_.size(); ++i) write("queue " + pending_[i]);
    write(pending_.back());
    stepsWritten_ = pendingStep_;
    pending_.clear();
}

void SessionRecorder::waitUntil(std::uint64_t stepsDone) {
    if (stepsDone > stepsWritten_) write(waitScriptLine(stepsDone - stepsWritten_));
    stepsWritten_ = std::max(stepsWritten_, stepsDone);
}

void SessionRecorder::write(const std::string& line) {
    if (stopped_ || !out_.is_open()) return;
    // The 1 is the newline. A line that does not fit is left out whole, and so is every line after
    // it, since a recording with a gap would replay differently.
    if (written_ + line.size() + 1 > maxBytes_) {
        stopped_ = true;
        out_ << kStoppedAtLimitLine << ": it reached its limit of " << maxBytes_
             << " bytes, so it has no digest\n";
        out_.flush();
        return;
    }
    out_ << line << '\n';
    out_.flush();
    written_ += line.size() + 1;
}

std::uint64_t SessionRecorder::writtenBytes() {
    if (!out_.is_open()) return 0;
    out_.flush();
    const auto at = out_.tellp();
    // tellp gives -1 on a failed stream, which the cast would turn into a huge count.
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

void SessionRecorder::rewindTo(std::uint64_t bytes) {
    if (out_.is_open()) cutBackAndReopen(out_, path_, bytes);
}

}  // namespace engine
