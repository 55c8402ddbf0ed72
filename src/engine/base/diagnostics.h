#pragma once
// The program's messages on standard error, each one line "NAME: what happened". The
// program gives its name once at start-up; the engine writes its own messages the same
// way without knowing it.
#include <sstream>
#include <string>

namespace engine {

// The name that starts every message; empty (the default) leaves the messages bare.
void setProgramName(std::string name);

// One message: streamed in like `Diagnostic() << "cannot save " << file;`, it reaches
// standard error when the statement ends, name first and a newline after, in one write,
// so that messages of two threads never mix within a line.
class Diagnostic {
public:
    Diagnostic() = default;
    ~Diagnostic();
    Diagnostic(const Diagnostic&) = delete;
    Diagnostic& operator=(const Diagnostic&) = delete;

    template <typename Part>
    Diagnostic& operator<<(const Part& part) {
        text_ << part;
        return *this;
    }

private:
    std::ostringstream text_;
};

}  // namespace engine
