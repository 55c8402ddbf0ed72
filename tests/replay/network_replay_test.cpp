// A recording carries the network's answers: a headless session against a loopback server
// (the connectivity check, the spot advert's feed and its image) replays with the server
// gone to the same final state, trace and digest; a replay sends nothing out, and an
// answer that does not fit the game's requests makes it diverge.
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "harness/headless_game.h"
#include "harness/loopback_server.h"

namespace {

namespace fs = std::filesystem;
using harness::readFile;
using harness::runBrimble;

// Answers the probe, the feed and the image on 127.0.0.1, counting every request.
class NetworkServer {
public:
    std::string url(const std::string& path) const { return server_.url(path); }
    int requests() const { return requests_; }

private:
    void serve(httplib::Response& response, const std::string& body, const char* type) {
        ++requests_;
        response.set_content(body, type);
    }
    std::atomic<int> requests_{0};
    harness::LoopbackServer server_{[this](httplib::Server& s) {
        s.Get("/probe", [this](const httplib::Request&, httplib::Response& r) { serve(r, "online", "text/plain"); });
        s.Get("/feed/spot.json", [this](const httplib::Request&, httplib::Response& r) {
            serve(r, R"({"data":{"app":[{"url":")" + url("/promoted") + R"(","icon":")" + url("/spot.png") + R"("}]}})",
                  "application/json");
        });
        s.Get("/spot.png", [this](const httplib::Request&, httplib::Response& r) {
            serve(r, readFile(fs::path(BRIMBLE_ASSET_DIR) / "hand.png"), "image/png");
        });
    }};
};

class NetworkReplay : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = std::make_unique<NetworkServer>();
        const fs::path settings = harness::writeTestSettings(file("links.json"), server_->url(""));
        std::ofstream(file("session.txt")) << "wait 2000\nstate " << file("state-recorded.json").string() << "\n";
        harness::ProcessResult r =
            runBrimble({"--headless", "--seed", "4", "--script", file("session.txt").string(), "--temp-dir", tempDir(), "--data-dir",
                        file("data").string(), "--settings", settings.string(), "--record",
                        file("session.replay").string(), "--trace", file("trace-recorded.jsonl").string()});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        recording_ = lines(file("session.replay"));
    }

    fs::path file(const std::string& name) const { return temp_.path() / name; }
    // The downloads of this fixture's sessions: the state dump names the spot image's file by
    // its path, so the recording and its replays share one place, and no other test's.
    std::string tempDir() const { return file("tmp").string(); }

    static std::vector<std::string> lines(const fs::path& path) {
        std::ifstream in(path);
        std::vector<std::string> all;
        for (std::string line; std::getline(in, line);) all.push_back(line);
        return all;
    }

    // The recorded lines with `edit` applied to each (it may drop one by making it empty).
    template <typename Edit>
    fs::path edited(Edit edit) const {
        std::ofstream out(file("edited.replay"));
        for (std::string line : recording_) {
            edit(line);
            if (!line.empty()) out << line << '\n';
        }
        return file("edited.replay");
    }

    harness::ProcessResult replay(const fs::path& recording) const {
        // A replay writes its state only into the --output-dir it is given.
        std::ofstream(file("replay.txt")) << readFile(recording) << "state state-replayed.json\n";
        return runBrimble({"--headless", "--script", file("replay.txt").string(), "--temp-dir", tempDir(), "--trace",
                           file("trace-replayed.jsonl").string(), "--output-dir", temp_.path().string()});
    }

    std::string answerLine(int order) const {
        const std::string prefix = "answer " + std::to_string(order) + " ";
        for (const auto& line : recording_) {
            if (line.rfind(prefix, 0) == 0) return line;
        }
        return "";
    }

    harness::TempDir temp_;
    std::unique_ptr<NetworkServer> server_;
    std::vector<std::string> recording_;
};

TEST_F(NetworkReplay, TheRecordingHoldsEveryAnswerAndTheWayTheCheckRan) {
    EXPECT_EQ(server_->requests(), 3);
    EXPECT_NE(std::find(recording_.begin(), recording_.end(), "connectivity wait"), recording_.end());
    EXPECT_EQ(answerLine(1), "answer 1 ok 200 b25saW5l");  // "online", taken at start-up
    EXPECT_EQ(answerLine(2).rfind("answer 2 ok 200 ", 0), 0u);
    EXPECT_EQ(answerLine(3).rfind("answer 3 ok 200 iVBORw0K", 0), 0u);  // the PNG's signature
    const nlohmann::json state = nlohmann::json::parse(readFile(file("state-recorded.json")));
    EXPECT_EQ(state["session"]["internet"], 1);
    EXPECT_EQ(state["session"]["adgenerated"], 1);
    EXPECT_EQ(state["session"]["spotImage"], true);
}

