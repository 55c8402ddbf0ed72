#pragma once
// The real binary in the live mode, driven through two pipes the way a bot drives it: a
// command goes in as a line, exactly one JSON line comes back. Gives the careful stacker
// what it needs (state, findObject, tap, drag, wait) and counts what it sent and read.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "flows/stacker.h"

extern char** environ;

namespace replaytest {

class LiveGame {
public:
    explicit LiveGame(const std::vector<std::string>& args) {
        std::signal(SIGPIPE, SIG_IGN);  // a game that died shows as a missing answer, not a dead test
        int toGame[2], fromGame[2];
        if (pipe(toGame) != 0 || pipe(fromGame) != 0) {
            ADD_FAILURE() << "no pipes";
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, toGame[0], 0);
        posix_spawn_file_actions_adddup2(&actions, fromGame[1], 1);
        for (int fd : {toGame[0], toGame[1], fromGame[0], fromGame[1]}) posix_spawn_file_actions_addclose(&actions, fd);
        std::vector<std::string> argStrings{BRIMBLE_BINARY, "--headless", "--interactive"};
        argStrings.insert(argStrings.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (auto& a : argStrings) argv.push_back(a.data());
        argv.push_back(nullptr);
        setenv("BRIMBLE_ASSETS", BRIMBLE_ASSET_DIR, 1);
        if (posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(toGame[0]);
        close(fromGame[1]);
        in_ = fdopen(toGame[1], "w");
        out_ = fdopen(fromGame[0], "r");
    }

    ~LiveGame() { closeAndWait(); }

    // Ends the input; the game's exit status.
    int closeAndWait() {
        if (in_) std::fclose(in_), in_ = nullptr;
        int status = -1;
        if (pid_ > 0) waitpid(pid_, &status, 0), pid_ = -1;
        if (out_) std::fclose(out_), out_ = nullptr;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    // Sends one line and reads the one line that answers it (empty at the end of output).
    std::string send(const std::string& line) {
        std::fputs((line + "\n").c_str(), in_);
        std::fflush(in_);
        std::string answer;
        for (int c; (c = std::fgetc(out_)) != EOF && c != '\n';) answer += static_cast<char>(c);
        answers_.push_back(answer);
        return answer;
    }

    // A command that must succeed.
    void command(const std::string& line) {
        const std::string answer = send(line);
        EXPECT_EQ(answer, R"({"ok":true})") << line;
    }

    nlohmann::json state() {
        ++states_;
        return nlohmann::json::parse(send("state -"));
    }
    nlohmann::json findObject(const std::string& image) {
        const nlohmann::json now = state();  // kept: the loop reads into it
        for (const auto& object : now["objects"]) {
            if (object.value("image", "") == image) return object;
        }
        return nullptr;
    }
    void wait(double ms) { command("wait " + std::to_string(ms)); }
    // A touch that must succeed; its answer says what took it.
    std::string touch(const std::string& line) {
        const nlohmann::json answer = nlohmann::json::parse(send(line), nullptr, false);
        EXPECT_TRUE(answer.is_object() && answer.value("ok", false) && answer.contains("took")) << line;
        return answer.is_object() ? answer.value("took", "") : "";
    }
    void tap(float x, float y) {
        ++moves_;
        touch("tap " + std::to_string(x) + " " + std::to_string(y));
    }
    void drag(float x1, float y1, float x2, float y2, double ms) {
        ++moves_;
        touch("drag " + std::to_string(x1) + " " + std::to_string(y1) + " " + std::to_string(x2) + " " +
              std::to_string(y2) + " " + std::to_string(ms));
    }

    int moves() const { return moves_; }
    int states() const { return states_; }
    const std::vector<std::string>& answers() const { return answers_; }

private:
    pid_t pid_ = -1;
    FILE* in_ = nullptr;
    FILE* out_ = nullptr;
    int moves_ = 0, states_ = 0;
    std::vector<std::string> answers_;
};

// A plain stacker over the pipe, for the levels without a special object: it taps the
// start gate, then sets each waiting piece down over the middle of the base, just above
// the stack, once the stack has settled. Every move is decided on a fresh state dump.
class LiveStacker {
public:
    explicit LiveStacker(LiveGame& game) : game_(game) {}

    // The level's final state ("won", "lost"), or its state when `limitMs` has passed.
    std::string playLevel(double limitMs = 65000) {
        const double until = game_.state()["timeMs"].get<double>() + limitMs;
        for (;;) {
            const nlohmann::json state = game_.state();
            const nlohmann::json& level = state["level"];
            if (!level.is_object()) return "";
            const std::string phase = level["state"].get<std::string>();
            if (phase == "won" || phase == "lost" || state["timeMs"].get<double>() > until) return phase;
            const nlohmann::json gate = game_.findObject("tap-to-continue.png");
            if (phase == "gate" && gate.is_object()) {
                game_.tap(gate["x"].get<float>(), gate["y"].get<float>());
                lastDropMs_ = state["timeMs"].get<double>();
            } else if (phase == "playing" && settled(state)) {
                place(state);
            }
            game_.wait(50);
        }
    }

private:
    LiveGame& game_;
    double lastDropMs_ = -1e9;
    std::vector<stacker::Box> lastBoxes_;

    static std::vector<stacker::Box> landed(const nlohmann::json& level) {
        std::vector<stacker::Box> boxes;
        for (const auto& p : level["pieces"]) {
            if (p["waiting"].get<bool>() || p["collisionFlag"] != 1 || p["sensor"].get<bool>()) continue;
            boxes.push_back(stacker::turnedBox(p["x"].get<float>(), p["y"].get<float>(), p["width"].get<float>(),
                                               p["height"].get<float>(), p["angle"].get<float>()));
        }
        return boxes;
    }

    // Nothing moved since the last look and nothing falls, or the piece would soon drop by itself.
    bool settled(const nlohmann::json& state) {
        std::vector<stacker::Box> boxes = landed(state["level"]);
        bool still = boxes.size() == lastBoxes_.size();
        for (std::size_t i = 0; still && i < boxes.size(); ++i) {
            still = std::fabs(boxes[i].x - lastBoxes_[i].x) < 0.2f && std::fabs(boxes[i].y - lastBoxes_[i].y) < 0.2f;
        }
        lastBoxes_ = std::move(boxes);
        bool falling = false;
        for (const auto& p : state["level"]["pieces"]) {
            falling = falling || (!p["waiting"].get<bool>() && p["collisionFlag"] == 0 && !p["sensor"].get<bool>());
        }
        const double sinceDrop = state["timeMs"].get<double>() - lastDropMs_;
        return (still && !falling && sinceDrop > 300) || sinceDrop > 4600;
    }

    void place(const nlohmann::json& state) {
        const nlohmann::json& level = state["level"];
        for (const auto& piece : level["pieces"]) {
            if (!piece["waiting"].get<bool>()) continue;
            const float half = 0.5f * piece["width"].get<float>(), height = piece["height"].get<float>();
            const stacker::Field field = stacker::readField(state);
            float top = field.baseTop();
            for (const auto& box : landed(level)) {
                if (box.right() > 160 - half && box.left() < 160 + half) top = std::min(top, box.top());
            }
            const float bottom = std::clamp(top - 4, 40 + height, level["bottomLineY"].get<float>());
            // Where the finger holds the piece: the drag in level 1 lifts it 20 above the finger.
            game_.drag(piece["x"].get<float>(), piece["y"].get<float>(), 160, bottom + 20, 150);
            lastDropMs_ = state["timeMs"].get<double>() + 150;
            return;
        }
    }
};

}  // namespace replaytest
