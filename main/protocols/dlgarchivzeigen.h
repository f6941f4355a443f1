#pragma once
// DLGARCHIVZEIGEN "Archiviertes Protokoll anzeigen": the archived protocols of one customer, one
// line per archive date, oldest first, the newest selected. The user enters the return date
// ("zurück am") of the selected archive, deletes an archive or previews it.
//
// The customer's protocol mark PROTOZ always follows the archives: after every change it is
// the return date of the newest archive (empty while that one has not come back), whichever
// archive was changed or deleted. A typed text that is no date is refused and the stored return
// date stays; an emptied field clears it.

#include <memory>
#include <string>
#include <vector>

#include "main/protocols/protocolrules.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace protocols {

class DLGARCHIVZEIGEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGARCHIVZEIGEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGARCHIVZEIGEN : public DLGARCHIVZEIGEN_VO {
    TARVIK_COMMANDS
public:
    // address: the customer window's address server standing on the customer; show 1 opens the
    // preview of the newest archive at once.
    DLGARCHIVZEIGEN(gui::Window* owner, const std::string& adressnr, dbf::DbServer* address,
                    int show = 0);
    ~DLGARCHIVZEIGEN() override;

    void INIT2(int show);
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTBOXCLICK(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void LISTBOXSELECT2();
    void DATUMREPLACE();
    void PSHDATUM();
    void PSHLOESCHEN();
    void PSHPREVIEW();
    void PSHOK();

    const std::vector<ArchiveEntry>& entries() const { return entries_; }

private:
    // The archive of the selected line; nullptr for none.
    const ArchiveEntry* selected() const;
    void updateMark();

    std::string adressnr_;
    dbf::DbServer* address_;
    std::unique_ptr<dbf::DbServer> archive_;
    std::vector<ArchiveEntry> entries_;
};

}  // namespace protocols
