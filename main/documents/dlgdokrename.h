#pragma once
// DLGDOKRENAME and DLGVORLAGERENAME: give a registered document (DokVW.dbf, title DOKTITEL) or a
// text template (TextVor.dbf, title TXTVLTITEL) a new title. The caller lends its open table
// server, with the register's indexes open in their usual order, and the entry's number; the
// dialog switches the server to the number order (7 and 4), finds the entry, shows its present
// title and writes the new one, trimmed, on "Über&nehmen". Only the title changes.

#include <cstdint>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace documents {

class DLGDOKRENAME_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDOKRENAME_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVORLAGERENAME_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVORLAGERENAME_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

// What the two dialogs share: find the entry, write the title.
class TitleRename {
public:
    // Switches the table to the number order, seeks the number and shows the entry's title,
    // trimmed, in the disabled edit oldEdit. The title is the field the dialog's form ties the
    // edit newEdit to.
    TitleRename(gui::DialogWindow& dialog, dbf::DbServer& table, int numberOrder,
                const char* oldEdit, const char* newEdit, std::uint32_t number);
    // Writes the new title into the entry found and ends the dialog; a number that is not in
    // the register changes nothing.
    void take();
    bool found() const { return found_; }

private:
    gui::DialogWindow& dialog_;
    dbf::DbServer& table_;
    const char* newEdit_;
    const char* titleField_ = nullptr;
    bool found_ = false;
};

class DLGDOKRENAME : public DLGDOKRENAME_VO {
    TARVIK_COMMANDS
public:
    DLGDOKRENAME(gui::Window* owner, dbf::DbServer& register_, std::uint32_t number);
    void PSHOK();
    void PSHABBRUCH();

private:
    TitleRename rename_;
};

class DLGVORLAGERENAME : public DLGVORLAGERENAME_VO {
    TARVIK_COMMANDS
public:
    DLGVORLAGERENAME(gui::Window* owner, dbf::DbServer& templates, std::uint32_t number);
    void PSHOK();
    void PSHABBRUCH();

private:
    TitleRename rename_;
};

}  // namespace documents
