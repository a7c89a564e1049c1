// Code page 437, the character set of the screen, the files and the printer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The Unicode character that code page 437 code ch shows (the glyphs of 0x01..0x1F and 0x7F
// included).
char32_t Cp437ToUnicode(uint8_t ch);
// The code page 437 code of a Unicode character, or -1 when it has none.
int UnicodeToCp437(char32_t u);

// The Unicode characters of UTF-8 text; a malformed byte is skipped.
std::vector<char32_t> DecodeUtf8(const std::string& text);
// The same for n bytes into out (room for n characters); gives the count of characters.
size_t DecodeUtf8(const char* text, size_t n, char32_t* out);
// A UTF-8 lead byte: how many continuation bytes follow it and the bits it gives; false for
// a byte no sequence starts with (a continuation byte among them).
bool Utf8Lead(uint8_t b, size_t& extra, char32_t& bits);
// One Unicode character as UTF-8.
std::string EncodeUtf8(char32_t u);
// The same into out (room for 4 bytes); gives the count of bytes.
size_t EncodeUtf8(char32_t u, char* out);
