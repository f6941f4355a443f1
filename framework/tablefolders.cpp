// The program, address and mail folders the framework's own dialogs open their tables in.
#include "framework/tablefolders.h"

#include "framework/officefolders.h"

#include "platform/os/paths.h"

namespace fw {

std::string TableFolders::programFolder() const {
    // With an empty program field the current folder is asked for on each call and not stored
    // here.
    return program.empty() ? os::currentFolder() : os::nativePath(program);
}

std::string TableFolders::addressFolder() const {
    // The fallback chains: with address and program both empty, the result is the current folder.
    return address.empty() ? programFolder() : os::nativePath(address);
}

std::string TableFolders::mailFolder() const {
    // Only the fallback hangs below the program folder; a mail folder that is set is not joined to
    // it.
    return mail.empty() ? officePartPath(programFolder(), OfficePart::Mail) : os::nativePath(mail);
}

std::string TableFolders::inProgram(std::string_view fileName) const {
    return os::joinPath(programFolder(), fileName);
}

std::string TableFolders::inAddress(std::string_view fileName) const {
    return os::joinPath(addressFolder(), fileName);
}

std::string TableFolders::inMail(std::string_view fileName) const {
    return os::joinPath(mailFolder(), fileName);
}

}  // namespace fw
