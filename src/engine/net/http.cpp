// Asynchronous requests run on worker threads, one per request; their completions wait in
// a queue until the game thread asks for them, so game code never runs anywhere else.
#include "engine/net/http.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/net/http_answers.h"
#include "engine/net/http_transfer.h"
#include "engine/base/trace.h"

namespace engine {

namespace {

// The jobs map and the worker's lambda each hold a shared_ptr to the job, so the request and the
// flag that runTransfer reads stay alive until the worker ends. The game thread reads response
// only after take has joined the worker, so that read needs no lock.
struct Job {
    HttpRequest request;
    HttpCallback done;
    std::atomic<bool> cancelled{false};
    bool finished = false;  // guarded by Impl::mutex
    HttpResponse response;
    std::thread worker;
};

}  // namespace

struct Http::Impl {
    bool headless;
    Trace& trace;
    std::string userAgent;
    std::mutex mutex;
    std::condition_variable finishedOne;
    std::map<RequestId, std::shared_ptr<Job>> jobs;  // by id: delivery order in headless runs
    RequestId nextId = 1;  // the order number of the next request, blocking or not
    std::function<void(const NetworkAnswer&)> listener;
    bool replay = false;
    std::map<RequestId, NetworkAnswer> supplied;  // a replay's answers, by order number
    std::optional<std::string> divergence;

    Impl(bool headless, Trace& trace, std::string userAgent)
        : headless(headless), trace(trace), userAgent(std::move(userAgent)) {}

    // Every flag is set before the first join, so the transfers wind down together instead of one
    // after another. The mutex must not be held here: a worker needs it to store its response, and
    // the join would never return. The joins also keep this valid for the lambdas that captured
    // it.
    ~Impl() {
        for (auto& [id, job] : jobs) job->cancelled = true;
        for (auto& [id, job] : jobs) {
            if (job->worker.joinable()) job->worker.join();
        }
    }

    RequestId start(HttpRequest request, HttpCallback done) {
        trace.emit("http", {{"method", request.method}, {"url", request.url}});
        request.userAgent = userAgent;
        auto job = std::make_shared<Job>();
        job->request = std::move(request);
        job->done = std::move(done);
        const RequestId id = nextId++;
        // Held until the thread is stored in the job, so a worker that ends at once cannot mark
        // the job finished before worker is set.
        std::lock_guard lock(mutex);
        jobs[id] = job;
        if (replay) return id;  // it waits for the recording's answer
        job->worker = std::thread([this, job] {
            HttpResponse response = runTransfer(job->request, job->cancelled);
            std::lock_guard lock(mutex);
            job->response = std::move(response);
            job->finished = true;
            finishedOne.notify_all();
        });
        return id;
    }

    // The caller holds the mutex. A cancelled job counts as finished, so it does not hold up the
    // headless wait; with no jobs the result is true.
    bool allFinished() const {
        for (const auto& [id, job] : jobs) {
            if (!job->finished && !job->cancelled) return false;
        }
        return true;
    }

    // Hands back ids instead of running the completions, because these may call start or cancel,
    // which lock the same mutex. With jobs 3, 4 and 5 and only 4 still running, window mode gives
    // 3 and 5 now and leaves 4 for a later call; headless mode waits and gives 3, 4, 5.
    std::vector<RequestId> takeFinishedIds() {
        std::unique_lock lock(mutex);
        // Each transfer ends within its own time limit (a cancelled one at once), so this
        // wait is bounded.
        if (headless) finishedOne.wait(lock, [this] { return allFinished(); });
        std::vector<RequestId> ids;
        for (const auto& [id, job] : jobs) {
            if (job->finished) ids.push_back(id);
        }
        return ids;
    }

    // Removes a finished job, its thread joined (it has ended, so this does not wait).
    std::shared_ptr<Job> take(RequestId id) {
        std::shared_ptr<Job> job;
        {
            std::lock_guard lock(mutex);
            auto it = jobs.find(id);
            if (it == jobs.end()) return nullptr;
            job = it->second;
            jobs.erase(it);
        }
        // Joined outside the lock, since a worker takes the mutex before it ends. A replay's job
        // has no thread, hence the test.
        if (job->worker.joinable()) job->worker.join();
        return job;
    }

    // Must run before the completion: for a download recordedAnswerOf reads the file back, and a
    // completion may move or delete it.
    void heard(RequestId id, const HttpRequest& request, const HttpResponse& response) {
        if (listener) listener(recordedAnswerOf(id, request, response));
    }

    void diverge(std::string why) {
        if (!divergence) divergence = std::move(why);
    }

