#pragma once
// DLGGESELLRELATION ("Gesellschaftsverknüpfung"): the one-way links of one insurer (the current
// row of the agreements window's ProvSG.dbf) to the other insurers with a commission agreement.
// A link is a row of TabGRel.dbf with Gesell = this insurer and Gesell2 = the other; the
// allocation offers the contracts of every linked insurer with a voucher of this one.
//
// The dialog lists every other marked insurer with a tick for an existing link. Ticks change
// only the list until "&OK" writes the differences: a new tick appends a stamped link, a cleared
// tick deletes the first matching link; links to insurers not listed stay as they are.
// "&Abbrechen" and closing by the frame write nothing. No right is needed.

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}
namespace grid {
class ArrayServer;
class Browser;
}  // namespace grid

namespace prov {

// One listed insurer: its name as stored in ProvSG.dbf and whether the link exists.
struct InsurerLink {
    std::string insurer;
    bool linked = false;
};

// The insurers marked in the agreements table (walked in its order from the top), except
// `insurer` itself, each with whether `links` (TabGRel.dbf) holds the link from `insurer` to it
// (names compared trimmed, letter case included).
std::vector<InsurerLink> readInsurerLinks(dbf::DbServer& agreements, dbf::DbServer& links,
                                          const std::string& insurer);
// Writes the differences between the list and the link table; `insurer` is stored as given.
// Deleted links are removed from the file when nobody else has the table open. False when a
// write failed or a link was held by another user: the others are written, a new row that could
// not be filled is taken back, and a second call writes what is still missing. Errors of the
// table layer answer false here instead of ending the command; `lockRefused`, when given, is
// set when a lock held elsewhere was among them.
bool saveInsurerLinks(dbf::DbServer& links, const std::string& insurer,
                      const std::vector<InsurerLink>& list, bool* lockRefused = nullptr);

class DLGGESELLRELATION_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGGESELLRELATION_VO(gui::Window* owner);
};

class DLGGESELLRELATION : public DLGGESELLRELATION_VO {
    TARVIK_COMMANDS
public:
    // agreements: the owner's open ProvSG.dbf, standing on the insurer whose links are edited;
    // it is moved but not written or closed. dataFolder: where TabGRel.dbf lies.
    DLGGESELLRELATION(gui::Window* owner, dbf::DbServer& agreements, const std::string& dataFolder);
    ~DLGGESELLRELATION() override;

    void PSHOK();
    void PSHABBRECHEN();
    void PSHMARK();
    void PSHDEMARK();
    void EINLESEN();
    void ANZEIGEN();
    // False (after a message naming TabGRel.dbf) when not every link could be written; the
    // ticks stay for another "&OK".
    bool SPEICHERN();
    void DESTRUCT();

    // Whether TabGRel.dbf could be opened; the caller shows the dialog only then.
    bool opened() const { return links_ != nullptr; }
    grid::Browser* BBRELATION() const;
    grid::ArrayServer* rows() const { return rows_.get(); }
    const std::string& insurer() const { return insurer_; }

private:
    void markCurrent(bool linked);

    dbf::DbServer* agreements_;
    std::unique_ptr<dbf::DbServer> links_;
    std::unique_ptr<grid::ArrayServer> rows_;
    std::vector<InsurerLink> list_;
    std::string insurer_;
    std::string dataFolder_;
};

}  // namespace prov
