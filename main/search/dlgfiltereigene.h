#pragma once
// DLGFILTEREIGENE: "eigene Filter erstellen", the builder of own address filters. Up to four
// rows of field, comparison and value (rows 2 to 4 joined by "Und" or "Oder") make a condition
// (addressfilter.h); "Filter setzen" tries it on the address server and keeps it only when some
// but not all addresses pass, then offers to store it under the name given. What is stored is
// exactly the text just tried, after a check that it fits the stored field.
//
// RESULT: 1 when a filter has been set on the address server and the builder ended (stored or
// not), 0 after "&Abbruch" (the server then has no filter of the builder's).

#include <array>

#include "main/search/addressfilter.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace search {

class DLGFILTEREIGENE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGFILTEREIGENE_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGFILTEREIGENE : public DLGFILTEREIGENE_VO {
    TARVIK_COMMANDS
public:
    // owner: the address filter dialog; addresses: the address page's server.
    DLGFILTEREIGENE(gui::Window* owner, dbf::DbServer& addresses);

    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void PSHABBRUCH();
    void PSHFILTERSETZEN();
    void REFRESHFELDER();

    // The rows as the user left them.
    std::array<ConditionRow, 4> rows() const;

private:
    void chooseField(int row);
    void refused(const std::string& title, const std::string& text);

    dbf::DbServer& addresses_;
};

}  // namespace search
