/*
 * Passes the session folder's storage calls on to the page's JavaScript: mounting first, then a
 * copy of what each logger write added, and a last keep when the page is left.
 */
#include "platform/web/session_storage_web.hpp"

#include <string>

namespace seulgi {

// The storage itself is JavaScript, in session_storage_web.js.
extern "C" {
void seulgi_storage_read_back(const char* file, double most_bytes);
void seulgi_storage_open(const char* directory);
int seulgi_storage_may_start();
void seulgi_storage_append(const char* file, const char* header, int header_length,
                           const char* rows, int rows_length);
void seulgi_storage_keep();
}

void mount_session_storage(const std::filesystem::path& directory,
                           const std::vector<StoredFileReadBack>& read_back) {
  // Named before the opening, which needs to know by then which files to bring back whole.
  for (const StoredFileReadBack& file : read_back) {
    seulgi_storage_read_back(file.name.c_str(), static_cast<double>(file.most_bytes));
  }
  seulgi_storage_open(directory.string().c_str());
}

bool session_storage_may_start() {
  return seulgi_storage_may_start() != 0;
}

void persist_session_storage(const WrittenRecords& written) {
  // The whole path: a player's files are in a folder of the session folder.
  const std::string file = written.file.string();
  // Header and records go over apart, each with its length, so neither has to end in a null.
  seulgi_storage_append(file.c_str(), written.header.data(),
                        static_cast<int>(written.header.size()), written.records.data(),
                        static_cast<int>(written.records.size()));
}

void keep_unsaved_session_rows() {
  seulgi_storage_keep();
}

}  // namespace seulgi
