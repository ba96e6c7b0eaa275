// SPDX-License-Identifier: GPL-3.0-or-later
// The program's name, its exit statuses and its messages on the standard error.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

namespace morvanel {

inline constexpr std::string_view programName = "morvanel-calcul";

// Exit statuses: every loan computed; some loan without figures; a command
// line or an input that cannot be used at all; results that could not be
// written, the output being full, closed or gone.
inline constexpr int exitComputed = 0;
inline constexpr int exitNoFigures = 1;
inline constexpr int exitUnusable = 2;
inline constexpr int exitOutputLost = 3;

// A message as the standard error shows it, at the end of text: after the
// program's name, on a line of its own.
inline void AppendMessage(std::string& text, std::string_view message)
{
    text.append(programName).append(" : ").append(message);
    if (!message.ends_with('\n'))
        text += '\n';
}

// Writes a message to the standard error in one write, so that another
// program's writes cannot cut it.
inline void Tell(std::ostream& err, std::string_view message)
{
    std::string text;
    AppendMessage(text, message);
    err.write(text.data(), static_cast<std::streamsize>(text.size()));
    err.flush();
}

} // namespace morvanel
