// SPDX-License-Identifier: GPL-3.0-or-later
// Reading whole lines in blocks: the cut after the last line end of what was
// read, the count of lines, the first line that is not UTF-8.
#include "cli/line_blocks.h"

#include "cli/windows_1252.h"

#include <algorithm>

namespace morvanel {

namespace {

// A block holds whole lines of about this many bytes: enough to share out the
// work, few enough to keep the queues short.
constexpr std::size_t blockBytes = 1 << 16;

bool IsLineEnd(char c)
{
    return c == '\n' || c == '\r';
}

// The lines of text, without their ends: LF, CR LF or CR; a last line
// without an end counts too. The next LF and the next CR are each looked for
// again only once passed: a file mostly has one kind of end, and finding a
// byte is fast.
template <typename Line> void ForEachLine(std::string_view text, Line&& line)
{
    std::size_t lf = text.find('\n');
    std::size_t cr = text.find('\r');
    std::size_t start = 0;
    while (start < text.size()) {
        if (lf < start)
            lf = text.find('\n', start);
        if (cr < start)
            cr = text.find('\r', start);
        const std::size_t end = std::min({lf, cr, text.size()});
        line(text.substr(start, end - start));
        if (end == text.size())
            return;
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
}

std::size_t LineCount(std::string_view text)
{
    if (text.find('\r') == std::string_view::npos)
        return static_cast<std::size_t>(std::ranges::count(text, '\n'))
            + (!text.empty() && text.back() != '\n');
    std::size_t lines = 0;
    ForEachLine(text, [&lines](std::string_view) { ++lines; });
    return lines;
}

} // namespace

std::vector<std::string_view> BlockLines(const LineBlock& block, std::string& converted)
{
    std::vector<std::string_view> lines;
    lines.reserve(block.lines);
    const std::string_view text = block.text;
    ForEachLine(text, [&](std::string_view line) {
        if (lines.size() < block.windows1252From)
            lines.push_back(line);
    });
    if (lines.size() == block.lines)
        return lines;
    // The rest of the block from the first line read as Windows-1252.
    const std::size_t offset = static_cast<std::size_t>(
        block.windows1252From == 0 ? 0 : lines.back().data() + lines.back().size() - text.data());
    std::string_view rest = text.substr(offset);
    if (block.windows1252From > 0)
        rest.remove_prefix(rest.starts_with("\r\n") ? 2 : 1);
    converted = Windows1252ToUtf8(rest);
    ForEachLine(converted, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

LineBlocks::LineBlocks(std::istream& in, std::string inputName) : in(in), inputName(std::move(inputName)) { }

bool LineBlocks::Fill()
{
    if (ended)
        return false;
    const std::size_t before = pending.size();
    pending.resize(before + blockBytes);
    std::streamsize read = 0;
    try {
        // What the buffer holds first, without asking it for more: a read that
        // fails on the way then loses nothing that was read before it.
        std::streambuf& buffer = *in.rdbuf();
        const std::streamsize held = buffer.in_avail();
        const auto wanted = static_cast<std::streamsize>(blockBytes);
        read = buffer.sgetn(pending.data() + before, held > 0 ? std::min(held, wanted) : wanted);
    } catch (...) {
        // As the stream's own reading would: a buffer that throws has failed.
        in.setstate(std::ios::badbit);
        failed = true;
    }
    pending.resize(before + static_cast<std::size_t>(std::max<std::streamsize>(read, 0)));
    if (read <= 0) {
        ended = true;
        in.setstate(std::ios::eofbit);
    }
    return read > 0;
}

// After the last line end of what is pending, or 0 when none: a CR at the very
// end waits for what follows, which may be its LF. At the end of the input,
// everything, unless reading it failed.
std::size_t LineBlocks::CutAfterLastLine() const
{
    // A line that a failed read cut short is no line.
    if ((ended && !failed) || pending.empty() || pending.back() == '\n')
        return pending.size();
    const auto last = std::find_if(pending.rbegin() + 1, pending.rend(), IsLineEnd);
    if (last == pending.rend())
        return 0;
    std::size_t cut = static_cast<std::size_t>(pending.rend() - last);
    if (pending[cut - 1] == '\r' && pending[cut] == '\n')
        ++cut;
    return cut;
}

void LineBlocks::FindWindows1252(LineBlock& block)
{
    block.windows1252From = windows1252 ? 0 : block.lines;
    // Line ends are ASCII: a block is UTF-8 when each of its lines is.
    if (windows1252 || IsUtf8(block.text))
        return;
    std::size_t index = 0;
    ForEachLine(block.text, [&](std::string_view line) {
        if (!windows1252 && !IsUtf8(line)) {
            windows1252 = true;
            block.windows1252From = index;
            block.note = Windows1252Note();
        }
        ++index;
    });
}

std::string LineBlocks::Windows1252Note() const
{
    return inputName + " n'est pas en UTF-8 : lu en Windows-1252";
}

bool LineBlocks::NextLine(std::string& line, std::string& note)
{
    for (;;) {
        const auto end = std::ranges::find_if(pending, IsLineEnd);
        if (end != pending.end() && (end + 1 != pending.end() || *end == '\n' || ended)) {
            line.assign(pending.begin(), end);
            std::size_t used = static_cast<std::size_t>(end - pending.begin()) + 1;
            if (*end == '\r' && used < pending.size() && pending[used] == '\n')
                ++used;
            pending.erase(0, used);
            break;
        }
        if (!Fill()) {
            if (pending.empty() || failed)
                return false;
            // A CR at the very end ends its line, now that no LF can follow.
            if (std::ranges::find_if(pending, IsLineEnd) != pending.end())
                continue;
            line = std::move(pending);
            pending.clear();
            break;
        }
    }
    ++count;
    if (!IsUtf8(line)) {
        windows1252 = true;
        note = Windows1252Note();
        line = Windows1252ToUtf8(line);
    }
    return true;
}

std::optional<LineBlock> LineBlocks::NextBlock()
{
    while (pending.size() < blockBytes && Fill()) { }
    std::size_t cut = CutAfterLastLine();
    // A line longer than a block: read on to its end.
    while (cut == 0 && !ended) {
        Fill();
        cut = CutAfterLastLine();
    }
    if (cut == 0)
        return {};
    LineBlock block;
    block.first = count + 1;
    block.text.assign(pending, 0, cut);
    pending.erase(0, cut);
    block.lines = LineCount(block.text);
    count += static_cast<long>(block.lines);
    FindWindows1252(block);
    return block;
}

} // namespace morvanel
