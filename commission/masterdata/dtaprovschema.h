#pragma once
// DTAPROVSCHEMA: the commission percentages per insurer, line and risk key ("Stammdaten
// [Provisionsschema]"), opened by the main window after the view right of STAMMAGENTUR and an
// exclusive test open of TabSchem.dbf.
//
// The window holds TabSchem.dbf exclusively while it lives. It merges the stored rows with every
// combination in the main program's contracts into a row set (schemerules.h), shows a tree of
// insurers and lines on the left and, in the grid, the rows of the selected node: a line node
// its rows, an insurer node all rows of the insurer, the root none. The agency's percentage and
// the nine scheme percentages are edited in memory; "&OK" rewrites the whole table,
// "&Abbrechen" and the close box leave it as it was; "&Drucken" prints every row as the window
// holds it (RPTPROVSCHEMA).

#include <memory>
#include <string>
#include <string_view>

#include "framework/commission/dtawindow.h"
#include "framework/commission/layouttable.h"
#include "platform/grid/arrayserver.h"

namespace dbf {
class DbServer;
}
namespace grid {
class Browser;
}
namespace fwc {
class TRVSTANDARD;
}

namespace prov {

class DTAPROVSCHEMA_VO : public fwc::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTAPROVSCHEMA_VO(gui::Window* owner);
};

class DTAPROVSCHEMA : public DTAPROVSCHEMA_VO {
    TARVIK_COMMANDS
public:
    // programFolder: where Vertrag.dbf lies; the scheme table is in its "Prov/".
    DTAPROVSCHEMA(gui::Window* owner, std::string programFolder);
    ~DTAPROVSCHEMA() override;

    void PSHOK();
    void PSHABBRECHEN();
    // The whole scheme as the window holds it, as a list in the print preview.
    void PSHDRUCKEN();
    void CLOSE(const gui::Event& event) override;
    void DESTRUCT();
    void EINLESENSCHEMA();
    // Orders the row set by the expression and goes to its first row; empty: nothing.
    void SORTIERUNG(std::string_view expression);
    void AUFBAUTREE();
    // Rewrites TabSchem.dbf when it was read at opening; false (after a message) when that
    // failed.
    bool SPEICHERN();
    void TREEVIEWSELECTIONCHANGED(const gui::ControlEvent& event) override;
    // The re-layout of the controls on every change of the window's size, then the grid anew.
    void RESIZE(const gui::ResizeEvent& event) override;
    void REFRESHANZEIGE();
    void SETAKTITEM();
    void AUFBAUBROWSER();

    // Whether the stored scheme could be read; without it the window says so and is not shown.
    bool opened() const { return loaded_; }
    grid::Browser* BBSCHEMA() const;
    fwc::TRVSTANDARD* TVGESELLSPARTE() const;
    grid::ArrayServer* rowSet() const { return rows_.get(); }
    dbf::DbServer* schemeTable() const { return scheme_.get(); }
    const std::string& selectionKey() const { return selectionKey_; }
    const std::string& selectedNode() const { return selectedNode_; }
    const fwc::LAYOUTTABLE& layoutTable() const { return layout_; }

private:
    std::string programFolder_;
    std::string dataFolder_;
    std::unique_ptr<dbf::DbServer> scheme_;
    std::unique_ptr<grid::ArrayServer> rows_;
    fwc::LAYOUTTABLE layout_;
    std::string selectionKey_;
    std::string selectedNode_;
    bool insurerSelected_ = false;
    // The stored rows were read: only then may "&OK" rewrite the table.
    bool loaded_ = false;
};

}  // namespace prov
