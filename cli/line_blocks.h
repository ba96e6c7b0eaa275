// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a file of loans, read in blocks: ended by LF, CR LF or CR, in
// UTF-8, or from the first line that is not, in Windows-1252; each byte read
// looked at once for the line ends, and a line too long to be a loan's
// skipped to its end, with its length.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

// The longest line read, in characters: what goes beyond is refused.
inline constexpr std::size_t longestLine = std::size_t{1} << 20;

// Whole lines of the file, each with its end.
struct LineBlock {
    long first = 0; // the number of its first line, from 1
    std::string text;
    std::size_t lines = 0;
    std::size_t windows1252From = 0; // the first of its lines read as Windows-1252; lines for none
    std::string note;                // said before that line when the block is the first so read
    std::size_t longLine = 0;        // the characters of its one line when beyond longestLine; its text empty
    bool lastWaiting = false;        // no more input was waiting: its rows are due at once
};

// How many times byte comes in text, counted eight bytes at a time.
std::size_t CountByte(std::string_view text, char byte);

// The block's lines, without their ends, in UTF-8: views of its text, or of
// converted for the lines read as Windows-1252.
std::vector<std::string_view> BlockLines(const LineBlock& block, std::string& converted);

// The length of a line beyond longestLine, in French: « 104 857 600
// caractères, au-delà de 1 048 576 ».
std::string LongLineText(std::size_t characters);

// A first line read no further than beyond longestLine: « plus de 1 048 576
// caractères sans fin de ligne ».
std::string LongHeaderText();

class LineBlocks {
public:
    // inputName names the input in the note of Windows-1252: « l'entrée ».
    LineBlocks(std::istream& in, std::string inputName);

    enum class Header { Read, None, TooLong };

    // One line, the header, read no further than beyond longestLine; note
    // says, when it is not UTF-8, how the file is read.
    Header NextLine(std::string& line, std::string& note);

    // The next lines, about a block's worth of bytes of them, fewer when the
    // input has no more waiting; a line beyond longestLine alone in its
    // block; none at the end.
    std::optional<LineBlock> NextBlock();

    // The lines given so far.
    long Count() const { return count; }

    // The bytes read so far.
    std::size_t BytesRead() const { return bytesRead; }

private:
    bool Fill();
    void Scan();
    bool InputWaiting() const;
    LineBlock Cut(std::size_t end, std::size_t lines);
    std::optional<LineBlock> SkipLongLine();
    void FindWindows1252(LineBlock& block);
    std::string Windows1252Note() const;

    std::istream& in;
    std::string inputName;
    std::string pending;     // read, not yet given
    std::size_t scanned = 0; // the bytes of pending looked at for line ends
    std::size_t cut = 0;     // after the last line end among them
    bool ended = false;      // the input has no more
    bool failed = false;     // reading it failed
    bool windows1252 = false;
    long count = 0;
    std::size_t bytesRead = 0;
};

} // namespace morvanel
