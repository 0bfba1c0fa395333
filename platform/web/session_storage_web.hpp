#pragma once

#include <filesystem>

namespace seulgi {

// The session folder of the browser build lives in the browser's IndexedDB, so that the rows
// survive a reload and a restart of the browser.

// Mounts the folder and starts loading what IndexedDB holds for it, then puts back the rows kept
// when the page was last left; the page can read the files through Module.FS under
// Module.sessionLogDirectory.
void mount_session_storage(const std::filesystem::path& directory);

// Whether the load has finished (or failed: the game then keeps its rows in memory only).
bool session_storage_ready();

// Writes the folder's files to IndexedDB in one transaction begun now; later writes land after
// earlier ones.
void persist_session_storage();

// For when the page is being left: keeps the rows IndexedDB has not confirmed yet in
// localStorage, which is written at once; the next start puts back those that did not land.
void keep_unsaved_session_rows();

}  // namespace seulgi
