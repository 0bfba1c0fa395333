#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace seulgi {

// The page's localStorage, which is written at once, so that a tab closed right after a save
// keeps it. Every failure of the browser (storage forbidden, full, or gone) is absorbed.

// The text kept under `key`; absent when there is none, it cannot be read, or it is longer than
// `most_bytes` in UTF-8.
std::optional<std::string> local_storage_load(const std::string& key, std::size_t most_bytes);

// Keeps `text` (UTF-8) under `key`; false when localStorage did not take it.
bool local_storage_save(const std::string& key, std::string_view text);

}  // namespace seulgi
