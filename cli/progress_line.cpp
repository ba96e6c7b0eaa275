// SPDX-License-Identifier: GPL-3.0-or-later
// The line of progress: drawn over itself with a carriage return, erased to
// the end of the line, and taken away at the end or before a message.
#include "cli/progress_line.h"

#include "cli/diagnostics.h"

#include <cmath>

namespace morvanel {

namespace {

using Seconds = std::chrono::duration<double>;

constexpr Seconds firstDrawing{1.0};
constexpr Seconds betweenDrawings{0.25};
constexpr std::string_view eraseLine = "\r\x1b[K";

std::string Whole(double value)
{
    return std::to_string(std::llround(std::max(value, 0.0)));
}

} // namespace

ProgressLine::ProgressLine(std::ostream& err, std::size_t totalBytes, Clock now)
    : err(err), totalBytes(totalBytes), now(std::move(now)), start(this->now())
{
}

std::string ProgressLine::Text(Seconds elapsed) const
{
    const double share = totalBytes == 0 ? 1.0 : std::min(1.0, double(bytesDone) / double(totalBytes));
    std::string text = std::string(programName) + " : " + Whole(100 * share) + " % lu, "
        + Whole(double(loans) / elapsed.count()) + " emprunts par seconde";
    if (share > 0)
        text += ", encore " + Whole(elapsed.count() * (1 - share) / share) + " s";
    return text;
}

void ProgressLine::Update(std::size_t bytes, long lines)
{
    bytesDone = bytes;
    loans = lines;
    const auto at = now();
    if (at - start < firstDrawing || (!drawn.empty() && at - drawnAt < betweenDrawings))
        return;
    drawnAt = at;
    Draw(Text(at - start));
}

void ProgressLine::Hide()
{
    if (drawn.empty())
        return;
    err << eraseLine << std::flush;
    drawn.clear();
}

void ProgressLine::Show()
{
    if (drawn.empty() && !last.empty())
        Draw(last);
}

void ProgressLine::Draw(const std::string& text)
{
    err << eraseLine << text << std::flush;
    drawn = last = text;
}

} // namespace morvanel
