#pragma once
// DLGNEUANLEGEN: "Verträge anlegen", the modal choice behind "Neu anlegen" of the contract
// list: an empty new contract, or a copy of the marked contract as "Altvertrag" or as
// "Deckungsauftrag". A copy is made here, before the dialog ends (contractcascade.h); the list
// page then opens the contract dialog on it.
//
// Result: 0 cancelled, 1 new contract wanted (nothing written), 2 copied as "Altvertrag",
// 3 copied as "Deckungsauftrag"; after 2 and 3 the contract server stands on the copy.

#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace contracts {

class DLGNEUANLEGEN_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGNEUANLEGEN_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGNEUANLEGEN : public DLGNEUANLEGEN_VO {
    TARVIK_COMMANDS
public:
    // contracts: the list page's server on Vertrag.dbf (order 1); addressNumber: the customer's
    // number on a customer page, else empty; contractNumber: V_NR of the marked row;
    // selectedCount: 0 or 1. The server is moved onto the marked contract; when it is not found
    // the copy buttons stay disabled, so that no other contract can be copied.
    DLGNEUANLEGEN(gui::Window* owner, dbf::DbServer& contracts, const std::string& addressNumber,
                  int contractNumber, int selectedCount, std::string programFolder);

    bool markedFound() const { return found_; }
    const std::string& line() const { return line_; }
    int newNumber() const { return newNumber_; }

    void PSHNEU();
    void PSHALTVERTRAG();
    void PSHDECKUNGSAUFTRAG();
    void PSHABBRUCH();

private:
    void copy(bool coverOrder);

    dbf::DbServer& contracts_;
    std::string addressNumber_;
    int oldNumber_ = 0;
    std::string folder_;
    std::string line_;
    bool found_ = false;
    int newNumber_ = 0;
};

}  // namespace contracts
