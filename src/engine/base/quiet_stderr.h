#pragma once
// Holds the process's standard error on /dev/null while alive, for the calls into system
// libraries that print their own diagnostics there (the sound libraries' probing of every
// driver and card, the window system's client library): the game reports one clear line
// of its own from the error the call returns instead.
namespace engine {

class QuietStderr {
public:
    QuietStderr();
    ~QuietStderr();
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    int saved_ = -1;  // the real standard error, put back on destruction
};

}  // namespace engine
