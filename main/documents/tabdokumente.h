#pragma once
// TABDOKUMENTE: the tab page " Dokumente " of the customer, insurer and broker windows. It lists
// the rows of the document register DokVW.dbf filed under the record its owner window shows
// (ADRESSNR of a customer, GESELL of an insurer, BETREUNR of a broker), each with the icon of
// its dispatch kind, narrowed by the dispatch-kind and line filters, in the columns the layout
// record of SpaltenD.dbf chooses, and sorted by a click on a column header. From it the user
// opens, previews, renames and deletes the entries.
//
// Each list row keeps the register row's record number as its value, so the buttons act on
// the register row itself, whichever columns the layout shows.
//
// Keys of the value store: VERSANDARTSELEKTION<kind> and VERSSPARTESELEKTION<kind> hold the two
// filters of the page's kind (the contract list of the same window shares the line filter);
// SORT is the sort direction of the whole program (false ascending), inverted on each header
// click.

#include <QPixmap>

#include <memory>
#include <string>
#include <vector>

#include "framework/tablefolders.h"
#include "framework/tabtab.h"
#include "platform/gui/form.h"

namespace dbf {
class DbServer;
}
namespace gui {
class ListView;
}

namespace documents {

class TABDOKUMENTE_VO : public fw::TABTAB {
    TARVIK_COMMANDS
public:
    TABDOKUMENTE_VO(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    static const gui::FormSpec& form();
};

class TABDOKUMENTE : public TABDOKUMENTE_VO {
    TARVIK_COMMANDS
public:
    TABDOKUMENTE(gui::Window* owner, int id = 0, dbf::DbServer* server = nullptr);
    TABDOKUMENTE(gui::Window* owner, const fw::TableFolders& folders);
    ~TABDOKUMENTE() override;

    // "ADRESS", "GESELL" or "VERMITT" by the owner's class; empty for any other owner.
    const std::string& kind() const { return kind_; }
    dbf::DbServer& documents() { return *documents_; }
    gui::ListView& list() const;

    using fw::TABTAB::LINKSERVER;
    void LINKSERVER() override;
    void show(gui::ShowState state = gui::ShowState::Normal) override;
    bool NOTIFY(dbf::Notification code, const rt::Value& description) override;

    // Rebuilds the rows, asks the document pages of the other owner kinds to rebuild theirs,
    // and sorts by document number in the current direction.
    void REFRESH();
    void BUILDSPALTENARRAY();
    void BUILDLISTVIEWCOLUMNS();
    void BUILDLISTVIEWITEMS();
    void DELETELISTVIEWITEMS();
    void BUILDSPALTENNEU();
    // The icon number of the current register row: 1 blank dispatch kind, 2 "Brief", 3 "Fax",
    // 4 "E-Mail", 5 "Einschreiben-Einwurf", 6 "Einschreiben-Rückschein", 7 "Serienbrief",
    // 0 any other text.
    int BUILDLISTVIEWITEMS2() const;

    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) override;
    void LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) override;

    void PSHOK();
    void PSHBEARBEITEN();
    void PSHVORSCHAU();
    void PSHUMBENENNEN();
    void PSHLOESCHEN();
    void PSHSPALTEN();

    // The field names of the list's columns, in list order.
    const std::vector<std::string>& columnFields() const { return columnFields_; }

private:
    struct Column {
        bool shown = false;
        int width = 0;
        std::string orderKey;
        int fieldPos = 0;
        char alignment = ' ';
    };

    void create();
    void showTitle();
    std::string ownerKey() const;
    std::string ownerField(const char* name) const;
    int layoutRecord() const;
    std::string filterKey(const char* prefix) const;
    // Goes to the register row of the selected list row; false (with the notice) for none.
    bool selectedEntry();
    void sortBy(const std::string& field);
    void refreshOtherWindows();
    // The columns as wide as their rows need (as the layout gives them while there are none),
    // the title widened into the room left.
    void fitColumns();

    fw::TableFolders folders_;
    std::string kind_;
    std::unique_ptr<dbf::DbServer> documents_;
    std::vector<Column> columns_;
    std::vector<std::string> columnFields_;
    std::vector<int> columnWidths_;  // pixels, as the layout gives them
    std::string sortField_ = "DOKNR";
    std::vector<QPixmap> icons_;  // the dispatch-kind icons, 1 to 7
};

}  // namespace documents
