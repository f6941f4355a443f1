#pragma once
// The text templates the program ships (the body of a letter, which the letter frame Brief1.rtf
// puts below the address and salutation), so that "mit Textvorlage" offers templates on a new
// installation. Each belongs to one template type ("K" customer, "B" broker) and is written
// into its folder below the texts folder (Texte/Kunden, Texte/Vermitt) and registered in
// TextVor.dbf the first time a letter choice of its type opens.
//
// The file is the mark: a template whose file is in the texts folder was offered before and is
// the firm's now, so a template the user deleted from the register, retitled or changed is
// never offered or overwritten again. The file is created exclusively, so of two workstations
// that open the choice at the same moment one writes and registers it.

#include <span>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"

namespace dbf {
class DbServer;
}

namespace documents {

struct ShippedTemplate {
    std::string_view type;      // VORTYP
    std::string_view fileName;  // the program's own file and the name in the texts folder
    std::string_view title;     // TXTVLTITEL
};
std::span<const ShippedTemplate> shippedTemplates();

// Writes the shipped templates of the type that the texts folder lacks and registers each in
// the open template register (numbered as every template, dated today). The number of
// templates registered.
int offerShippedTemplates(dbf::DbServer& templates, std::string_view type,
                          const fw::TableFolders& folders);

}  // namespace documents
