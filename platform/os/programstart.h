#pragma once
// A program file read once, so that what it is (the digest of its content) and what is started
// are the same bytes.
//
// The program is read whole from the descriptor it was opened at (platform/folder/programfile.h)
// and its digest (SHA-256) taken of exactly those bytes. A script ("#!" at its start), which its
// interpreter reads only after the start, is kept as read in a sealed file in memory, and that is
// what the interpreter gets; any other program is started from the descriptor itself, which the
// system then keeps from being written while it runs. Nothing is started by its path.

#include <optional>
#include <string>
#include <vector>

#include "platform/folder/programfile.h"

namespace os {

struct ProgramToStart {
    OpenedProgram opened;
    // "sha256:" and the 64 hexadecimal digits of the bytes read.
    std::string digest;
    // A script: the bytes read, sealed against any change; else not valid.
    FileHandle script;
    // A script: the program its first line names to run it, as written there ("" when none).
    std::string interpreter;

    const std::string& path() const { return opened.path; }
    // What the system is handed to start: the sealed script, else the program's own descriptor.
    int startedFd() const { return script.valid() ? script.get() : opened.file.get(); }
};

// The opened program read whole; nothing when it cannot be read (why says why in German).
std::optional<ProgramToStart> readProgram(OpenedProgram opened, std::string* why = nullptr);

// The digest of bytes as readProgram writes it.
std::string programDigest(std::string_view bytes);

// Starts the program read, detached, with the arguments one by one and its own folder as working
// folder, through the desktop in use (desktop.h). False when it could not be started.
bool startProgramFile(const ProgramToStart& program, const std::vector<std::string>& arguments);

}  // namespace os
