#pragma once

#include <filesystem>

// The session folder of the browser build lives in the browser's IndexedDB, so that the rows
// survive a reload and a restart of the browser.

// Mounts the folder and starts loading what IndexedDB holds for it; the page can read the files
// through Module.FS under Module.sessionLogDirectory.
void mount_session_storage(const std::filesystem::path& directory);

// Whether the load has finished (or failed: the game then keeps its rows in memory only).
bool session_storage_ready();

// Writes the folder back to IndexedDB; calls made while a write is on its way are joined into
// one more write after it.
void persist_session_storage();
