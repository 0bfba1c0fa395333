#pragma once

#include <filesystem>

namespace seulgi {

// The session folder of the browser build lives in the browser's IndexedDB, so that the rows
// survive a reload and a restart of the browser.

// Mounts the folder, appends to IndexedDB the rows kept when a page of the game was last left,
// then loads what IndexedDB holds; the game's own copy is under Module.sessionLogDirectory in
// Module.FS, and the page reads the stored file (with every tab's rows) from IndexedDB itself.
void mount_session_storage(const std::filesystem::path& directory);

// Whether the load has finished (or failed: the game then keeps its rows in memory only).
bool session_storage_ready();

// Appends the records written to the folder since the last call to the files IndexedDB holds, in a
// transaction begun now that reads them afresh, so that other tabs' rows stay.
void persist_session_storage();

// For when the page is being left: keeps the rows IndexedDB has not confirmed yet in
// localStorage, which is written at once; the next start puts back those that did not land.
void keep_unsaved_session_rows();

}  // namespace seulgi
