#pragma once
// The documents directory (persistent) and the temporary directory, whole-file reads and
// writes that replace a file atomically: the new text goes to a temporary file beside the
// target, is flushed to disk, then renamed over it, so a crash mid-write leaves either the
// old file or the new one, never a broken one.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/base/bounded_read.h"

namespace engine {

class Storage {
public:
    Storage(std::filesystem::path documentsDir, std::filesystem::path tempDir);

    const std::filesystem::path& documentsDir() const { return documents_; }
    const std::filesystem::path& tempDir() const { return temp_; }
    std::filesystem::path documentsPath(const std::string& name) const;
    std::filesystem::path tempPath(const std::string& name) const;

    // The whole file when it is a regular file (or a symlink to one) of at most `maxBytes`.
    static std::optional<std::string> readFile(const std::filesystem::path& path,
                                               std::size_t maxBytes = kSaveFileLimit);
    // False (and the old file untouched) when it cannot be written. A symlink is followed:
    // the file it names is replaced, atomically, beside itself, and the link stays.
    static bool writeFileAtomic(const std::filesystem::path& path, std::string_view data);
    // Where a write to `path` lands: the path itself, or the end of its chain of symlinks.
    static std::filesystem::path savedPlaceOf(const std::filesystem::path& path);

    // Defaults: $XDG_DATA_HOME/brimble (or ~/.local/share/brimble) and
    // $TMPDIR/brimble-<uid>. Both are created when missing.
    static std::filesystem::path defaultDocumentsDir();
    static std::filesystem::path defaultTempDir();

private:
    std::filesystem::path documents_;
    std::filesystem::path temp_;
};

}  // namespace engine
