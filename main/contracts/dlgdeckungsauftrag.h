#pragma once
// DLGDECKUNGSAUFTRAG: "Deckungsaufträge", the cover order of one contract: which of four text
// blocks go into the letter, the blocks' texts, where the order goes (the insurer's
// administrative office or head office) and where the policy is to be sent (policyholder or
// broker); then preview or print of the letter RPTDECKUNGSAUFTRAG.
//
// The four blocks are kept per category, insurer, line and risk description in PDeckA.dbf, so
// that the next cover order for the same kind of risk finds them again; the first one for a
// kind of risk appends the row with the four default headings.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}

namespace contracts {

// The category of a line of insurance by which the text blocks are kept: "Kranken..." KV,
// "Leben..."/"Rente..." LV, "Bausparen" Bausp, every other line Sach.
std::string coverOrderCategory(std::string_view line);

class DLGDECKUNGSAUFTRAG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGDECKUNGSAUFTRAG_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGDECKUNGSAUFTRAG : public DLGDECKUNGSAUFTRAG_VO {
    TARVIK_COMMANDS
public:
    // contracts: the contract dialog's server, standing on the contract; read, never moved.
    DLGDECKUNGSAUFTRAG(gui::Window* owner, dbf::DbServer& contracts, std::string addressNumber,
                       double contractNumber);
    ~DLGDECKUNGSAUFTRAG() override;

    // Finds (or appends) the contract's text-block row and shows its texts on the check boxes.
    void INIT2();
    void PSHEDIT(int n);
    void PSHEDIT1() { PSHEDIT(1); }
    void PSHEDIT2() { PSHEDIT(2); }
    void PSHEDIT3() { PSHEDIT(3); }
    void PSHEDIT4() { PSHEDIT(4); }
    // 1 print, 2 preview: the letter RPTDECKUNGSAUFTRAG (by name) with the choices.
    void PSHPREVIEWDRUCKEN(int mode);
    void PSHPREVIEW() { PSHPREVIEWDRUCKEN(2); }
    void PSHDRUCKEN() { PSHPREVIEWDRUCKEN(1); }
    void PSHOK();

    const std::string& category() const { return category_; }
    // The record of the contract's text-block row (0: none).
    std::uint32_t blockRow() const { return blockRow_; }

private:
    dbf::DbServer& contracts_;
    std::string addressNumber_;
    double contractNumber_ = 0;
    std::unique_ptr<dbf::DbServer> blocks_;
    std::string line_;
    std::string category_;
    std::uint32_t blockRow_ = 0;
};

}  // namespace contracts
