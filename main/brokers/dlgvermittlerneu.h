#pragma once
// DLGVERMITTLERNEU: asks for a new broker number (mode 1 for a new broker, mode 2 to change the
// shown broker's number) or a new account-manager number (mode 3), refuses an empty number or
// one another broker holds, and hands the number to its owner, the broker page (VERMITTNR or
// BETREUNR). Cancelled, it hands nothing over.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

class DLGVERMITTLERNEU_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVERMITTLERNEU_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGVERMITTLERNEU : public DLGVERMITTLERNEU_VO {
    TARVIK_COMMANDS
public:
    // brokers: the broker window's server, whose rows the number is checked against.
    DLGVERMITTLERNEU(gui::Window* owner, int mode, dbf::DbServer* brokers);

    void PSHOK();
    void PSHABBRUCH();
    int mode() const { return mode_; }
    // The number accepted by PSHOK; empty when cancelled.
    const std::string& number() const { return number_; }

private:
    int mode_;
    dbf::DbServer* brokers_;
    std::string number_;
};
