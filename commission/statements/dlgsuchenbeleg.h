#pragma once
// DLGSUCHENBELEG: the modal dialog "Suchen..." that finds one voucher on the voucher table
// server of the window that opens it (the voucher list or the payment receipts), by its id or
// by insurer, voucher number, voucher date and payout. It searches only the rows the owner's
// filter lists and leaves the owner's order as it was.
//
// On a hit it positions the server on the voucher, calls the owner's BELEGMARKIEREN (mode
// ABRECHNUNG) or REFRESHSUCHE (any other mode) and ends with result 1. Without a hit it says
// so and stays open; "&Schliessen" ends it with result 2.

#include <string>
#include <vector>

#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}

namespace prov {

class DLGSUCHENBELEG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSUCHENBELEG_VO(gui::Window* owner);
};

class DLGSUCHENBELEG : public DLGSUCHENBELEG_VO {
    TARVIK_COMMANDS
public:
    enum class Mode { ABRECHNUNG, BELEG };

    // insurers: the owner's list ("<alle>" followed by names).
    DLGSUCHENBELEG(gui::Window* owner, dbf::DbServer& vouchers,
                   const std::vector<std::string>& insurers, Mode mode);

    void PSHSUCHEN();
    void PSHSCHLIESSEN();
    void DESTRUCT();

    Mode mode() const { return mode_; }

private:
    dbf::DbServer* vouchers_;
    std::vector<std::string> insurers_;
    Mode mode_;
};

}  // namespace prov
