// Which of this program's own windows holds a table, and the words for a table it holds.
#include "commission/masterdata/ownwindowtables.h"

#include "commission/masterdata/dtaprovschema.h"
#include "commission/masterdata/mastertables.h"
#include "framework/dtaabstract.h"
#include "framework/shellhooks.h"
#include "platform/gui/shellwindow.h"
#include "platform/runtime/strings.h"

namespace prov {

// Explains why a table was refused by looking for the cause in this program before turning to
// other users. tableRefusalFor asks ownWindowHolding first and goes on to masterTableRefusal only
// when that returns an empty title. The lookup runs from the asking window to its shell and
// through the shell's registered children, where a scheme window counts only while its
// schemeTable() is not null.
std::string ownWindowHolding(const gui::Window& asking, std::string_view fileName) {
    // Letter case does not matter, but the name must come without a folder, since the whole text
    // is compared.
    if (rt::upper(fileName) != "TABSCHEM.DBF") return {};
    const fw::ShellHooks* hooks = fw::shellHooks(fw::GETSHELL(asking));
    if (hooks == nullptr) return {};
    for (gui::Window* child : hooks->registeredChildren()) {
        const auto* scheme = dynamic_cast<const DTAPROVSCHEMA*>(child);
        if (scheme != nullptr && scheme->schemeTable() != nullptr)
            return "Stammdaten [Provisionsschema]";
    }
    return {};
}

std::string tableRefusalFor(const gui::Window& asking, std::string_view fileName,
                            const std::string& dataFolder) {
    const std::string window = ownWindowHolding(asking, fileName);
    if (window.empty()) {
        return dataFolder.empty() ? masterTableRefusal(fileName)
                                  : masterTableRefusal(fileName, dataFolder);
    }
    return "Die Datei " + std::string(fileName) + " ist an diesem Arbeitsplatz im Fenster „" +
           window +
           "“ geöffnet, das sie für sich allein hält.\r\n"
           "Bitte schließen Sie zuerst dieses Fenster und versuchen Sie es dann noch einmal.";
}

}  // namespace prov
