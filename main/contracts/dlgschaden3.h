#pragma once
// DLGSCHADEN3: the page " Sachverständigen Büro / Polizei " of the claims dialog: address,
// telephone and fax numbers and file reference of the loss adjuster's office (left) and of the
// police (right). A picture before each number shows whether the edit holds one (grey: empty,
// red: filled) and follows every keystroke; a click on a telephone picture dials the number
// stored in the claim's row (not the one being typed).

#include <string>
#include <string_view>

#include "main/contracts/shownentries.h"
#include "main/customers/pagerules.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}

namespace contracts {

class DLGSCHADEN3_VO : public gui::Window {
    TARVIK_COMMANDS
public:
    explicit DLGSCHADEN3_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGSCHADEN3 : public DLGSCHADEN3_VO {
    TARVIK_COMMANDS
public:
    // Reads the row the server stands on.
    DLGSCHADEN3(gui::Window* owner, dbf::DbServer& claims);

    void PSHEINLESEN();
    // The boxes the clerk changed into the row.
    void PSHSPEICHERN();
    // As on the claim page (DLGSCHADEN1): the boxes checked, put, noted as stored, named.
    gui::Control* refusedEntry(bool all);
    bool putEntries(bool all);
    void noteShown();
    static std::string boxLabel(std::string_view field);
    void REFRESHBITMAPS();
    void PSHSTEL1();
    void PSHSTEL2();
    void PSHPTEL1();
    void PSHPTEL2();

    void MOUSEMOVE(const gui::MouseEvent& event) override;
    void MOUSEBUTTONDOWN(const gui::MouseEvent& event) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;

    bool isBlank() const;

private:
    void dial(const char* number, const char* name);

    dbf::DbServer& claims_;
    customers::HoverLinks links_;
    ShownEntries shown_;
};

}  // namespace contracts