    // A replay's step: the answers the recording gave before it, in order.
    void deliverRecorded() {
        std::map<RequestId, NetworkAnswer> answers;
        // Swapped out first, so a completion cannot change the map being walked.
        answers.swap(supplied);
        for (const auto& [id, answer] : answers) {
            std::shared_ptr<Job> job = take(id);
            if (!job) {
                // With three requests made, nextId is 4: an answer to 7 gets the first wording,
                // and an answer to 2, already delivered, gets the second.
                diverge("the recording answers request " + std::to_string(id) +
                        (id >= nextId ? ", which the game has not made (it has made " + std::to_string(nextId - 1) + ")"
                                      : ", which has no answer to wait for any more"));
                continue;
            }
            if (job->cancelled) continue;
            HttpResponse response = replyFromRecording(job->request, answer);
            heard(id, job->request, response);
            if (job->done) job->done(response);
        }
    }
};

Http::Http(bool headless, Trace& trace, std::string userAgent)
    : impl_(std::make_unique<Impl>(headless, trace, std::move(userAgent))) {}
Http::~Http() = default;

// Runs the transfer on the calling thread and never enters jobs, so cancel and inFlight do not
// know it. It still draws its number from nextId, since a replay matches answers by that number
// across both kinds of request.
std::optional<std::string> Http::getBlocking(const std::string& url, int timeoutMs) {
    HttpRequest request;
    request.url = url;
    request.limits.timeoutMs = timeoutMs;
    request.userAgent = impl_->userAgent;
    impl_->trace.emit("http", {{"method", "GET"}, {"url", url}});
    const RequestId id = impl_->nextId++;
    HttpResponse response;
    if (impl_->replay) {
        auto answer = impl_->supplied.find(id);
        if (answer == impl_->supplied.end()) {
            impl_->diverge("the game waited for an answer to request " + std::to_string(id) + " (" + url +
                           ") that the recording does not give at this point");
            return std::nullopt;
        }
        response = replyFromRecording(request, answer->second);
        impl_->supplied.erase(answer);
    } else {
        const std::atomic<bool> never{false};
        response = runTransfer(request, never);
    }
    impl_->heard(id, request, response);
    if (!response.ok) return std::nullopt;
    return std::move(response.body);
}

RequestId Http::get(const std::string& url, HttpCallback done, HttpLimits limits) {
    HttpRequest request;
    request.url = url;
    request.limits = limits;
    return impl_->start(std::move(request), std::move(done));
}

RequestId Http::post(const std::string& url, std::string body, std::string contentType, HttpCallback done,
                     HttpLimits limits) {
    return post(url, std::move(body), std::move(contentType), {}, std::move(done), limits);
}

RequestId Http::post(const std::string& url, std::string body, std::string contentType,
                     std::vector<std::string> headers, HttpCallback done, HttpLimits limits) {
    HttpRequest request;
    request.method = "POST";
    request.url = url;
    request.body = std::move(body);
    request.contentType = std::move(contentType);
    request.headers = std::move(headers);
    request.limits = limits;
    return impl_->start(std::move(request), std::move(done));
}

RequestId Http::download(const std::string& url, std::filesystem::path dest, HttpCallback done, HttpLimits limits) {
    HttpRequest request;
    request.url = url;
    request.dest = std::move(dest);
    request.limits = limits;
    return impl_->start(std::move(request), std::move(done));
}

// Only raises the flag; an unknown or already delivered id does nothing. A job that has finished
// but not been delivered loses its completion, though a downloaded file stays in place.
void Http::cancel(RequestId id) {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->jobs.find(id);
    // The worker stops at its next progress check; the job is dropped once it has.
    if (it != impl_->jobs.end()) it->second->cancelled = true;
}

void Http::deliverFinished() {
    if (impl_->replay) {
        impl_->deliverRecorded();
        return;
    }
    // Only this thread adds or removes jobs, so it may see that there are none unlocked.
    if (impl_->jobs.empty()) return;
    // The ids are a fixed list, so a request started by a completion waits for the next call.
    for (RequestId id : impl_->takeFinishedIds()) {
        std::shared_ptr<Job> job = impl_->take(id);
        // An earlier completion of this same delivery may have cancelled it.
        if (!job || job->cancelled) continue;
        impl_->heard(id, job->request, job->response);
        if (job->done) job->done(job->response);
    }
}

void Http::setAnswerListener(std::function<void(const NetworkAnswer&)> listener) {
    impl_->listener = std::move(listener);
}

// Call it before the first request: afterwards deliverFinished looks only at supplied answers,
// even for jobs whose worker has started.
void Http::replayFromRecording() { impl_->replay = true; }

// A replay's jobs never become finished, so without the replay test a waiting request would look
// like a transfer.
bool Http::transferRunning() const {
    std::lock_guard lock(impl_->mutex);
    return !impl_->replay && !impl_->allFinished();
}

bool Http::replaying() const { return impl_->replay; }

void Http::supplyAnswer(const NetworkAnswer& answer) {
    if (!impl_->supplied.emplace(answer.order, answer).second) {
        impl_->diverge("the recording answers request " + std::to_string(answer.order) + " twice");
    }
}

const std::optional<std::string>& Http::divergence() const { return impl_->divergence; }

// Counts a job until it is delivered, so one may be in flight here while transferRunning is
// already false.
std::size_t Http::inFlight() const {
    std::lock_guard lock(impl_->mutex);
    std::size_t count = 0;
    for (const auto& [id, job] : impl_->jobs) count += job->cancelled ? 0 : 1;
    return count;
}

}  // namespace engine
