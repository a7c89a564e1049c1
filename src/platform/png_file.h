// Writing a picture as an RGB PNG file.
#pragma once
#include <cstdint>
#include <string>

// rgb holds width x height pixels as 0xRRGGBB. False when the file cannot be written, with
// the reason in *error when it is given.
bool WritePng(const std::string& path, const uint32_t* rgb, int width, int height,
              std::string* error = nullptr);
