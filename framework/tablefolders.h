#pragma once
// TableFolders: the folders the program's tables live in, as the main program settled them at
// start. The framework's dialogs that open tables of their own (the column chooser, the
// lookup-table dialog) take them from their caller instead of asking the main program.

#include <string>
#include <string_view>

namespace fw {

struct TableFolders {
    // The working folder at start; empty: the current folder.
    std::string program;
    // The folder of Adressen.dbf; empty: the program folder.
    std::string address;
    // The mail-template folder; empty: "Mailvorlagen" inside the program folder.
    std::string mail;

    std::string programFolder() const;
    std::string addressFolder() const;
    std::string mailFolder() const;
    // A file in the program folder, the address folder or the mail-template folder.
    std::string inProgram(std::string_view fileName) const;
    std::string inAddress(std::string_view fileName) const;
    std::string inMail(std::string_view fileName) const;
};

}  // namespace fw
