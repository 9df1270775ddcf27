/*
 * Writes an RGBA picture to a PNG file through libpng, turning each failure it detects into a
 * std::runtime_error. The file handle closes itself on every way out, while the libpng structures
 * have to be destroyed by hand before each throw.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace artwork {

namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

void WritePng(const std::string& path, const RgbaImage& image) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // Also true when the write structure itself could not be created.
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    throw std::runtime_error("libpng: out of memory for " + path);
  }
  // libpng reports its errors by longjmp: nothing with a destructor lives
  // between here and the end of the writes.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("libpng: cannot encode " + path);
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGBA,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    // Rows are tightly packed, 4 bytes a pixel, top row first as PNG expects.
    png_write_row(png, image.pixels.data() + std::size_t(y) * std::size_t(image.width) * 4);
  }
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  // Checked here because the closer ignores the result of fclose.
  if (std::fflush(file.get()) != 0) throw std::runtime_error("cannot write " + path);
}

}  // namespace artwork
