// Reads the firm's name from the letterhead line of the firm settings.
#include "framework/firmname.h"

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fw {

std::string firmName(const TableFolders& folders) {
    const std::string path = folders.inAddress("Steuer.dbf");
    if (!os::fileExists(os::resolvePath(path))) return {};
    dbf::DbServer steuer;
    if (!steuer.open(path, true, true)) return {};
    steuer.goTop();
    std::string line = steuer.eof() ? std::string() : rt::trim(steuer.fieldText("ZEILE1"));
    steuer.close();
    return line;
}

}  // namespace fw
