#pragma once

#include <filesystem>

namespace seulgi {

// The game's folder in the user's data folder (SDL's preference path), made if it is missing;
// empty where this account has none.
std::filesystem::path user_data_directory();

// The session log's folder in the user's data folder (SDL's preference path for the game), made
// if it is missing; empty where this account has none (neither HOME nor XDG_DATA_HOME is set, or
// the folder cannot be made).
std::filesystem::path user_log_directory();

}  // namespace seulgi
