/*
 * Finds the file of an installed font from its family name. A lookup first lists the installed
 * fonts, using one of three listers chosen by the preprocessor, then picks the best match by
 * normalised family name. The list is built anew for each lookup and nothing is kept between
 * calls, so repeated lookups repeat the whole enumeration. The fontconfig lister alone fills in
 * weight and slant; with the other two the defaults stand, so path and face index decide between
 * matches. In sanitizer builds the file also defines two hooks that the leak checker finds by
 * name.
 */
#include "platform/sdl/system_fonts_sdl.hpp"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <system_error>
#include <tuple>

#if defined(_WIN32)
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#elif !defined(__APPLE__)
#include <fontconfig/fontconfig.h>
#endif

namespace seulgi {

// Works byte by byte: the bytes of a multi-byte UTF-8 character are never a space or A to Z, so
// Korean names pass through whole. "Malgun Gothic" becomes "malgungothic".
std::string _normalise_font_name(std::string_view name) {
  std::string normalised;
  normalised.reserve(name.size());
  for (const char c : name) {
    if (c == ' ') {
      continue;
    }
    // The explicit ASCII range does not depend on the locale, and is defined for negative char
    // values, which std::tolower is not.
    normalised.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return normalised;
}

// One pass keeps the lowest-ranked match; an empty list or no match gives nullopt. `best` points
// into `fonts`, so the result copies the path out.
std::optional<SystemFontFile> _pick_installed_font(std::string_view name,
                                                   std::span<const InstalledFont> fonts) {
  const std::string wanted = _normalise_font_name(name);
  const InstalledFont* best = nullptr;
  // Tuples compare from the left and false sorts before true, so an upright font at weight 80
  // beats an italic at 200. Between uprights at 80 and 210 the distances from bold are 120 and 10,
  // and the second wins.
  auto rank = [](const InstalledFont& font) {
    return std::make_tuple(font.italic, std::abs(font.weight - FONT_WEIGHT_BOLD),
                           font.path.native(), font.face_index);
  };
  for (const auto& font : fonts) {
    bool matches = false;
    for (const auto& family : font.families) {
      matches = matches || _normalise_font_name(family) == wanted;
    }
    if (matches && (best == nullptr || rank(font) < rank(*best))) {
      best = &font;
    }
  }
  if (best == nullptr) {
    return std::nullopt;
  }
  return SystemFontFile{best->path, best->face_index};
}

#if defined(_WIN32)

namespace {

std::string _utf8(std::wstring_view text) {
  // The conversion call fails for a length of zero, so empty text is answered here.
  if (text.empty()) {
    return {};
  }
  // The first call only measures and the second fills the buffer. The length is passed explicitly
  // because a view need not end in a null.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), length,
                      nullptr, nullptr);
  return utf8;
}

std::filesystem::path _windows_fonts_directory() {
  wchar_t directory[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(directory, MAX_PATH);
  // Zero means failure, and a length that does not fit means the buffer was not filled; both take
  // the usual location instead.
  if (length == 0 || length >= MAX_PATH) {
    return "C:\\Windows\\Fonts";
  }
  return std::filesystem::path(std::wstring(directory, length)) / "Fonts";
}

// "Malgun Gothic & Malgun Gothic Semilight (TrueType)": one family per face of a collection.
void _add_registry_entry(std::wstring display, std::wstring file,
                         std::vector<InstalledFont>& fonts) {
  // Only the last bracket is cut, so "Name (A) (TrueType)" keeps "Name (A)".
  if (const auto bracket = display.rfind(L" ("); bracket != std::wstring::npos) {
    display.erase(bracket);
  }
  std::filesystem::path path(file);
  // A bare file name is relative to the Windows fonts folder; an entry with a full path is used as
  // it is.
  if (path.is_relative()) {
    path = _windows_fonts_directory() / path;
  }
  int face_index = 0;
  std::size_t start = 0;
  for (;;) {
    const std::size_t separator = display.find(L" & ", start);
    InstalledFont font;
    // On the last name `separator` is npos, and substr cuts the oversized count at the end of the
    // string. In the example above the first separator is at 13, so the second name starts at 16.
    font.families.push_back(_utf8(std::wstring_view(display).substr(start, separator - start)));
    font.path = path;
    font.face_index = face_index++;
    fonts.push_back(std::move(font));
    if (separator == std::wstring::npos) {
      break;
    }
    start = separator + 3;
  }
}

}  // namespace

std::vector<InstalledFont> _list_installed_fonts() {
  std::vector<InstalledFont> fonts;
  // Machine-wide fonts come first, then the user's own; a key that cannot be opened is skipped
  // without losing the other.
  for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(root, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts", 0, KEY_READ,
                      &key) != ERROR_SUCCESS) {
      continue;
    }
    for (DWORD i = 0;; ++i) {
      wchar_t name[1024];
      // Both sizes are overwritten by each call, so they are set again for every value. The name's
      // size counts characters, the data's counts bytes.
      DWORD name_length = 1024;
      wchar_t data[1024];
      DWORD data_bytes = sizeof(data);
      DWORD type = 0;
      const LONG result = RegEnumValueW(key, i, name, &name_length, nullptr, &type,
                                        reinterpret_cast<BYTE*>(data), &data_bytes);
      if (result == ERROR_NO_MORE_ITEMS) {
        break;
      }
      if (result != ERROR_SUCCESS || type != REG_SZ) {
        continue;
      }
      std::wstring file(data, data_bytes / sizeof(wchar_t));
      // Registry data may or may not include its terminating null, so the text is cut at the first
      // one found.
      file.erase(std::find(file.begin(), file.end(), L'\0'), file.end());
      _add_registry_entry(std::wstring(name, name_length), std::move(file), fonts);
    }
    RegCloseKey(key);
  }
  return fonts;
}

