#pragma once
// HTTP over libcurl with TLS verification on. A blocking GET with a time limit, and
// asynchronous requests (GET, POST, download to a file) whose completions are delivered
// on the game's own loop by `deliverFinished` (frame step 5). In headless mode every
// request that is in flight is waited for (up to its own time limit) before delivery, so
// a script replays the same way every time. Every request is traced as "http".
// In a replay nothing goes out: each request waits for the recording's answer, which the
// script hands over (supplyAnswer) before the step it reached the game in.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/http_types.h"

namespace engine {

class Trace;

class Http {
public:
    // `userAgent`: the name every request goes by (empty: none said).
    Http(bool headless, Trace& trace, std::string userAgent = {});
    ~Http();

    // The body of a 2xx reply, or nothing (any failure, or the time limit).
    std::optional<std::string> getBlocking(const std::string& url, int timeoutMs);

    RequestId get(const std::string& url, HttpCallback done, HttpLimits limits = {});
    RequestId post(const std::string& url, std::string body, std::string contentType, HttpCallback done,
                   HttpLimits limits = {});
    // The same with extra request header lines ("Authorization: Bearer ..."); header values
    // are credentials and are never traced.
    RequestId post(const std::string& url, std::string body, std::string contentType,
                   std::vector<std::string> headers, HttpCallback done, HttpLimits limits = {});
    // Writes to a temporary file beside `dest` and renames it over `dest` on success only.
    RequestId download(const std::string& url, std::filesystem::path dest, HttpCallback done, HttpLimits limits = {});
    void cancel(RequestId id);  // its completion is never delivered

    void deliverFinished();     // runs completions on the calling (game) thread
    std::size_t inFlight() const;

    // Hears every answer as it reaches the game (a recording): the blocking one at once, the
    // others as deliverFinished runs their completions. Empty: none.
    void setAnswerListener(std::function<void(const NetworkAnswer&)> listener);

    // A replay: from now on no request goes out. Requests keep their order numbers (from 1,
    // the blocking one included) and wait for their answers.
    void replayFromRecording();
    bool replaying() const;
    // A transfer is under way on a worker thread (a snapshot waits for none).
    bool transferRunning() const;
    // The recording's answer to request `answer.order`: the next deliverFinished delivers
    // it, a blocking request takes it at once.
    void supplyAnswer(const NetworkAnswer& answer);
    // Why the replay went another way than the recording (an answer to a request the game
    // never made, a blocking request the recording has no answer for); nothing while it
    // has not.
    const std::optional<std::string>& divergence() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
