/*
 * Packs the pixels into RGB bytes, has libpng encode them in memory, and only then opens the path,
 * so a failed encoding leaves an existing file untouched.
 */
#include "platform/png_file.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

// libpng's simplified writer reports its errors by its result, so no error of libpng jumps
// across this function's frames; the file is written with plain stdio afterwards.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string* error) {
  auto fail = [error](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::vector<png_byte> pixels(size_t(width) * height * 3);
  for (size_t i = 0; i < size_t(width) * height; i++) {
    // The cast keeps the low eight bits: 0x123456 gives 0x12, 0x34, 0x56.
    pixels[i * 3] = png_byte(rgb[i] >> 16);
    pixels[i * 3 + 1] = png_byte(rgb[i] >> 8);
    pixels[i * 3 + 2] = png_byte(rgb[i]);
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = png_uint_32(width);
  image.height = png_uint_32(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // This pass only measures the encoding; row stride 0 means tightly packed rows.
  if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr))
    return fail(image.message);
  std::vector<png_byte> encoded(size);
  if (!png_image_write_to_memory(&image, encoded.data(), &size, 0, pixels.data(), 0, nullptr))
    return fail(image.message);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return fail(std::strerror(errno));
  const bool written = std::fwrite(encoded.data(), 1, size, f) == size && std::fflush(f) == 0;
  // Saved because fclose may overwrite errno.
  const int writeErrno = errno;
  // fclose comes first in the test so that the file is closed even after a failed write.
  if (std::fclose(f) != 0 || !written) return fail(std::strerror(written ? errno : writeErrno));
  return true;
}
