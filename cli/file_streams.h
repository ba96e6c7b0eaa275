// SPDX-License-Identifier: GPL-3.0-or-later
// Files and the standard streams as C++ streams whose failures keep their
// cause, and that cause in French words.
#pragma once

#include <array>
#include <cstdio>
#include <istream>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <system_error>

namespace morvanel {

// A buffer over a C file, for reading or for writing: on a failure it keeps
// the system's error code, which the stream's state alone does not say.
class FileBuffer : public std::streambuf {
public:
    // The buffer closes the file when it owns it.
    FileBuffer(std::FILE* file, bool owned);
    FileBuffer(const FileBuffer&) = delete;
    FileBuffer& operator=(const FileBuffer&) = delete;
    ~FileBuffer() override;

    // The cause of the first failure; empty while there was none.
    std::error_code Error() const { return error; }

    // Writes what is buffered and closes the file: false, with its error kept,
    // when either fails.
    bool Close();

    // Whether the buffer or the file has bytes to read at once, or the file
    // its end: a pipe or a terminal may have neither yet.
    bool InputWaiting() const;

    // Whether the file is a terminal.
    bool IsTerminal() const;

    // The size of the file when it is a regular one, else 0.
    std::size_t RegularFileSize() const;

protected:
    int_type overflow(int_type c) override;
    int sync() override;
    int_type underflow() override;

private:
    bool Flush();
    void Fail();

    std::FILE* file;
    bool owned;
    std::error_code error;
    std::array<char, 1 << 16> buffer;
};

// How the results are written: in UTF-8, or in Windows-1252 for the
// spreadsheets that read nothing else.
enum class OutputEncoding { Utf8, Windows1252 };

// A buffer that writes what it is given to another, in the encoding chosen,
// after a UTF-8 byte-order mark when asked; it fails as soon as the other
// does, whose buffer keeps the cause.
class EncodedBuffer : public std::streambuf {
public:
    EncodedBuffer(std::streambuf& target, OutputEncoding encoding, bool byteOrderMark);
    EncodedBuffer(const EncodedBuffer&) = delete;
    EncodedBuffer& operator=(const EncodedBuffer&) = delete;
    ~EncodedBuffer() override;

    const std::streambuf& Target() const { return target; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool Pass(bool whole);

    std::streambuf& target;
    OutputEncoding encoding;
    bool markDue;
    bool failed = false;
    std::array<char, 1 << 16> buffer;
};

// A named file opened for reading, or why it cannot be read.
struct InputFile {
    std::unique_ptr<FileBuffer> buffer; // null when the file cannot be opened
    std::error_code error;
};
InputFile OpenInputFile(const std::string& path);

// A named file created, or emptied, for writing, or why it cannot be.
using OutputFile = InputFile;
OutputFile OpenOutputFile(const std::string& path);

// The cause of a stream's failure: its buffer's error when it is a FileBuffer
// that kept one, or an EncodedBuffer over one, else a generic input-output error.
std::error_code StreamError(const std::ios& stream);

// Whether reading failed, rather than reached the end: a buffer reports both
// as the end to its stream.
bool ReadFailed(const std::istream& in);

// A cause in French, for the end of a message: « plus de place sur le disque ».
std::string FailureReason(std::error_code error);

// Says on err why the input named could not be read, after how many lines
// when some were, and gives the exit status of an unusable input.
int TellInputLost(std::ostream& err, std::string_view inputName, std::error_code error, long lines = 0);

// Says on err why out could not take what was written, and gives the exit
// status of a lost output.
int TellOutputLost(const std::ostream& out, std::ostream& err);

} // namespace morvanel
