// SPDX-License-Identifier: GPL-3.0-or-later
// Files saved in Windows-1252, as French spreadsheets still do, read as UTF-8,
// and UTF-8 written for them.
#pragma once

#include <string>
#include <string_view>

namespace morvanel {

// Whether the text is valid UTF-8 throughout.
bool IsUtf8(std::string_view text);

// The text of Windows-1252 bytes in UTF-8: « ann\xe9e » gives « année ». The
// five bytes that the code page leaves undefined read as U+FFFD.
std::string Windows1252ToUtf8(std::string_view text);

// The UTF-8 text in Windows-1252 bytes: « année » gives « ann\xe9e ». The
// spaces that the code page lacks (thin, narrow and figure spaces) become its
// no-break space; any other character that it lacks, and an invalid byte, "?".
std::string Utf8ToWindows1252(std::string_view text);

} // namespace morvanel
