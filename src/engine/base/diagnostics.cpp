/*
 * Prefixes each message with a mutex-guarded program name when its Diagnostic is destroyed.
 */
#include "engine/base/diagnostics.h"

#include <cstdio>
#include <mutex>
#include <utility>

namespace engine {
namespace {

std::mutex nameMutex;
std::string programName;

}  // namespace

void setProgramName(std::string name) {
    std::lock_guard lock(nameMutex);
    programName = std::move(name);
}

Diagnostic::~Diagnostic() {
    std::string line;
    {
        // Held only while the name is copied, so the write happens outside the lock.
        std::lock_guard lock(nameMutex);
        if (!programName.empty()) line = programName + ": ";
    }
    line += text_.str();
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
}

}  // namespace engine
