// SPDX-License-Identifier: GPL-3.0-or-later
// The lines of a file of loans, read in blocks of whole lines: ended by LF,
// CR LF or CR, in UTF-8, or from the first line that is not, in Windows-1252.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace morvanel {

// Whole lines of the file, each with its end.
struct LineBlock {
    long first = 0; // the number of its first line, from 1
    std::string text;
    std::size_t lines = 0;
    std::size_t windows1252From = 0; // the first of its lines read as Windows-1252; lines for none
    std::string note;                // said before that line when the block is the first so read
};

// The block's lines, without their ends, in UTF-8: views of its text, or of
// converted for the lines read as Windows-1252.
std::vector<std::string_view> BlockLines(const LineBlock& block, std::string& converted);

class LineBlocks {
public:
    // inputName names the input in the note of Windows-1252: « l'entrée ».
    LineBlocks(std::istream& in, std::string inputName);

    // One line, the header; note says, when it is not UTF-8, how the file is read.
    bool NextLine(std::string& line, std::string& note);

    // The next lines, about a block's worth of bytes of them; none at the end.
    std::optional<LineBlock> NextBlock();

    // The lines given so far.
    long Count() const { return count; }

private:
    bool Fill();
    std::size_t CutAfterLastLine() const;
    void FindWindows1252(LineBlock& block);
    std::string Windows1252Note() const;

    std::istream& in;
    std::string inputName;
    std::string pending; // read, not yet given
    bool ended = false;  // the input has no more
    bool failed = false; // reading it failed
    bool windows1252 = false;
    long count = 0;
};

} // namespace morvanel
