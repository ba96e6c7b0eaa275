// SPDX-License-Identifier: GPL-3.0-or-later
// The line of progress of long work on a terminal: the share of the file
// read, the loans a second and the time left, drawn over itself.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

namespace morvanel {

class ProgressLine {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    // Progress through totalBytes, on a terminal's err.
    ProgressLine(std::ostream& err, std::size_t totalBytes, Clock now = std::chrono::steady_clock::now);

    // The bytes of the file done and the loans so far: the line is drawn
    // once the work has taken a second, and then a few times a second.
    void Update(std::size_t bytesDone, long loans);

    // Takes the line off the terminal, until the next Update or Show.
    void Hide();

    // Draws again the line last drawn, if any.
    void Show();

private:
    std::string Text(std::chrono::duration<double> elapsed) const;
    void Draw(const std::string& text);

    std::ostream& err;
    std::size_t totalBytes;
    Clock now;
    std::chrono::steady_clock::time_point start;
    std::chrono::steady_clock::time_point drawnAt;
    std::string drawn; // the line on the terminal, empty while none
    std::string last;  // the line last drawn
    std::size_t bytesDone = 0;
    long loans = 0;
};

} // namespace morvanel
