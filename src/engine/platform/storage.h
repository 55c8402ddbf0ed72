#pragma once
// The documents directory (persistent) and the temporary directory, whole-file reads and
// writes that replace a file atomically: the new text goes to a temporary file beside the
// target, is flushed to disk, then renamed over it, so a crash mid-write leaves either the
// old file or the new one, never a broken one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Storage {
public:
    // An empty directory is the default one of the program named `appName` (see below);
    // with no name either, std::invalid_argument.
    Storage(std::filesystem::path documentsDir, std::filesystem::path tempDir, const std::string& appName = {});

    const std::filesystem::path& documentsDir() const { return documents_; }
    const std::filesystem::path& tempDir() const { return temp_; }
    std::filesystem::path documentsPath(const std::string& name) const;
    std::filesystem::path tempPath(const std::string& name) const;

    // The whole file when it is a regular file (or a symlink to one) of at most `maxBytes`.
    static std::optional<std::string> readFile(const std::filesystem::path& path, std::size_t maxBytes);
    // False (and the old file untouched) when it cannot be written. A symlink is followed:
    // the file it names is replaced, atomically, beside itself, and the link stays.
    static bool writeFileAtomic(const std::filesystem::path& path, std::string_view data);
    // Where a write to `path` lands: the path itself, or the end of its chain of symlinks.
    static std::filesystem::path savedPlaceOf(const std::filesystem::path& path);

    // The defaults of the program named `appName`: $XDG_DATA_HOME/NAME (or
    // ~/.local/share/NAME) and $TMPDIR/NAME-<uid>. Both are created when missing.
    static std::filesystem::path defaultDocumentsDir(const std::string& appName);
    static std::filesystem::path defaultTempDir(const std::string& appName);

private:
    std::filesystem::path documents_;
    std::filesystem::path temp_;
};

}  // namespace engine
