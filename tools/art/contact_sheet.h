#pragma once
// One review picture of every image on a labelled grid.
#include <filesystem>

namespace brimble::art {

// Reads the generated images from `assetDir` and writes the sheet to `sheetFile`.
// Returns false when the sheet cannot be written.
bool writeContactSheet(const std::filesystem::path& assetDir, const std::filesystem::path& sheetFile);

}  // namespace brimble::art
