#pragma once
// Answers as a recording keeps them (NetworkAnswer): taken from a finished transfer,
// given back in a replay in place of the network, and written as script lines.
#include <optional>
#include <string>

#include "engine/net/http_types.h"

namespace engine {

// What a finished transfer gave the game; a download's bytes are read back from its file.
NetworkAnswer recordedAnswerOf(RequestId order, const HttpRequest& request, const HttpResponse& response);
// The reply the game gets from a recorded answer, as the transfer would have made it: more
// bytes than the request's limit fail, and a download writes its file (atomically).
HttpResponse replyFromRecording(const HttpRequest& request, const NetworkAnswer& answer);

// "answer N ok 200 BASE64": the script line that gives the answer back.
std::string answerScriptLine(const NetworkAnswer& answer);
// The answer of such a line's words after "answer"; nothing, with the reason, when bad.
std::optional<NetworkAnswer> readAnswerWords(const std::string& words, std::string& why);

}  // namespace engine
