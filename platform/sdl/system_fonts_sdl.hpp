#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace seulgi {

// An installed font found by name: its file and the face index inside a collection.
struct SystemFontFile {
  std::filesystem::path path;
  int face_index = 0;
};

// Looks installed fonts up by normalised name (fontconfig on Linux).
std::optional<SystemFontFile> find_system_font(std::string_view name);

// Weights on fontconfig's scale.
inline constexpr int FONT_WEIGHT_REGULAR = 80;
inline constexpr int FONT_WEIGHT_BOLD = 200;

// An installed font as the system lists it.
struct InstalledFont {
  std::vector<std::string> families;  // a font may answer to several names
  std::filesystem::path path;
  int face_index = 0;
  int weight = FONT_WEIGHT_REGULAR;
  bool italic = false;
};

// Lower case, spaces removed; bytes outside ASCII stay as they are.
std::string _normalise_font_name(std::string_view name);

// The font whose normalised family equals `name`: upright before italic, then the weight nearest
// bold (the game's large text is set bold, as the built-in face is), then path and face index, so
// that the same fonts always give the same answer.
std::optional<SystemFontFile> _pick_installed_font(std::string_view name,
                                                   std::span<const InstalledFont> fonts);

// fontconfig's list on Linux, the font registry on Windows, the font folders on macOS.
std::vector<InstalledFont> _list_installed_fonts();

}  // namespace seulgi
