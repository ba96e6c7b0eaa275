// SPDX-License-Identifier: GPL-3.0-or-later
// Reading whole lines in blocks: the cut after the last line end of what was
// read, looked for in each byte once, the count of lines, the lines too long,
// the first line that is not UTF-8.
#include "cli/line_blocks.h"

#include "cli/file_streams.h"
#include "cli/windows_1252.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

namespace morvanel {

namespace {

// A block holds whole lines of about this many bytes: enough to share out the
// work, few enough to keep the queues short.
constexpr std::size_t blockBytes = 1 << 16;
constexpr std::size_t blockLines = 2048;

// A line is refused once its bytes pass this, whatever its characters: a
// character takes 4 bytes at most.
constexpr std::size_t longestLineBytes = 4 * longestLine;

// The characters of UTF-8 text: its bytes but for those that continue one.
std::size_t Characters(std::string_view text)
{
    std::size_t continuing = 0;
    for (const char c : text)
        continuing += (static_cast<unsigned char>(c) & 0xc0) == 0x80 ? 1 : 0;
    return text.size() - continuing;
}

// The line ends of a text, from its start on: the next LF and the next CR
// are each looked for again only once passed, since a file mostly has one
// kind of end, and finding a byte is fast.
class LineEnds {
public:
    explicit LineEnds(std::string_view text) : text(text) { }

    // The end of the line that begins at start, or the text's size.
    std::size_t EndOf(std::size_t start)
    {
        if (lf < start || lf == unknown)
            lf = text.find('\n', start);
        if (cr < start || cr == unknown)
            cr = text.find('\r', start);
        return std::min({lf, cr, text.size()});
    }

    // Where the line after the end at end begins: past CR LF, CR or LF.
    std::size_t After(std::size_t end) const
    {
        if (end == text.size())
            return end;
        return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }

private:
    static constexpr std::size_t unknown = std::string_view::npos - 1;
    std::string_view text;
    std::size_t lf = unknown;
    std::size_t cr = unknown;
};

// The lines of text, without their ends: LF, CR LF or CR; a last line
// without an end counts too. Stops when line answers false.
template <typename Line> void ForEachLine(std::string_view text, Line&& line)
{
    LineEnds ends(text);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = ends.EndOf(start);
        if (!line(text.substr(start, end - start)))
            return;
        start = ends.After(end);
    }
}

// After the first lines of text, its size when it has fewer.
std::size_t AfterLines(std::string_view text, std::size_t lines)
{
    LineEnds ends(text);
    std::size_t start = 0;
    for (; start < text.size() && lines > 0; --lines)
        start = ends.After(ends.EndOf(start));
    return start;
}

// Where the first line of text whose characters go beyond longestLine begins.
std::optional<std::size_t> LongLineIn(std::string_view text)
{
    LineEnds ends(text);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = ends.EndOf(start);
        if (end - start > longestLine && Characters(text.substr(start, end - start)) > longestLine)
            return start;
        start = ends.After(end);
    }
    return {};
}

// The first line end of text, or its size.
std::size_t FirstLineEnd(std::string_view text)
{
    return std::min({text.find('\n'), text.find('\r'), text.size()});
}

std::size_t LineCount(std::string_view text)
{
    if (text.find('\r') == std::string_view::npos)
        return CountByte(text, '\n') + (!text.empty() && text.back() != '\n');
    std::size_t lines = 0;
    ForEachLine(text, [&lines](std::string_view) { return ++lines > 0; });
    return lines;
}

} // namespace

std::size_t CountByte(std::string_view text, char byte)
{
    // In each word, a byte that equals byte becomes 0, whose high bit stays
    // clear once its low seven bits are added to 0x7f: no carry crosses bytes.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t low = 0x7f * ones;
    const std::uint64_t pattern = static_cast<unsigned char>(byte) * ones;
    std::size_t count = 0;
    std::size_t at = 0;
    for (; at + 8 <= text.size(); at += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, text.data() + at, 8);
        const std::uint64_t x = word ^ pattern;
        count += static_cast<std::size_t>(std::popcount(~(((x & low) + low) | x) & ~low));
    }
    for (; at < text.size(); ++at)
        count += text[at] == byte ? 1 : 0;
    return count;
}

