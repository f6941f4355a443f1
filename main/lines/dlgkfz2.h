#pragma once
// DLGKFZ2: " KFZ-Daten II ", the second motor page. It edits the use of the vehicle, the
// drivers, the parking place, five yes/no facts and the previous insurance in the contract's
// motor row (the row motor page I published as KFZAKTSATZ), and lists the contract's special
// accessories (VKFZSZB.dbf) with their total, which saving stores in SZBSUMME.
//
// Accessories are added and changed in the modeless accessory dialog (DLGKFZSZB), which
// writes through this page's accessory server; the page deletes them itself at once. The
// page owns its open accessory dialogs: they end with it, before its server closes.
//
// The currency switch converts the contract's accessory values and the total in one step and
// writes both, so that a contract never keeps rows in one currency and a total in the other.

#include <cstdint>
#include <memory>
#include <string>

#include "framework/tablefolders.h"
#include "main/lines/linepage.h"
#include "main/lines/positionlist.h"
#include "platform/runtime/value.h"

namespace lines {

class DLGKFZ2_VO : public LinePage {
    TARVIK_COMMANDS
public:
    explicit DLGKFZ2_VO(gui::Window* owner);
    static const gui::FormSpec& form();
};

class DLGKFZ2 : public DLGKFZ2_VO {
    TARVIK_COMMANDS
public:
    DLGKFZ2(const contracts::LinePageContext& context, dbf::DbServer& motor);
    ~DLGKFZ2() override;

    void PSHEINLESEN() override;
    void PSHSPEICHERN() override;
    void PSHDEM2EUR() override;
    void PSHEUR2DEM() override;
    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void REFRESH();
    void PSHSZBNEU();
    void PSHSZBBEARBEITEN();
    void PSHSZBLOESCHEN();

    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;
    void destroy() override;

    double contractNumber() const { return accessories_.contractNumber(); }
    dbf::DbServer* accessories() const { return accessories_.table(); }

protected:
    void fillLists() override;
    void afterRead() override;
    void saveExtras() override;

private:
    bool onRow();
    // The selected line's kind and record; nothing selected: the message, and false.
    bool selected(std::string& kind, std::uint32_t& record);
    void openAccessory(std::uint32_t record, bool edit);
    void convert(bool toEuro);

    dbf::DbServer& motor_;
    PositionList accessories_;
    fw::TableFolders folders_;
    std::uint32_t record_ = 0;
    // The picks shown through their long texts: the box, its field, what it showed when read
    // and the field as read.
    struct Pick {
        const char* box;
        const char* field;
        std::string shown;
        rt::Value read;
    };
    Pick picks_[2] = {{"CMBNUTZUNG", "NUTZUNG", {}, {}}, {"CMBSTELLPLATZ", "STELLPLATZ", {}, {}}};
};

}  // namespace lines