#elif defined(__APPLE__)

std::vector<InstalledFont> _list_installed_fonts() {
  std::vector<std::filesystem::path> directories = {
      "/System/Library/Fonts", "/System/Library/Fonts/Supplemental", "/Library/Fonts"};
  if (const char* home = std::getenv("HOME")) {
    directories.push_back(std::filesystem::path(home) / "Library" / "Fonts");
  }
  std::vector<InstalledFont> fonts;
  for (const auto& directory : directories) {
    std::error_code error;
    std::filesystem::directory_iterator entries(directory, error);
    // The error_code forms do not throw: a missing or unreadable folder ends this loop and the
    // next folder is tried. Subfolders are not entered, which is why Supplemental is listed by
    // itself.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
      const std::filesystem::path& path = entries->path();
      // The font name normaliser serves here to lower the case, so ".TTF" is accepted too.
      const std::string extension = _normalise_font_name(path.extension().string());
      if (extension != ".ttf" && extension != ".ttc" && extension != ".otf") {
        continue;
      }
      // Without a font parser the file's name stands for its family ("AppleGothic.ttf").
      InstalledFont font;
      font.families.push_back(path.stem().string());
      font.path = path;
      fonts.push_back(std::move(font));
    }
  }
  return fonts;
}

#else

namespace {

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
struct ObjectSetDeleter {
  void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
};
struct FontSetDeleter {
  void operator()(FcFontSet* set) const { FcFontSetDestroy(set); }
};

}  // namespace

std::vector<InstalledFont> _list_installed_fonts() {
  std::vector<InstalledFont> fonts;
  // An empty pattern matches every font; the object set names the properties that the listed
  // patterns will carry.
  std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
  std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
      FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, nullptr));
  if (!pattern || !objects) {
    return fonts;
  }
  std::unique_ptr<FcFontSet, FontSetDeleter> set(FcFontList(nullptr, pattern.get(), objects.get()));
  if (!set) {
    return fonts;
  }
  for (int i = 0; i < set->nfont; ++i) {
    FcPattern* listed = set->fonts[i];
    // The strings read from a pattern belong to it, so they are copied into `font` before the set
    // is destroyed.
    FcChar8* file = nullptr;
    if (FcPatternGetString(listed, FC_FILE, 0, &file) != FcResultMatch) {
      continue;
    }
    InstalledFont font;
    font.path = reinterpret_cast<const char*>(file);
    FcChar8* family = nullptr;
    for (int n = 0; FcPatternGetString(listed, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
      font.families.emplace_back(reinterpret_cast<const char*>(family));
    }
    int value = 0;
    // A property that is missing or of another type leaves the field's default in place.
    if (FcPatternGetInteger(listed, FC_INDEX, 0, &value) == FcResultMatch) {
      font.face_index = value;
    }
    if (FcPatternGetInteger(listed, FC_WEIGHT, 0, &value) == FcResultMatch) {
      font.weight = value;
    }
    if (FcPatternGetInteger(listed, FC_SLANT, 0, &value) == FcResultMatch) {
      // Oblique faces count as italic too.
      font.italic = value != FC_SLANT_ROMAN;
    }
    fonts.push_back(std::move(font));
  }
  return fonts;
}

#endif

std::optional<SystemFontFile> find_system_font(std::string_view name) {
  const std::vector<InstalledFont> fonts = _list_installed_fonts();
  return _pick_installed_font(name, fonts);
}

}  // namespace seulgi

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// Clang reports the sanitizer through __has_feature and GCC through __SANITIZE_ADDRESS__. The
// tests are nested because a compiler without __has_feature could not parse a combined one.
#define SEULGI_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(SEULGI_ADDRESS_SANITIZER)
// Sanitizer builds only: memory that system libraries keep unreachable for the life of the
// process, which we cannot free. fontconfig loses parts of its parsed configuration; SDL's X11
// video reaches libdbus. Every program that uses the desktop fonts links this file.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libdbus-1.so\n";
}
// Keeps the leak checker from printing its table of matched suppressions at exit.
extern "C" const char* __lsan_default_options() {
  return "print_suppressions=0";
}
#endif
