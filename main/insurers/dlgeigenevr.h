#pragma once
// DLGEIGENEVR "Eigene Versicherer eingeben": the firm's own insurers (GesellEi.dbf of the
// program folder) row by row — number (from "7000" on), short name, name and category. Deleting
// asks first and takes the insurer's agency record (same name and category) with it. Closing,
// by "Schließen" or the close box, replaces the own rows of the working insurer list by the rows
// of GesellEi.dbf, so that each own insurer is in the list exactly once.

#include <memory>
#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace insurers {

// The number of a new own insurer after the last one (blank or 0: "7000").
std::string nextOwnNumber(const std::string& last);

class DLGEIGENEVR_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGEIGENEVR_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGEIGENEVR : public DLGEIGENEVR_VO {
    TARVIK_COMMANDS
public:
    DLGEIGENEVR(gui::Window* owner, dbf::DbServer& list, dbf::DbServer& agencies);
    ~DLGEIGENEVR() override;

    void PSHEINLESEN();
    void PSHSPEICHERN();
    void PSHNEU();
    void PSHLOESCHEN();
    void PSHGOTOP();
    void PSHRUECK();
    void PSHVOR();
    void PSHGOBOTTOM();
    void PSHOK();
    bool QUERYCLOSE(const gui::Event& event) override;

    dbf::DbServer& own() { return *own_; }

private:
    // Stores the row shown; false when a text was refused (the user was told).
    bool storeShown();
    void finish();
    dbf::DbServer& list_;
    dbf::DbServer& agencies_;
    std::unique_ptr<dbf::DbServer> own_;
    bool finished_ = false;
};

}  // namespace insurers
