// A program file read once: its digest, and a script sealed in memory as read.
#include "platform/os/programstart.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QByteArray>
#include <QByteArrayView>
#include <QCryptographicHash>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/os/desktop.h"

namespace os {

namespace {

// How much is read at once.
constexpr std::size_t kProgramPiece = 256 * 1024;

// A file in memory whose executing the system allows also where memory files are made
// unexecutable by default (the flag of newer systems; older ones know none and refuse it).
constexpr unsigned kMemoryFileExec = 0x0010U;

FileHandle memoryFile() {
    const int fd =
        ::memfd_create("tarvik-programm", MFD_CLOEXEC | MFD_ALLOW_SEALING | kMemoryFileExec);
    if (fd >= 0 || errno != EINVAL) return FileHandle(fd);
    return FileHandle(::memfd_create("tarvik-programm", MFD_CLOEXEC | MFD_ALLOW_SEALING));
}

bool writeWhole(int fd, const char* data, std::size_t n) {
    while (n > 0) {
        const ssize_t w = ::write(fd, data, n);
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) return false;
        data += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

std::string hexDigest(const QCryptographicHash& hash) {
    return "sha256:" + hash.result().toHex().toStdString();
}

// The program a script's first line ("#!…") names, up to the first blank or line end.
std::string interpreterOf(std::string_view start) {
    start.remove_prefix(2);
    const std::size_t from = start.find_first_not_of(" \t");
    if (from == std::string_view::npos) return {};
    const std::size_t to = start.find_first_of(" \t\r\n", from);
    return std::string(start.substr(from, to == std::string_view::npos ? to : to - from));
}

std::string unreadable(const std::string& path, int error) {
    return "Das Programm „" + path + "“ kann nicht gelesen werden (" + std::strerror(error) + ").";
}

}  // namespace

std::string programDigest(std::string_view bytes) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    return hexDigest(hash);
}

std::optional<ProgramToStart> readProgram(OpenedProgram opened, std::string* why) {
    ProgramToStart program;
    program.opened = std::move(opened);
    const int fd = program.opened.file.get();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::string piece(kProgramPiece, '\0');
    off_t at = 0;
    for (;;) {
        const ssize_t n = ::pread(fd, piece.data(), piece.size(), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            if (why != nullptr) *why = unreadable(program.path(), errno);
            return std::nullopt;
        }
        if (n == 0) break;
        if (at == 0 && n >= 2 && piece[0] == '#' && piece[1] == '!') {
            program.interpreter = interpreterOf(std::string_view(piece.data(), std::size_t(n)));
            program.script = memoryFile();
            if (!program.script.valid()) {
                if (why != nullptr) *why = unreadable(program.path(), errno);
                return std::nullopt;
            }
        }
        hash.addData(QByteArrayView(piece.data(), n));
        if (program.script.valid() &&
            !writeWhole(program.script.get(), piece.data(), static_cast<std::size_t>(n))) {
            if (why != nullptr) *why = unreadable(program.path(), errno);
            return std::nullopt;
        }
        at += n;
    }
    // The interpreter reads the script only after the start: from the bytes read here, which
    // nobody can change any more.
    if (program.script.valid() &&
        ::fcntl(program.script.get(), F_ADD_SEALS,
                F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0) {
        if (why != nullptr) *why = unreadable(program.path(), errno);
        return std::nullopt;
    }
    program.digest = hexDigest(hash);
    return program;
}

bool startProgramFile(const ProgramToStart& program, const std::vector<std::string>& arguments) {
    return desktop().startProgramFile(program, arguments);
}

}  // namespace os
