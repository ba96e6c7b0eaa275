// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the file buffers that keep the cause of their failures.
#include "cli/file_streams.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace morvanel {
namespace {

TEST(FailureReason, SaysTheCauseInFrench)
{
    const struct {
        std::errc cause;
        const char* reason;
    } cases[] = {
        {std::errc::no_space_on_device, "plus de place sur le disque"},
        {std::errc::broken_pipe, "la sortie est fermée : le programme qui la lisait s'est arrêté"},
        {std::errc::bad_file_descriptor, "le flux standard est fermé"},
        {std::errc::no_such_file_or_directory, "le fichier n'existe pas"},
        {std::errc::is_a_directory, "c'est un dossier, pas un fichier"},
        {std::errc::permission_denied, "permission refusée"},
        {std::errc::io_error, "erreur d'entrée-sortie"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureReason(std::make_error_code(c.cause)), c.reason);
    EXPECT_EQ(FailureReason(std::error_code(EDOM, std::generic_category())),
        "erreur du système n° " + std::to_string(EDOM));
}

TEST(FileBuffer, KeepsTheCauseOfAFailedWrite)
{
    FileBuffer buffer(std::fopen("/dev/full", "wb"), true);
    std::ostream out(&buffer);
    out << "50000;480;120\n";
    EXPECT_TRUE(out) << "the line is still in the buffer";
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(StreamError(out), std::errc::no_space_on_device);
    EXPECT_FALSE(buffer.Close());
}

TEST(FileBuffer, ReadsAFileToItsEnd)
{
    const std::filesystem::path path = std::filesystem::path(testing::TempDir()) / "morvanel-lecture.csv";
    const std::string text(200'000, 'x');
    std::ofstream(path, std::ios::binary) << text;
    InputFile file = OpenInputFile(path.string());
    std::filesystem::remove(path);
    ASSERT_TRUE(file.buffer);
    std::istream in(file.buffer.get());
    std::ostringstream read;
    read << in.rdbuf();
    EXPECT_EQ(read.str(), text);
    EXPECT_FALSE(ReadFailed(in));
}

TEST(FileBuffer, TellsAFolderFromAnEmptyFile)
{
    const std::filesystem::path folder = testing::TempDir();
    InputFile directory = OpenInputFile(folder.string());
    ASSERT_TRUE(directory.buffer) << "the C library opens a folder, and fails at the first read";
    std::istream in(directory.buffer.get());
    EXPECT_EQ(in.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(ReadFailed(in));
    EXPECT_EQ(StreamError(in), std::errc::is_a_directory);

    const InputFile missing = OpenInputFile((folder / "morvanel-absent.csv").string());
    EXPECT_FALSE(missing.buffer);
    EXPECT_EQ(missing.error, std::errc::no_such_file_or_directory);
}

// Windows-1252 as spreadsheets read it: « Élise » and « € » are one byte
// each, a character cut by the end of the buffer whole, a narrow no-break
// space the code page's no-break space, a character it lacks « ? ».
TEST(EncodedBuffer, WritesWindows1252)
{
    std::ostringstream target;
    {
        EncodedBuffer buffer(*target.rdbuf(), OutputEncoding::Windows1252, false);
        std::ostream out(&buffer);
        out << std::string((1 << 16) - 1, 'x') << "é;Élise;77\u202f149,60 €;≥;Œ\n";
        EXPECT_TRUE(out.flush());
    }
    EXPECT_EQ(target.str(),
        std::string((1 << 16) - 1, 'x')
            + "\xe9;\xc9lise;77\xa0"
              "149,60 \x80;?;\x8c\n");
}

TEST(EncodedBuffer, WritesAByteOrderMarkFirst)
{
    std::ostringstream target;
    EncodedBuffer buffer(*target.rdbuf(), OutputEncoding::Utf8, true);
    std::ostream out(&buffer);
    out << "année\n";
    EXPECT_TRUE(out.flush());
    EXPECT_EQ(target.str(),
        "\xef\xbb\xbf"
        "année\n");
}

TEST(EncodedBuffer, KeepsTheCauseOfItsTargetsFailure)
{
    FileBuffer file(std::fopen("/dev/full", "wb"), true);
    EncodedBuffer buffer(file, OutputEncoding::Windows1252, false);
    std::ostream out(&buffer);
    out << "50000;480;120\n";
    EXPECT_FALSE(out.flush());
    EXPECT_EQ(StreamError(out), std::errc::no_space_on_device);
}

} // namespace
} // namespace morvanel
