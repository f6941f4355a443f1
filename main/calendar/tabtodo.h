#pragma once
// TABTODO: the to-do page of the calendar window. Lists Datodo.dbf under one of four filters
// that depend on the calendar's day ("vomDatum": the open to-dos of the day; "alleunerledigte":
// every open to-do; "unerledigtebis": the open to-dos up to the day; "erledigte": every done
// to-do), in four parallel columns (date, text, priority, done). The edit row shows the to-do
// of the selected line; leaving its date or text field writes it, the priority buttons and the
// done box write at once, "&Neu" adds a to-do for the day, "&Löschen" (or a double click on
// the text) deletes it after a question. Each line keeps the record number of its to-do.

#include <cstdint>
#include <string>

#include "framework/tabwindow.h"
#include "main/calendar/parallellists.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

class TABTODO_VO : public fw::TABWINDOW {
    TARVIK_COMMANDS
public:
    explicit TABTODO_VO(gui::Window* owner, int id = 0);
    static const gui::FormSpec& form();
};

class TABTODO : public TABTODO_VO {
    TARVIK_COMMANDS
public:
    // owner: the calendar window; days and todos: its tables (not owned).
    TABTODO(gui::Window* owner, int id, dbf::DbServer& days, dbf::DbServer& todos);

    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

    void LISTBOXREFRESH(const std::string& position = {});
    void SINGLELINEREFRESH();
    // Saves the edit of the row that has the focus as leaving it does: the calendar window
    // calls it before it closes, when no edit loses the focus any more.
    void saveFocusedEdit();
    void PSHTODOVOMDATUM();
    void PSHTODOALLEUNERLEDIGTE();
    void PSHTODOUNERLEDIGTEBIS();
    void PSHTODOERLEDIGTE();
    void PSHNEU();
    void PSHLOESCHEN();
    void PSHOK();

    const std::string& mode() const { return mode_; }
    std::uint32_t currentRecord() const { return current_; }
    const calendar::ParallelLists& lists() const { return lists_; }

private:
    void setMode(const std::string& mode, bool newEnabled);
    rt::Date day() const;
    std::vector<std::string> lineTexts();
    void clearEdits();
    // Tells which inputs the last write could not keep because another workstation had changed
    // the same fields of the entry meanwhile; true when there were any.
    bool reportEntryConflicts();
    // Whether the edit row shows the entry as the buffer holds it.
    bool rowShowsEntry();
    bool toCurrent();

    dbf::DbServer& days_;
    dbf::DbServer& todos_;
    calendar::ParallelLists lists_;
    std::string mode_ = "vomDatum";
    std::uint32_t current_ = 0;
};
