#pragma once

#include <filesystem>

#include "surface.hpp"

namespace seulgi {

// Writes the surface as an 8-bit RGB PNG; false when the file cannot be written.
bool write_png(const std::filesystem::path& path, const Surface& surface);

}  // namespace seulgi
