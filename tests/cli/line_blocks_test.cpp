// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the lines of a file read in blocks: every line end, however the
// input comes in, and the switch to Windows-1252.
#include "cli/line_blocks.h"

#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace morvanel {
namespace {

using test::PrintTo;

// An input that gives its text a few bytes at a time, as a pipe may.
class Dribble : public std::streambuf {
public:
    Dribble(std::string text, std::size_t piece) : text(std::move(text)), piece(piece) { }

protected:
    int_type underflow() override
    {
        if (at == text.size())
            return traits_type::eof();
        const std::size_t size = std::min(piece, text.size() - at);
        setg(text.data() + at, text.data() + at, text.data() + at + size);
        at += size;
        return traits_type::to_int_type(*gptr());
    }

private:
    std::string text;
    std::size_t piece;
    std::size_t at = 0;
};

struct ReadAll {
    std::string header;
    std::vector<std::string> lines; // after the header
    std::vector<long> firsts;       // the first line's number of each block
    std::string notes;
};

ReadAll Read(std::istream& in)
{
    ReadAll read;
    LineBlocks blocks(in, "l'entrée");
    std::string note;
    EXPECT_EQ(blocks.NextLine(read.header, note), LineBlocks::Header::Read);
    read.notes += note;
    while (const auto block = blocks.NextBlock()) {
        read.firsts.push_back(block->first);
        std::string converted;
        const auto lines = BlockLines(*block, converted);
        EXPECT_EQ(lines.size(), block->lines);
        read.lines.insert(read.lines.end(), lines.begin(), lines.end());
        read.notes += block->note;
    }
    EXPECT_EQ(blocks.Count(), static_cast<long>(read.lines.size()) + 1);
    return read;
}

struct BlockCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class Blocks : public testing::TestWithParam<BlockCase> { };

TEST_P(Blocks, GiveEveryLineWhateverThePiecesOfTheInput)
{
    for (const std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{1} << 20}) {
        Dribble buffer(GetParam().text, piece);
        std::istream in(&buffer);
        const ReadAll read = Read(in);
        EXPECT_EQ(read.header, "h") << piece;
        EXPECT_EQ(read.lines, GetParam().lines) << piece;
    }
}

const std::string longLine(200'000, 'x');

INSTANTIATE_TEST_SUITE_P(Texts, Blocks,
    testing::Values(BlockCase{"LineFeeds", "h\na\nb\n", {"a", "b"}},
        BlockCase{"CarriageReturnLineFeeds", "h\r\na\r\nb\r\n", {"a", "b"}},
        BlockCase{"CarriageReturns", "h\ra\rb\r", {"a", "b"}},
        BlockCase{"Mixed", "h\ra\r\nb\nc", {"a", "b", "c"}},
        BlockCase{"EmptyLines", "h\n\n\r\n\r\rz", {"", "", "", "", "z"}},
        BlockCase{"LastLineWithoutEnd", "h\na", {"a"}},
        BlockCase{"LineLongerThanABlock", "h\n" + longLine + "\r\nb\n", {longLine, "b"}},
        BlockCase{"HeaderAlone", "h\r\n", {}},
        // A batch fuzz find: the CR that ends the input ended no header.
        BlockCase{"HeaderAloneEndedByACarriageReturn", "h\r", {}}),
    [](const auto& info) { return info.param.name; });

// From the first line that is not UTF-8 on, lines read as Windows-1252, said
// once, in whichever block it comes.
TEST(LineBlocks, ReadWindows1252FromTheFirstLineThatIsNotUtf8)
{
    std::string text = "h\n";
    std::vector<std::string> expected;
    for (int i = 0; i < 30'000; ++i) {
        text += i < 20'000 ? "mois\n"
            : i == 20'000  ? "ann\xe9"
                             "e\n"
                           : "\x80 ann\xe9"
                             "es\n";
        expected.push_back(i < 20'000 ? "mois" : i == 20'000 ? "année" : "€ années");
    }
    std::istringstream in(text);
    const ReadAll read = Read(in);
    EXPECT_EQ(read.lines, expected);
    EXPECT_EQ(read.notes, "l'entrée n'est pas en UTF-8 : lu en Windows-1252");
    EXPECT_GT(read.firsts.size(), 1U) << "the lines come in several blocks";
    EXPECT_EQ(read.firsts.front(), 2);
}

} // namespace
} // namespace morvanel

namespace morvanel {
namespace {

// Eight bytes at a time, as one at a time would count, whatever the bytes
// around and the length.
TEST(CountByte, CountsAsOneByteAtATime)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += static_cast<char>((i * 37 + i / 7) % 256);
    for (const char byte : {'\0', '\n', ';', '\x7f', '\x80', '\xff'}) {
        for (std::size_t length = 0; length <= text.size(); length += 13) {
            const std::string_view part = std::string_view(text).substr(0, length);
            EXPECT_EQ(CountByte(part, byte), static_cast<std::size_t>(std::ranges::count(part, byte)))
                << int(byte) << " " << length;
        }
    }
    EXPECT_EQ(CountByte(std::string(1000, '\xff'), '\xff'), 1000U);
    EXPECT_EQ(CountByte(std::string(1000, '\xfe'), '\xff'), 0U);
}

} // namespace
} // namespace morvanel
