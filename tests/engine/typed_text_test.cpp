// The script's `text` command: what its words type (the plain form, the quoted one), the
// words the recorder writes for a text, which read back as the same text, the lines it
// refuses, and the typed text reaching the engine's listener at its step and its observer.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/automation/recorder.h"
#include "engine/automation/script.h"
#include "engine/automation/typed_text.h"
#include "engine/ui/alerts.h"
#include "engine_fixture.h"

namespace {

// Takes a script line through both stages, the line parser and then the reader of the typed words.
// Either can refuse; the result is then empty and `why` holds the reason, so a test need not know
// which stage refused.
std::optional<std::string> typedBy(const std::string& line, std::string& why) {
    std::optional<engine::ScriptError> error;
    auto command = engine::parseScriptLine(line, 1, error);
    if (error) {
        why = error->reason;
        return std::nullopt;
    }
    EXPECT_TRUE(command);
    // EXPECT_TRUE lets the test go on after a failure, so this return keeps a missing command from
    // being dereferenced.
    if (!command) return std::nullopt;
    EXPECT_EQ(command->name, "text");
    return engine::readTypedText(command->word, why);
}

TEST(TypedText, EveryTextIsWrittenAsTheLineThatTypesItAgain) {
    // Plain words are written bare. Quotes come in where the bare form would lose something: outer
    // spaces, an empty text, a leading '#', quotation marks or backslashes. The last case is
    // exactly at the length limit and still passes.
    const struct {
        std::string text;
        std::string line;
    } cases[] = {
        {"Tall Tower", "text Tall Tower"},
        {"Été ☃ 𝄞", "text Été ☃ 𝄞"},
        {" lead", "text \" lead\""},
        {"trail ", "text \"trail \""},
        {"", "text \"\""},
        {" ", "text \" \""},
        {"#1 tower", "text \"#1 tower\""},  // a bare '#' would start a comment
        {"say \"hi\"", "text \"say \\\"hi\\\"\""},
        {"back\\slash", "text \"back\\\\slash\""},
        {"\"quoted\"", "text \"\\\"quoted\\\"\""},
        {std::string(engine::kTypedTextLimit, 'a'), "text " + std::string(engine::kTypedTextLimit, 'a')},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::inputScriptLine(engine::TextInput{c.text}), c.line);
        std::string why;
        const auto typed = typedBy(c.line, why);
        ASSERT_TRUE(typed) << c.line << ": " << why;
        EXPECT_EQ(*typed, c.text) << c.line;
    }
}

TEST(TypedText, TheQuotedFormMayHoldEscapes) {
    std::string why;
    EXPECT_EQ(typedBy("text \"\\u00c9t\\u00e9\"", why), "Été");
    // In the plain form the spaces around the words and the comment are dropped, while the space
    // between the words stays.
    EXPECT_EQ(typedBy("text   spaced out   # a comment", why), "spaced out");
}

TEST(TypedText, BadLinesSayWhy) {
    const struct {
        std::string line;
        const char* errorPart;
    } cases[] = {
        {"text", "'text' needs"},
        {"text \"unclosed", "one JSON string"},
        {"text \"one\" \"two\"", "one JSON string"},
        {"text \"a\\nb\"", "no control characters"},
        {"text \"a\\u0000\"", "no control characters"},
        {"text \xC3(", "well-formed UTF-8"},
        {"text " + std::string(engine::kTypedTextLimit + 1, 'a'), "at most 256 bytes"},
        {"queue text", "'text' needs"},
    };
    for (const auto& c : cases) {
        std::string why;
        EXPECT_FALSE(typedBy(c.line, why)) << c.line;
        EXPECT_NE(why.find(c.errorPart), std::string::npos) << c.line << ": " << why;
    }
}

// Runs whole scripts and is itself the engine's input observer, so what the listener received
// (`typed`) can be compared with what was observed and at which step (`heard`).
class TypedTextRun : public enginetest::EngineTest, private engine::InputObserver {
protected:
    std::vector<std::string> heard;  // "STEP: LINE"

    std::optional<engine::ScriptError> run(const std::string& script) {
        eng().setInputObserver(this);
        eng().setTextListener([this](const std::string& text) { typed.push_back(text); });
        std::istringstream in(script);
        std::optional<engine::ScriptError> error;
        auto commands = engine::parseScript(in, error);
        // The reason is read only when the check fails, which is when `error` holds a value.
        EXPECT_FALSE(error) << error->reason;
        auto outcome = engine::runScript(eng(), ui().alerts(), commands);
        // The observer is taken off again before returning, so the engine reports to this fixture
        // only while a script runs. An empty outcome means the script ran through.
        eng().setInputObserver(nullptr);
        return outcome;
    }
    std::vector<std::string> typed;

private:
    void onInput(std::uint64_t step, const engine::InputValue& input) override {
        // Inputs are written with the recorder's own function, so the expected entries read like
        // script lines.
        heard.push_back(std::to_string(step) + ": " + engine::inputScriptLine(input));
    }
    void onInputBetweenSteps(std::uint64_t, const engine::InputValue&) override {}
    void onAnswer(std::uint64_t, const engine::NetworkAnswer&) override {}
    void onAnswerBetweenSteps(std::uint64_t, const engine::NetworkAnswer&) override {}
};

TEST_F(TypedTextRun, EachTextTakesAStepAndAQueuedOneSharesTheNext) {
    // The first text takes step 1 and the wait takes 2 to 4. The queued key takes no step of its
    // own: it arrives with the next text in step 5, leaving step 6 for the last one.
    EXPECT_FALSE(run("text Tall\nwait 50\nqueue key Space\ntext \" \"\ntext Été\n"));
    EXPECT_EQ(typed, (std::vector<std::string>{"Tall", " ", "Été"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"1: text Tall", "5: key Space", "5: text \" \"", "6: text Été"}));
}

}  // namespace
