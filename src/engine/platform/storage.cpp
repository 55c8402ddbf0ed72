#include "engine/platform/storage.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include "engine/base/bounded_read.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Temporary files of an atomic write are named ".<target>.tmp.XXXXXX" beside the target.
constexpr const char* kTempInfix = ".tmp.";
constexpr std::size_t kTempRandomChars = 6;
// As many as the kernel follows in one path.
constexpr int kMostSymlinkHops = 40;

bool isLeftoverTemporary(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return false;
    const auto infix = name.rfind(kTempInfix);
    return infix != std::string::npos && infix > 1 &&
           name.size() == infix + std::strlen(kTempInfix) + kTempRandomChars;
}

// A crash between creating a temporary file and renaming it leaves the temporary behind;
// it never holds anything the game needs, so a new run clears them away. A temporary file
// of a live run would be lost with them: the program holds the directory's DirectoryLock
// before it makes its Storage, so every one found here is a dead run's.
void removeLeftoverTemporaries(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (isLeftoverTemporary(it->path().filename().string()) && it->is_regular_file(ec)) {
            std::error_code ignored;
            fs::remove(it->path(), ignored);
        }
    }
}

void ensureDirectory(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);  // a directory that cannot be made is found out by its first write
}

bool writeAll(int fd, std::string_view data) {
    const char* cursor = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, cursor, left);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        cursor += written;
        left -= static_cast<std::size_t>(written);
    }
    return true;
}

bool fsyncRetrying(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

// Makes the rename itself durable. Some file systems cannot sync a directory (EINVAL);
// the rename has happened then and the write counts as done.
void syncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    fsyncRetrying(fd);
    ::close(fd);
}

std::string envOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path homeDirectory() {
    if (const std::string home = envOrEmpty("HOME"); !home.empty()) return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return {};
}

// The per-user temporary directory lies in a place every user can write, so someone else
// may have made it first. Only a real directory owned by us and closed to others is used.
bool isPrivateDirectory(const fs::path& dir) {
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0) return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

Storage::Storage(fs::path documentsDir, fs::path tempDir, const std::string& appName) {
    if ((documentsDir.empty() || tempDir.empty()) && appName.empty()) {
        throw std::invalid_argument("storage: a directory is left to its default, and no program name names it");
    }
    documents_ = documentsDir.empty() ? defaultDocumentsDir(appName) : std::move(documentsDir);
    temp_ = tempDir.empty() ? defaultTempDir(appName) : std::move(tempDir);
    ensureDirectory(documents_);
    ensureDirectory(temp_);
    removeLeftoverTemporaries(documents_);
}

fs::path Storage::documentsPath(const std::string& name) const { return documents_ / name; }

fs::path Storage::tempPath(const std::string& name) const { return temp_ / name; }

std::optional<std::string> Storage::readFile(const fs::path& path, std::size_t maxBytes) {
    return readBoundedFile(path, maxBytes).text;
}

fs::path Storage::savedPlaceOf(const fs::path& path) {
    fs::path place = path;
    // A symlink the user made is followed, however many hops, to the file it names.
    for (int hop = 0; hop < kMostSymlinkHops; ++hop) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(place, ec)) || ec) return place;
        const fs::path target = fs::read_symlink(place, ec);
        if (ec) return place;
        place = target.is_absolute() ? target : place.parent_path() / target;
    }
    return place;
}

bool Storage::writeFileAtomic(const fs::path& requested, std::string_view data) {
    const fs::path path = savedPlaceOf(requested);
    if (path.filename().empty()) return false;
    const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");

    std::string pattern = (dir / ("." + path.filename().string() + kTempInfix)).string();
    pattern.append(kTempRandomChars, 'X');
    std::vector<char> tempName(pattern.begin(), pattern.end());
    tempName.push_back('\0');

    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) return false;

    // The new file keeps the permissions of the one it replaces; a new one is 0644.
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const bool written = ::fchmod(fd, mode) == 0 && writeAll(fd, data) && fsyncRetrying(fd);
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || ::rename(tempName.data(), path.c_str()) != 0) {
        ::unlink(tempName.data());
        return false;
    }
    syncDirectory(dir);
    return true;
}

fs::path Storage::defaultDocumentsDir(const std::string& appName) {
    if (const fs::path xdg = envOrEmpty("XDG_DATA_HOME"); xdg.is_absolute()) return xdg / appName;
    if (const fs::path home = homeDirectory(); !home.empty()) return home / ".local" / "share" / appName;
    return defaultTempDir(appName) / "documents";
}

fs::path Storage::defaultTempDir(const std::string& appName) {
    fs::path base = envOrEmpty("TMPDIR");
    if (!base.is_absolute()) base = "/tmp";
    const std::string userPart = appName + "-" + std::to_string(::getuid());
    const fs::path preferred = base / userPart;
    ::mkdir(preferred.c_str(), 0700);
    if (isPrivateDirectory(preferred)) return preferred;

    // Taken by someone else: a fresh private directory of our own instead.
    std::string pattern = (base / (userPart + "-XXXXXX")).string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (::mkdtemp(name.data()) != nullptr) return fs::path(name.data());
    return preferred;
}

}  // namespace engine
