// The German words for records hidden beyond a table's count, and looking for them.
#include "platform/dbf/hiddenrecords.h"

#include "platform/dbf/dbffile.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/lockprotocol.h"
#include "platform/dbf/tabletext.h"

namespace dbf {

std::string hiddenRecordsText(std::string_view tablePath, std::uint32_t count) {
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string name(slash == std::string_view::npos ? tablePath
                                                           : tablePath.substr(slash + 1));
    const bool one = count == 1;
    const std::string records =
        one ? "1 vollständigen Datensatz" : std::to_string(count) + " vollständige Datensätze";
    return "Die Datei „" + name + "“ enthält " + records +
           " hinter den Datensätzen, die ihr Dateikopf zählt (etwa nach einem abgebrochenen "
           "Speichern eines anderen Programms). Das Programm zeigt " +
           (one ? "ihn" : "sie") + " nicht und hängt keine neuen Datensätze an, damit " +
           (one ? "er nicht überschrieben wird" : "sie nicht überschrieben werden") +
           ".\r\n\r\nDie Reorganisation kann " + (one ? "ihn" : "sie") +
           " in die Tabelle aufnehmen.";
}

bool isClerkNotice(const rt::ErrorObject& e) {
    return e.subSystem == "DBFNTX" &&
           (e.subCode == kSubCodeUnstorableChar || e.subCode == kSubCodeHiddenRecords ||
            e.subCode == kSubCodeOtherProgramVersion);
}

std::uint32_t hiddenRecordsOf(const std::string& path, FileSystem* fs) {
    FileSystem& files = fs != nullptr                        ? *fs
                        : dbSettings().fileSystem != nullptr ? *dbSettings().fileSystem
                                                             : realFileSystem();
    try {
        TableOptions options;
        options.access = Access::ReadOnly;
        return DbfFile::open(files, path, options)->hiddenRecords();
    } catch (const std::exception&) {
        return 0;  // a table that cannot be read hides nothing the program could take in
    }
}

}  // namespace dbf
