/*
 * Converts a network answer between its live, recorded and written forms. recordedAnswerOf and
 * replyFromRecording are opposites, and so are answerScriptLine and readAnswerWords. Whether the
 * request has a dest decides if the answer's bytes are a body or a file's content. No state is
 * kept between calls.
 */
#include "engine/net/http_answers.h"

#include <sstream>

#include "engine/base/base64.h"
#include "engine/base/bounded_read.h"
#include "engine/base/parse_number.h"
#include "engine/platform/storage.h"

namespace engine {

NetworkAnswer recordedAnswerOf(RequestId order, const HttpRequest& request, const HttpResponse& response) {
    NetworkAnswer answer{order, response.ok, response.status, response.body};
    if (request.dest && response.ok) {
        // The file is in place: the transfer renamed it there before the answer was delivered.
        BoundedRead file = readBoundedFile(*request.dest, request.limits.maxBytes);
        // When no text comes back, the answer keeps the body, which runTransfer leaves empty for a
        // download.
        if (file.text) answer.bytes = std::move(*file.text);
    }
    return answer;
}

HttpResponse replyFromRecording(const HttpRequest& request, const NetworkAnswer& answer) {
    HttpResponse reply;
    reply.status = answer.status;
    if (!answer.ok) {
        reply.error = "failed in the recording";
        // An error page reaches the game as it did live, where runTransfer clears the body only
        // for downloads. The live error text is not part of the answer.
        if (!request.dest) reply.body = answer.bytes;
        return reply;
    }
    if (answer.bytes.size() > request.limits.maxBytes) {
        reply.error = "reply larger than " + std::to_string(request.limits.maxBytes) + " bytes";
        return reply;
    }
    if (request.dest) {
        if (!Storage::writeFileAtomic(*request.dest, answer.bytes)) {
            reply.error = "cannot write " + request.dest->string();
            return reply;
        }
    } else {
        reply.body = answer.bytes;
    }
    reply.ok = true;
    return reply;
}

std::string answerScriptLine(const NetworkAnswer& answer) {
    std::string line = "answer " + std::to_string(answer.order) + (answer.ok ? " ok " : " failed ") +
                       std::to_string(answer.status);
    // Empty bytes add no word, so a line can end at the status: "answer 7 failed 0".
    if (!answer.bytes.empty()) line += " " + base64Encode(answer.bytes);
    return line;
}

std::optional<NetworkAnswer> readAnswerWords(const std::string& words, std::string& why) {
    std::istringstream in(words);
    // Words that are not there stay empty, and extra catches one too many. "1 ok 200 QUJD" gives
    // order 1, status 200 and the bytes ABC.
    std::string order, outcome, status, data, extra;
    in >> order >> outcome >> status >> data >> extra;
    NetworkAnswer answer;
    std::uint64_t number = 0;
    if (!parseUnsigned(order, number) || number == 0) {
        why = "'answer' needs the request's order number from 1: answer N ok|failed STATUS [BASE64]";
        return std::nullopt;
    }
    if (outcome != "ok" && outcome != "failed") {
        why = "'answer' needs 'ok' or 'failed' after the order number, not '" + outcome + "'";
        return std::nullopt;
    }
    std::uint64_t code = 0;
    // 0 is allowed, being the status of a transfer that got no reply.
    if (!parseUnsigned(status, code) || code > 999) {
        why = "'answer' needs an HTTP status from 0 to 999, not '" + status + "'";
        return std::nullopt;
    }
    if (!extra.empty()) {
        why = "'answer' takes the bytes as one base64 word";
        return std::nullopt;
    }
    auto bytes = base64Decode(data);
    if (!bytes) {
        why = "the bytes of 'answer' are not base64";
        return std::nullopt;
    }
    answer.order = number;
    answer.ok = outcome == "ok";
    answer.status = static_cast<long>(code);
    answer.bytes = std::move(*bytes);
    return answer;
}

}  // namespace engine
