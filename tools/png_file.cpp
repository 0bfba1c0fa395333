/*
 * Encodes a surface through libpng, copying each row of pixels into one reused buffer of packed
 * RGB bytes before handing it over.
 */
#include "tools/png_file.hpp"

#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace seulgi {

bool write_png(const std::filesystem::path& path, const Surface& surface) {
  std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "wb"),
                                                          &std::fclose);
  if (!file) {
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // A null png leaves info null too, so this one test covers both failed creations.
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<png_byte> row(static_cast<std::size_t>(surface.width()) * 3);
  // libpng errors jump back here with a nonzero value; row is built before this point so that the
  // jump skips no destructor.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, surface.width(), surface.height(), 8, PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < surface.height(); ++y) {
    for (int x = 0; x < surface.width(); ++x) {
      const Color c = surface.get_pixel(x, y);
      // Three bytes a pixel: x = 2 fills bytes 6 to 8.
      const std::size_t at = static_cast<std::size_t>(x) * 3;
      row[at] = c.r;
      row[at + 1] = c.g;
      row[at + 2] = c.b;
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace seulgi
