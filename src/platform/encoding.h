#pragma once
// Text stored in files is single-byte Windows-1252. These conversions are
// used where that text meets the screen, the terminal or JSON.

#include <string>
#include <string_view>

namespace lawcrate {

// Windows-1252 bytes to UTF-8. The five undefined bytes map to U+FFFD.
std::string cp1252ToUtf8(std::string_view text);

// The text with A-Z made a-z and every other byte kept.
std::string asciiLower(std::string_view text);

// UTF-8 to Windows-1252; characters with no Windows-1252 form, and malformed
// UTF-8, become '?'.
std::string utf8ToCp1252(std::string_view text);

// UTF-16LE (as raw bytes, two per unit) to Windows-1252, with the same
// replacement. An odd trailing byte is ignored.
std::string utf16leToCp1252(std::string_view bytes);

// Windows-1252 to UTF-16LE (as raw bytes, two per unit). The five undefined
// bytes travel as the control characters of the same value, so that text
// comes back unchanged through utf16leToCp1252.
std::string cp1252ToUtf16le(std::string_view text);

} // namespace lawcrate