std::vector<std::string_view> BlockLines(const LineBlock& block, std::string& converted)
{
    std::vector<std::string_view> lines;
    lines.reserve(block.lines);
    const std::string_view text = block.text;
    ForEachLine(text, [&](std::string_view line) {
        if (lines.size() == block.windows1252From)
            return false;
        lines.push_back(line);
        return true;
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
    ForEachLine(converted, [&](std::string_view line) {
        lines.push_back(line);
        return true;
    });
    return lines;
}

namespace {

// Digits in groups of three, as French writes a count: 1 048 576.
std::string GroupedDigits(std::size_t value)
{
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, " ");
    return digits;
}

} // namespace

std::string LongLineText(std::size_t characters)
{
    return GroupedDigits(characters) + " caractères, au-delà de " + GroupedDigits(longestLine);
}

std::string LongHeaderText()
{
    return "plus de " + GroupedDigits(longestLine) + " caractères sans fin de ligne";
}

LineBlocks::LineBlocks(std::istream& in, std::string inputName) : in(in), inputName(std::move(inputName)) { }

// Appends what the input gives at once, a block's worth at most: a pipe is
// not waited on for more than it has.
bool LineBlocks::Fill()
{
    if (ended)
        return false;
    std::streamsize read = 0;
    try {
        // What the buffer holds first, without asking it for more: a read that
        // fails on the way then loses nothing that was read before it.
        std::streambuf& buffer = *in.rdbuf();
        std::streamsize held = buffer.in_avail();
        if (held <= 0
            && !std::streambuf::traits_type::eq_int_type(buffer.sgetc(), std::streambuf::traits_type::eof()))
            held = buffer.in_avail();
        if (held > 0) {
            const std::size_t before = pending.size();
            const auto wanted = std::min<std::size_t>(static_cast<std::size_t>(held), blockBytes);
            pending.resize(before + wanted);
            read = buffer.sgetn(pending.data() + before, static_cast<std::streamsize>(wanted));
            pending.resize(before + static_cast<std::size_t>(std::max<std::streamsize>(read, 0)));
        }
    } catch (...) {
        // As the stream's own reading would: a buffer that throws has failed.
        in.setstate(std::ios::badbit);
        failed = true;
    }
    if (read <= 0) {
        ended = true;
        failed = failed || ReadFailed(in);
        in.setstate(std::ios::eofbit);
        return false;
    }
    bytesRead += static_cast<std::size_t>(read);
    return true;
}

// Looks at the bytes read since the last look for the last line end among
// them; a CR at the very end waits for what follows, which may be its LF.
void LineBlocks::Scan()
{
    std::size_t end = pending.size();
    if (!ended && end > scanned && pending[end - 1] == '\r')
        --end;
    const std::string_view fresh = std::string_view(pending).substr(scanned, end - scanned);
    const std::size_t last = fresh.find_last_of("\r\n");
    if (last != std::string_view::npos)
        cut = scanned + last + 1;
    scanned = end;
}

// Whether more input is there to be read at once: always, but for a pipe or
// a terminal that has nothing yet.
bool LineBlocks::InputWaiting() const
{
    const auto* file = dynamic_cast<const FileBuffer*>(in.rdbuf());
    return !file || file->InputWaiting();
}

// The lines of pending before end, as a block of lines.
LineBlock LineBlocks::Cut(std::size_t end, std::size_t lines)
{
    LineBlock block;
    block.first = count + 1;
    block.text.assign(pending, 0, end);
    pending.erase(0, end);
    scanned -= std::min(scanned, end);
    cut -= std::min(cut, end);
    block.lines = lines;
    count += static_cast<long>(block.lines);
    FindWindows1252(block);
    return block;
}

// The line at the start of pending, beyond longestLine: its characters
// counted to its end, without keeping them.
std::optional<LineBlock> LineBlocks::SkipLongLine()
{
    std::size_t characters = 0;
    for (;;) {
        const std::size_t end = FirstLineEnd(pending);
        characters += Characters(std::string_view(pending).substr(0, end));
        if (end < pending.size()) {
            // The LF of a CR LF may come with the next read.
            if (pending[end] == '\r' && end + 1 == pending.size())
                Fill();
            const bool pair = pending[end] == '\r' && end + 1 < pending.size() && pending[end + 1] == '\n';
            pending.erase(0, end + (pair ? 2 : 1));
            break;
        }
        pending.clear();
        if (!Fill()) {
            if (failed)
                return {};
            break;
        }
    }
    scanned = 0;
    cut = 0;
    LineBlock block;
    block.first = ++count;
    block.lines = 1;
    block.windows1252From = windows1252 ? 0 : 1;
    block.longLine = characters;
    return block;
}

void LineBlocks::FindWindows1252(LineBlock& block)
{
    block.windows1252From = windows1252 ? 0 : block.lines;
    // Line ends are ASCII: a block is UTF-8 when each of its lines is.
    if (windows1252 || IsUtf8(block.text))
        return;
    std::size_t index = 0;
    ForEachLine(block.text, [&](std::string_view line) {
        if (!IsUtf8(line)) {
            windows1252 = true;
            block.windows1252From = index;
            block.note = Windows1252Note();
            return false;
        }
        ++index;
        return true;
    });
}

std::string LineBlocks::Windows1252Note() const
{
    return inputName + " n'est pas en UTF-8 : lu en Windows-1252";
}

LineBlocks::Header LineBlocks::NextLine(std::string& line, std::string& note)
{
    std::size_t end = 0;
    for (;;) {
        end = scanned + FirstLineEnd(std::string_view(pending).substr(scanned));
        const bool waitsForLf = end + 1 == pending.size() && pending[end] == '\r' && !ended;
        if (end < pending.size() && !waitsForLf)
            break;
        scanned = waitsForLf ? end : pending.size();
        if (pending.size() > longestLineBytes)
            return Header::TooLong;
        if (!Fill()) {
            if (pending.empty() || failed)
                return Header::None;
            // A CR at the very end ends its line, now that no LF can follow.
            end = scanned + FirstLineEnd(std::string_view(pending).substr(scanned));
            break;
        }
    }
    if (end > longestLine && Characters(std::string_view(pending).substr(0, end)) > longestLine)
        return Header::TooLong;
    line.assign(pending, 0, end);
    std::size_t used = std::min(end + 1, pending.size());
    if (end < pending.size() && pending[end] == '\r' && used < pending.size() && pending[used] == '\n')
        ++used;
    pending.erase(0, used);
    scanned = 0;
    ++count;
    if (!IsUtf8(line)) {
        windows1252 = true;
        note = Windows1252Note();
        line = Windows1252ToUtf8(line);
    }
    return Header::Read;
}

std::optional<LineBlock> LineBlocks::NextBlock()
{
    for (;;) {
        Scan();
        if (cut > longestLine) {
            if (const auto longStart = LongLineIn(std::string_view(pending).substr(0, cut)))
                return *longStart > 0
                    ? Cut(*longStart, LineCount(std::string_view(pending).substr(0, *longStart)))
                    : SkipLongLine();
        }
        // At the end of the input, the last line without an end counts too,
        // unless a failed read cut it short.
        if (ended && !failed && cut < pending.size()) {
            if (pending.size() > longestLine
                && Characters(std::string_view(pending).substr(cut)) > longestLine)
                return cut > 0 ? Cut(cut, LineCount(std::string_view(pending).substr(0, cut)))
                               : SkipLongLine();
            cut = scanned = pending.size();
        }
        if (pending.size() - cut > longestLineBytes)
            return cut > 0 ? Cut(cut, LineCount(std::string_view(pending).substr(0, cut))) : SkipLongLine();
        const bool full = pending.size() >= blockBytes;
        if (cut > 0 && (full || ended || !InputWaiting())) {
            // A block of many short lines would make many rows: counted at
            // memory's speed first, walked line by line only when too many.
            const std::string_view text = std::string_view(pending).substr(0, cut);
            const std::size_t lines = LineCount(text);
            LineBlock block
                = lines > blockLines ? Cut(AfterLines(text, blockLines), blockLines) : Cut(cut, lines);
            block.lastWaiting = !full && !ended;
            return block;
        }
        if (ended || !Fill()) {
            if (cut == 0 && (ended || failed) && (pending.empty() || failed))
                return {};
        }
    }
}

} // namespace morvanel
