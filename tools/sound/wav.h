#pragma once
#include <filesystem>

#include "synth.h"

namespace brimble::sound {

// Writes a 16-bit mono WAV at 44.1 kHz. Returns false when the file cannot be written.
bool writeWav(const std::filesystem::path& file, const Buffer& buffer);

}  // namespace brimble::sound
