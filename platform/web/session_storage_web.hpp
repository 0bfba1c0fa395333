#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "shared_session_logger.hpp"

namespace seulgi {

// The session folder of the browser build is in memory; the rows written to it, and to a player's
// folder in it (`<folder>/<player id>/`), are appended to the browser's IndexedDB, so that they
// survive a reload and a restart of the browser. The page reads the stored files (with every
// tab's rows) from IndexedDB itself.

// A stored file that the game reads back (the answers the practice state is rebuilt from): put in
// the folder, and in each player's, with all it holds, when that is at most `most_bytes`, rather
// than as an empty mark.
struct StoredFileReadBack {
  std::string name;
  std::size_t most_bytes = 0;
};

// Opens IndexedDB, appends the rows kept when a page of the game was last left, and marks the
// stored files in the folder `directory` and its players' folders (those named by a player's id)
// so that the logger writes no second header into them; those of `read_back` get their stored
// bytes, which the logger's appends then follow.
void mount_session_storage(const std::filesystem::path& directory,
                           const std::vector<StoredFileReadBack>& read_back = {});

// Whether the game may start: once the opening has finished (or failed: the game then keeps its
// rows in memory only), or sooner where nothing is stored, the folder in memory then being what
// the stored files would make it; the rows written meanwhile wait for the opening, in order.
bool session_storage_may_start();

// Appends exactly what the logger wrote to the file IndexedDB holds, in one transaction, with
// every earlier append not confirmed yet. A file outside the mounted folder is not stored.
void persist_session_storage(const WrittenRecords& written);

// For when the page is being left: keeps the appends IndexedDB has not confirmed yet in
// localStorage, which is written at once; the next start puts back those that did not land.
void keep_unsaved_session_rows();

}  // namespace seulgi
