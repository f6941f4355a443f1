#pragma once
// DLGSPALTENWAHL: the column chooser "Spaltenwahl" — a modal dialog in which the user edits one
// stored column set: which fields of a table are columns, in which order, how wide, with which
// text alignment, and the set's name.
//
// A column set is one record of a column-layout table: one character field of six characters
// per data field that can be a column, named like it, and the name Sp_bez last. A value:
//   1    "1": a column of the set; anything else ("0" after a removal) is not
//   2-3  width in characters, right-aligned (" 8", "12"); blank while none is set
//   4-5  position, right-aligned; compared as text, so a blank position comes first
//   6    alignment: "1" or blank left ("links"), "2" centred ("zentriert"), "3" right ("rechts")
//
// Kind of set and the tables it opens (layout table in the program folder; data table, for
// field lengths and types, in the program folder but for the address set):
//   SCHADEN             SpaltenS.dbf  Schaden.dbf
//   DOKUMENTE           SpaltenD.dbf  DokVW.dbf (the name cannot be edited)
//   DLGDRUCKAUSWAHL1    SpaltenA.dbf  Adressen.dbf in the address-data folder
//   DLGDRUCKVERMITTLER  SpaltenV.dbf  Vermitt.dbf
//   any other           Spalten.dbf   Vertrag.dbf
//
// Life: the dialog holds both tables open from construction until "&Schließen". Every action
// writes the changed value into the set's record at once; "&Schließen" renumbers the positions
// 1, 2, 3 … in the order shown, stores the name when the user changed it and closes the tables.
// Another workstation may change the same set meanwhile: each write keeps the fields it changed
// (the engine merges), and a field both changed keeps the one saved first; the user is told
// what was not saved and sees the set as stored. Closed any other way (close box, Escape), the
// changes made so far stay written, without renumbering or name; the tables close when the
// dialog object goes.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/horizontalslider.h"
#include "framework/tablefolders.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/form.h"
#include "platform/runtime/value.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace gui {
class FixedText;
class GroupBox;
class ListBox;
class RadioButton;
class SingleLineEdit;
}  // namespace gui

namespace fw {

// The layout: form "dlgSpaltenWahl_vo", 328 x 206 dialog units, caption "Spaltenwahl".
class DLGSPALTENWAHL_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGSPALTENWAHL_VO(gui::Window* owner, const rt::Value& extra = {});
    ~DLGSPALTENWAHL_VO() override;

    // Called before and after the controls are made, with the owner and the extra argument.
    virtual void PREINIT(gui::Window* owner, const rt::Value& extra);
    virtual void POSTINIT(gui::Window* owner, const rt::Value& extra);

    static const gui::FormSpec& form();

protected:
    gui::ListBox* lstWahl_ = nullptr;
    gui::ListBox* lstAll_ = nullptr;
    gui::FixedText* txtFeldlaenge_ = nullptr;
    HorizontalSlider* hslBreite_ = nullptr;
    gui::SingleLineEdit* sleName_ = nullptr;
    gui::RadioButton* rdb1_ = nullptr;
    gui::RadioButton* rdb2_ = nullptr;
    gui::RadioButton* rdb3_ = nullptr;
    gui::GroupBox* grpName_ = nullptr;
};

class DLGSPALTENWAHL : public DLGSPALTENWAHL_VO, public SliderOwner {
    TARVIK_COMMANDS
public:
    // recordNo: the set's record; kind: the kind of set (a symbol's name, any case).
    DLGSPALTENWAHL(gui::Window* owner, std::uint32_t recordNo, std::string_view kind,
                   const TableFolders& folders = {});
    ~DLGSPALTENWAHL() override;

    // The slider moved: the selected column's width becomes the new position.
    void HORIZONTALSLIDE(const SliderEvent& event) override;
    // Fills both lists from the record and selects the chosen column of that name (none for
    // an empty text).
    void LISTBOXREFRESH(std::string_view currentItem);
    // After the platform's handling, a selection in "aktuelle Spaltenwahl" shows the column's
    // settings (LISTBOXSELECT2).
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    // Shows the selected column's width on the slider and its alignment on the radio buttons.
    void LISTBOXSELECT2();
    // "<------ Hinzufügen": the field selected in "alle Felder" becomes a column.
    void PSHLINKS();
    // Moves the selected column one place up / down.
    void PSHOBEN();
    void PSHUNTEN();
    // "&Schließen": renumbers the positions, stores the name, closes the tables, ends.
    void PSHOK();
    // "Entfernen ------>": the selected column is no longer a column (width kept).
    void PSHRECHTS();
    // After the platform's handling, a click on RDB1, RDB2 or RDB3 sets the selected column's
    // alignment.
    void BUTTONCLICK(const gui::ControlEvent& event) override;

    // --- state, for the callers ---------------------------------------------------------------
    std::uint32_t recordNo() const { return recordNo_; }
    const std::string& kind() const { return kind_; }
    // The chosen columns as listed: field name and position text.
    const std::vector<std::pair<std::string, std::string>>& chosen() const { return chosen_; }
    // Every column field of the layout table, in table order.
    const std::vector<std::string>& allFields() const { return all_; }

    // The kind's column that cannot be removed from a set with this record number.
    static bool isMandatory(std::string_view kind, std::uint32_t recordNo, std::string_view field);
    // The layout table and the data table of a kind (file names).
    static std::pair<std::string, std::string> tablesOf(std::string_view kind);

private:
    // The six characters of a column field (padded with blanks).
    std::string valueOf(const std::string& field);
    // Writes the value into the set's record at once.
    void store(const std::string& field, const std::string& value);
    // After a write: the name shows the stored one unless the user changed it; a field another
    // workstation had saved otherwise meanwhile kept theirs: the user is told what was not
    // saved, and the dialog shows the set as stored.
    void tellChangedElsewhere();
    // Largest width the slider offers for the field.
    int largestWidth(const std::string& field);
    // The selected item of "aktuelle Spaltenwahl" (from 0), -1 for none.
    int selected() const;
    void swapWithNeighbour(int from, int to);

    std::uint32_t recordNo_;
    std::string kind_;
    std::unique_ptr<dbf::DbServer> layout_;
    std::unique_ptr<dbf::DbServer> data_;
    std::vector<std::pair<std::string, std::string>> chosen_;
    std::vector<std::string> all_;
    std::string shownName_;  // the set's name as the dialog last showed it
};

}  // namespace fw
