#pragma once
// TABNOTIZ: the page " Historie " — free-text notes about the record of its window in the memo
// field MEMO, with a button that puts a date and time stamp on top. It works on whichever
// table its owner window offers as DB: the customer window's Adressen.dbf, the broker window's
// Vermitt.dbf; both have ANREDE, VNAME, NNAME and MEMO.

#include "framework/tabtab.h"
#include "platform/gui/form.h"

namespace customers {

// Form "tabNotiz_vo", 492 x 254 dialog units: caption TXTMEMO, the notes MEMO (a multi-line
// edit in which Return starts a new line) and the stamp button PSHDATUM.
class TABNOTIZ_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABNOTIZ_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABNOTIZ : public TABNOTIZ_VO {
    TARVIK_COMMANDS
public:
    TABNOTIZ(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);

    using fw::TABTAB::LINKSERVER;
    // Uses the owner's DB and sends it "record changed", so the caption follows.
    void LINKSERVER() override;
    // The base's handling; on a record change (3, 4, 5, 7) the caption "Notizen von ...".
    // Typing in the notes (a field change) leaves it alone.
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;
    // Puts "dd.mm.yyyy um hh:mm:ss -> " and a line break before the notes in the edit, with
    // today and the time of the program's clock; the record takes it as any other edit.
    void PSHDATUM();
};

}  // namespace customers