TEST_F(NetworkReplay, WithTheServerGoneTheReplayEndsInTheSameStateAndTrace) {
    server_.reset();
    harness::ProcessResult r = replay(file("session.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(readFile(file("state-replayed.json")), readFile(file("state-recorded.json")));
    EXPECT_EQ(readFile(file("trace-replayed.jsonl")), readFile(file("trace-recorded.jsonl")));
}

TEST_F(NetworkReplay, AReplaySendsNothingOut) {
    harness::ProcessResult r = replay(file("session.replay"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(server_->requests(), 3);  // only the recorded session's
}

struct AnswerEdit {
    const char* name;
    int order;            // the recorded answer to change
    const char* becomes;  // its new line; empty: removed
    int exitCode;
    const char* saying;
};

void PrintTo(const AnswerEdit& e, std::ostream* out) { *out << e.name; }

class EditedAnswers : public NetworkReplay, public ::testing::WithParamInterface<AnswerEdit> {};

TEST_P(EditedAnswers, EndTheReplayWithTheirReason) {
    const AnswerEdit& e = GetParam();
    const std::string from = answerLine(e.order);
    ASSERT_FALSE(from.empty());
    server_.reset();
    harness::ProcessResult r = replay(edited([&](std::string& line) {
        if (line == from) line = e.becomes;
    }));
    EXPECT_EQ(r.exitCode, e.exitCode) << r.err;
    EXPECT_NE(r.err.find(e.saying), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Edits, EditedAnswers,
    ::testing::Values(
        // Offline, the game asks for no feed: its recorded answer has no request to go to.
        AnswerEdit{"probeFailed", 1, "answer 1 failed 0", 4,
                   "diverged from the recording: the recording answers request 2, which the game has not made"},
        AnswerEdit{"feedBroken", 2, "answer 2 ok 200 bm90IGpzb24=", 4, "answers request 3, which the game has not made"},
        // The same requests, but the image no longer decodes: only the final state tells.
        AnswerEdit{"imageBroken", 3, "answer 3 ok 200 bm90IGEgcG5n", 4,
                   "diverged from the recording: the final state's digest"},
        AnswerEdit{"imageNamedAnotherRequest", 3, "answer 7 ok 200", 4, "answers request 7, which the game has not made"},
        AnswerEdit{"probeAnswerRemoved", 1, "", 4, "waited for an answer to request 1"},
        // Both come before the first step: the start-up's check would take either.
        AnswerEdit{"feedAnsweredAgain", 3, "answer 2 ok 200", 4, "answers request 2, which has no answer to wait for"},
        AnswerEdit{"probeAnsweredTwice", 2, "answer 1 ok 200", 4, "answers request 1 twice"},
        AnswerEdit{"badBase64", 2, "answer 2 ok 200 ***", 2, "not base64"},
        AnswerEdit{"noOutcome", 2, "answer 2 200", 2, "'ok' or 'failed'"}),
    [](const auto& info) { return std::string(info.param.name); });

// The way a window records it: the check runs beside play, and each answer comes at a step
// of its own; the replay delivers each at exactly that step.
TEST_F(NetworkReplay, AnAnswerComesAtItsRecordedStepWhenTheCheckRanBesidePlay) {
    server_.reset();
    std::ofstream out(file("beside.replay"));
    for (const auto& line : recording_) {
        if (line.rfind("answer ", 0) == 0 || line.rfind("wait ", 0) == 0 || line.rfind("digest ", 0) == 0) break;
        out << (line == "connectivity wait" ? "connectivity beside" : line) << '\n';
    }
    out << "wait 500\nstate state-before.json\n"
        << answerLine(1) << "\nwait 100\n" << answerLine(2) << "\nwait 100\n" << answerLine(3) << "\nwait 1000\n";
    out.close();
    harness::ProcessResult r = runBrimble({"--headless", "--script", file("beside.replay").string(), "--temp-dir", tempDir(), "--trace",
                                           file("trace-beside.jsonl").string(), "--record",
                                           file("again.replay").string(), "--output-dir", temp_.path().string()});
    ASSERT_EQ(r.exitCode, 5) << r.err;  // made by hand, without a digest: not checked
    const nlohmann::json before = nlohmann::json::parse(readFile(file("state-before.json")));
    EXPECT_TRUE(before["session"]["internet"].is_null());  // the check is still out
    std::vector<double> asked;
    for (const auto& line : lines(file("trace-beside.jsonl"))) {
        const nlohmann::json event = nlohmann::json::parse(line);
        if (event["event"] == "http") asked.push_back(event["timeMs"].get<double>());
    }
    // The probe at start-up; the feed in the step after the first wait, when the probe's
    // answer came, and the image in the step after the second, when the feed's did.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0], 0);
    EXPECT_NEAR(asked[1], 500 + 1000.0 / 60, 0.01);
    EXPECT_NEAR(asked[2], 600 + 1000.0 / 60, 0.01);
    // Recorded again, the replay writes the answers where they were, and replays to its digest.
    const std::vector<std::string> again = lines(file("again.replay"));
    EXPECT_NE(std::find(again.begin(), again.end(), "connectivity beside"), again.end());
    for (int order : {1, 2, 3}) EXPECT_NE(std::find(again.begin(), again.end(), answerLine(order)), again.end());
    EXPECT_EQ(runBrimble({"--headless", "--script", file("again.replay").string(), "--temp-dir", tempDir()}).exitCode, 0);
}

TEST_F(NetworkReplay, AScriptWithoutAHeadCannotGiveAnswers) {
    harness::ProcessResult r = runBrimble({"--headless", "--script", "-"}, "wait 100\nanswer 1 ok 200\n");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("2: 'answer' gives a recorded network answer"), std::string::npos) << r.err;
}

}  // namespace
