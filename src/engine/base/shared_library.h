#pragma once
// A library opened by name while the game runs, rather than linked: its functions are
// looked up one by one, and the first thing missing (the library, or a function in it) is
// kept as the reason. The library stays loaded for the rest of the process.
#include <string>

namespace engine {

class SharedLibrary {
public:
    explicit SharedLibrary(const char* soname);

    // Sets `function`, or leaves it null and notes what is missing.
    template <typename Function>
    void lookUp(const char* name, Function& function) {
        function = reinterpret_cast<Function>(address(name));
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

private:
    void* address(const char* name);

    std::string soname_;
    void* handle_ = nullptr;
    std::string error_;
};

}  // namespace engine
