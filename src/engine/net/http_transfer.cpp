/*
 * Runs one request through libcurl, from the first checks to a finished response. runTransfer
 * turns down bad addresses and header line breaks, chooses a string or a temporary file as the
 * sink, and lets configure hook writeChunk and checkAbort into the handle; curl then calls both on
 * the same thread during curl_easy_perform. The sink notes why a write was refused, so the error
 * can say more than curl's code does. Each call has its own handle, so transfers on several
 * threads share only the one-time curl setup.
 */
#include "engine/net/http_transfer.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <system_error>

#include <unistd.h>

#include "engine/base/url.h"

namespace engine {
namespace {

constexpr long kMaxRedirects = 5;
constexpr int kDefaultTimeoutMs = 10000;

// A line break inside a header value would start a header (or a body) of its own.
bool headersAreSafe(const HttpRequest& request) {
    auto clean = [](const std::string& text) { return text.find_first_of("\r\n") == std::string::npos; };
    if (!clean(request.contentType)) return false;
    for (const std::string& line : request.headers) {
        if (!clean(line)) return false;
    }
    return true;
}

void initCurlOnce() {
    // Workers can get here at the same moment; call_once lets one do the global setup while the
    // others wait for it to end.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the bytes go: a string, or an open temporary file. Either stops the transfer once
// more than `maxBytes` arrive.
struct Sink {
    std::string* text = nullptr;
    std::FILE* file = nullptr;
    std::size_t received = 0;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool writeFailed = false;
};

std::size_t writeChunk(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    const std::size_t bytes = size * count;
    // Tested before anything is stored: with a limit of 100 and 90 received, a chunk of 10 passes,
    // while one of 16 is refused whole.
    if (sink->received + bytes > sink->maxBytes) {
        sink->tooLarge = true;
        return 0;  // curl stops with a write error
    }
    sink->received += bytes;
    if (sink->file) {
        if (std::fwrite(data, 1, bytes, sink->file) != bytes) {
            sink->writeFailed = true;
            return 0;
        }
    } else {
        sink->text->append(data, bytes);
    }
    return bytes;
}

// A result other than 0 makes curl give up the transfer; this is how a cancel reaches a running
// worker.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

struct CurlDeleter {
    void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};
struct HeaderListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

// A temporary file in the directory of `dest`, so that the final rename stays on one
// file system and replaces `dest` in one move.
struct TempFile {
    std::filesystem::path path;
    std::FILE* file = nullptr;

    bool open(const std::filesystem::path& dest) {
        std::string pattern = dest.string() + ".part-XXXXXX";
        // mkstemp writes the name it chose over the X's, so pattern is the real path afterwards.
        // The name is unique, so two downloads to one dest do not write into each other's file.
        int fd = mkstemp(pattern.data());
        if (fd < 0) return false;
        // Set before fdopen, so that discard can remove the file if fdopen fails. The descriptor
        // must then be closed by hand, as no FILE owns it.
        path = pattern;
        file = fdopen(fd, "wb");
        if (!file) {
            ::close(fd);
            discard();
            return false;
        }
        return true;
    }
    // fclose writes out what is still buffered, so a full disk may show up only here and the
    // result counts. With no file open it returns true, which lets discard run at any time.
    bool close() {
        if (!file) return true;
        const bool ok = std::fclose(file) == 0;
        file = nullptr;
        return ok;
    }
    void discard() {
        close();
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove(path, ec);
        path.clear();
    }
    ~TempFile() { discard(); }
};

// curl keeps plain pointers to sink and abort, so both must outlive curl_easy_perform.
void configure(CURL* curl, const HttpRequest& request, Sink& sink, const std::atomic<bool>& abort, int timeoutMs) {
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which does not suit a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // A name lookup that never answers must not hold the transfer past its limit: the
    // resolver's thread is left to finish alone instead of being waited for.
    curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    // Turns down a reply by its announced length before the body comes; writeChunk does the
    // counting for one that announces none.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.limits.maxBytes));
    if (!request.userAgent.empty()) curl_easy_setopt(curl, CURLOPT_USERAGENT, request.userAgent.c_str());
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeChunk);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(&abort));
    if (request.method == "POST") {
        // The size must be set before the copy: curl then takes that many bytes, where it would
        // otherwise stop at the first zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, request.body.c_str());
    }
}

}  // namespace

HttpResponse runTransfer(const HttpRequest& request, const std::atomic<bool>& abort) {
    HttpResponse response;
    if (!isWebUrl(request.url)) {
        response.error = "not a web address";
        return response;
    }
    if (!headersAreSafe(request)) {
        response.error = "a header line holds a line break";
        return response;
    }
    initCurlOnce();
    std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
    if (!curl) {
        response.error = "curl unavailable";
        return response;
    }

    Sink sink;
    sink.maxBytes = request.limits.maxBytes;
    sink.text = &response.body;
    TempFile temp;
    if (request.dest) {
        if (!temp.open(*request.dest)) {
            response.error = "cannot write beside " + request.dest->string();
            return response;
        }
        sink.file = temp.file;
    }

    // curl reads a timeout of 0 as no limit at all, so zero and negative values get the default.
    const int timeoutMs = request.limits.timeoutMs > 0 ? request.limits.timeoutMs : kDefaultTimeoutMs;
    configure(curl.get(), request, sink, abort, timeoutMs);
    std::unique_ptr<curl_slist, HeaderListDeleter> headers;
    auto addHeader = [&headers](const std::string& line) {
        // release gives up the old head first; otherwise reset would free the very list that the
        // returned head belongs to.
        headers.reset(curl_slist_append(headers.release(), line.c_str()));
    };
    if (request.method == "POST" && !request.contentType.empty()) addHeader("Content-Type: " + request.contentType);
    for (const std::string& line : request.headers) addHeader(line);
    if (headers) curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers.get());

    const CURLcode code = curl_easy_perform(curl.get());
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.status);
    // curl reports CURLE_OK for a 404 as well, so the status is tested too. The reverse also
    // happens: a reply cut off midway has status 200 and still fails.
    const bool success = code == CURLE_OK && response.status >= 200 && response.status < 300;
    if (!success) {
        // The sink's flags come before curl's code, which would call either case just a write
        // error. writeFailed is set only when there is a file, so dest holds a value in that
        // branch.
        if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
            response.error = "reply larger than " + std::to_string(request.limits.maxBytes) + " bytes";
        } else if (sink.writeFailed) {
            response.error = "cannot write " + request.dest->string();
        } else if (abort.load()) {
            response.error = "cancelled";
        } else if (code != CURLE_OK) {
            response.error = curl_easy_strerror(code);
        } else {
            response.error = "HTTP status " + std::to_string(response.status);
        }
        if (request.dest) response.body.clear();
        return response;
    }

    if (request.dest) {
        std::error_code ec;
        // The file is closed first, so that only fully written bytes replace dest. The comma runs
        // the rename and then tests ec. If either step fails, dest is not replaced and temp's
        // destructor removes the partial file.
        if (!temp.close() || (std::filesystem::rename(temp.path, *request.dest, ec), ec)) {
            response.error = "cannot write " + request.dest->string();
            return response;
        }
        temp.path.clear();  // renamed: nothing left to discard
    }
    response.ok = true;
    return response;
}

}  // namespace engine
