// SPDX-License-Identifier: GPL-3.0-or-later
// Buffers over C files that keep the cause of their failures, and the French
// words for the causes.
#include "cli/file_streams.h"

#include "cli/diagnostics.h"
#include "cli/windows_1252.h"

#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <utility>

namespace morvanel {

namespace {

// The causes that a user can act on; any other is named by its number.
constexpr std::array<std::pair<std::errc, std::string_view>, 11> reasons{{
    {std::errc::no_space_on_device, "plus de place sur le disque"},
    {std::errc::broken_pipe, "la sortie est fermée : le programme qui la lisait s'est arrêté"},
    {std::errc::bad_file_descriptor, "le flux standard est fermé"},
    {std::errc::no_such_file_or_directory, "le fichier n'existe pas"},
    {std::errc::is_a_directory, "c'est un dossier, pas un fichier"},
    {std::errc::permission_denied, "permission refusée"},
    {std::errc::operation_not_permitted, "opération non permise"},
    {std::errc::io_error, "erreur d'entrée-sortie"},
    {std::errc::file_too_large, "le fichier est trop grand"},
    {std::errc::read_only_file_system, "le système de fichiers est en lecture seule"},
    {std::errc::too_many_files_open, "trop de fichiers ouverts"},
}};

// The error that the last failed call of the C library left, or a generic one.
std::error_code LastError()
{
    const int code = errno;
    return std::error_code(code != 0 ? code : EIO, std::generic_category());
}

constexpr std::string_view utf8ByteOrderMark = "\xef\xbb\xbf";

// The bytes at the end of a UTF-8 text that begin a character without its end.
std::size_t CutCharacter(std::string_view text)
{
    const auto byte
        = [&](std::size_t back) { return static_cast<unsigned char>(text[text.size() - 1 - back]); };
    std::size_t back = 0;
    while (back < text.size() && back < 3 && (byte(back) & 0xc0) == 0x80)
        ++back;
    if (back == text.size())
        return 0;
    const unsigned char lead = byte(back);
    const std::size_t length = lead >= 0xf0 ? 4 : lead >= 0xe0 ? 3 : lead >= 0xc0 ? 2 : 1;
    return length > back + 1 ? back + 1 : 0;
}

} // namespace

FileBuffer::FileBuffer(std::FILE* file, bool owned) : file(file), owned(owned)
{
    // This buffer is the only one: the file writes and reads straight through.
    std::setvbuf(file, nullptr, _IONBF, 0);
    setp(buffer.data(), buffer.data() + buffer.size());
}

FileBuffer::~FileBuffer()
{
    if (owned)
        Close();
    else
        Flush();
}

bool FileBuffer::Close()
{
    const bool flushed = Flush();
    if (!file)
        return flushed && !error;
    errno = 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (!closed && !error)
        error = LastError();
    return flushed && closed && !error;
}

FileBuffer::int_type FileBuffer::overflow(int_type c)
{
    if (!Flush())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int FileBuffer::sync()
{
    return Flush() ? 0 : -1;
}

FileBuffer::int_type FileBuffer::underflow()
{
    if (error || !file)
        return traits_type::eof();
    // One read of the system: a pipe gives what it has, without waiting to
    // fill the buffer.
    ssize_t read = 0;
    do {
        errno = 0;
        read = ::read(fileno(file), buffer.data(), buffer.size());
    } while (read < 0 && errno == EINTR);
    if (read <= 0) {
        if (read < 0)
            Fail();
        return traits_type::eof();
    }
    setg(buffer.data(), buffer.data(), buffer.data() + read);
    return traits_type::to_int_type(buffer.front());
}

bool FileBuffer::Flush()
{
    const auto size = static_cast<std::size_t>(pptr() - pbase());
    if (size == 0)
        return !error;
    if (error || !file)
        return false;
    errno = 0;
    const std::size_t written = std::fwrite(pbase(), 1, size, file);
    if (written != size) {
        Fail();
        return false;
    }
    setp(buffer.data(), buffer.data() + buffer.size());
    return true;
}

bool FileBuffer::InputWaiting() const
{
    if (!file || error || gptr() < egptr())
        return true;
    pollfd ready{fileno(file), POLLIN, 0};
    return ::poll(&ready, 1, 0) != 0;
}

bool FileBuffer::IsTerminal() const
{
    return file && ::isatty(fileno(file)) == 1;
}

std::size_t FileBuffer::RegularFileSize() const
{
    struct stat status { };
    if (!file || ::fstat(fileno(file), &status) != 0 || !S_ISREG(status.st_mode))
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

void FileBuffer::Fail()
{
    error = LastError();
}

namespace {

InputFile OpenFile(const std::string& path, const char* mode)
{
    errno = 0;
    std::FILE* file = std::fopen(path.c_str(), mode);
    if (!file)
        return {nullptr, LastError()};
    return {std::make_unique<FileBuffer>(file, true), {}};
}

} // namespace

InputFile OpenInputFile(const std::string& path)
{
    return OpenFile(path, "rb");
}

OutputFile OpenOutputFile(const std::string& path)
{
    return OpenFile(path, "wb");
}

EncodedBuffer::EncodedBuffer(std::streambuf& target, OutputEncoding encoding, bool byteOrderMark)
    : target(target), encoding(encoding), markDue(byteOrderMark)
{
    setp(buffer.data(), buffer.data() + buffer.size());
}

EncodedBuffer::~EncodedBuffer()
{
    Pass(true);
}

EncodedBuffer::int_type EncodedBuffer::overflow(int_type c)
{
    if (!Pass(false))
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int EncodedBuffer::sync()
{
    return Pass(true) && target.pubsync() == 0 ? 0 : -1;
}

// Writes what is buffered to the target; but for whole, a character cut at
// the end of the buffer waits for the rest of its bytes.
bool EncodedBuffer::Pass(bool whole)
{
    std::string_view text(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    std::size_t kept = 0;
    if (!whole && encoding == OutputEncoding::Windows1252)
        kept = CutCharacter(text);
    text.remove_suffix(kept);
    const auto write = [this](std::string_view bytes) {
        failed = failed
            || target.sputn(bytes.data(), static_cast<std::streamsize>(bytes.size()))
                != static_cast<std::streamsize>(bytes.size());
    };
    if (markDue) {
        write(utf8ByteOrderMark);
        markDue = false;
    }
    // UTF-8 goes through as it is.
    write(encoding == OutputEncoding::Windows1252 ? std::string_view(Utf8ToWindows1252(text)) : text);
    std::copy(pptr() - kept, pptr(), buffer.begin());
    setp(buffer.data(), buffer.data() + buffer.size());
    pbump(static_cast<int>(kept));
    return !failed;
}

std::error_code StreamError(const std::ios& stream)
{
    const std::streambuf* buffer = stream.rdbuf();
    if (const auto* encoded = dynamic_cast<const EncodedBuffer*>(buffer))
        buffer = &encoded->Target();
    const auto* file = dynamic_cast<const FileBuffer*>(buffer);
    if (file && file->Error())
        return file->Error();
    return std::make_error_code(std::errc::io_error);
}

bool ReadFailed(const std::istream& in)
{
    const auto* file = dynamic_cast<const FileBuffer*>(in.rdbuf());
    return in.bad() || (file && file->Error());
}

std::string FailureReason(std::error_code error)
{
    const auto known = std::ranges::find_if(reasons, [error](const auto& r) { return error == r.first; });
    if (known != reasons.end())
        return std::string(known->second);
    return "erreur du système n° " + std::to_string(error.value());
}

int TellInputLost(std::ostream& err, std::string_view inputName, std::error_code error, long lines)
{
    const std::string after = lines > 0 ? " après " + std::to_string(lines) + " lignes" : "";
    Tell(err, "impossible de lire " + std::string(inputName) + after + " : " + FailureReason(error));
    return exitUnusable;
}

int TellOutputLost(const std::ostream& out, std::ostream& err)
{
    Tell(err, "impossible d'écrire les résultats : " + FailureReason(StreamError(out)));
    return exitOutputLost;
}

} // namespace morvanel
