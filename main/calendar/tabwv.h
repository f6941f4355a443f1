#pragma once
// TABWV: the resubmission page of the calendar window. Lists Datwv.dbf under one of four
// filters that depend on the calendar's day ("vomDatum": the entries of the day;
// "alleunerledigte": every open entry; "unerledigtebis": the open entries up to the day;
// "erledigte": every done entry), in five parallel columns (date, origin, text, reason, done).
// The edit row below shows the entry of the selected line; leaving one of its fields writes it
// into the entry, "erl." marks the entry done, "&Neu" adds one for the day, "&Löschen" (or a
// double click on the text) deletes it after a question.
//
// Each line keeps the record number of its entry. An entry whose text names a customer or a
// broker by a current-address text keeps that master record's resubmission date in step:
// whenever the entry is shown, gets another date or text, is marked done or undone, or is
// deleted, the customer's WV (the broker's WV and WVGRUND) becomes the earliest open entry
// that names it, and the open customer or broker windows are refreshed. Entries made from the
// document register also clear the document's WVDATUM when they are done or deleted.

#include <cstdint>
#include <string>

#include "framework/tabwindow.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/parallellists.h"
#include "platform/gui/form.h"

class TABWV_VO : public fw::TABWINDOW {
    TARVIK_COMMANDS
public:
    explicit TABWV_VO(gui::Window* owner, int id = 0);
    static const gui::FormSpec& form();
};

class TABWV : public TABWV_VO {
    TARVIK_COMMANDS
public:
    // owner: the calendar window; days and resubmissions: its tables (not owned).
    TABWV(gui::Window* owner, int id, dbf::DbServer& days, dbf::DbServer& resubmissions);

    void show(gui::ShowState state = gui::ShowState::Normal) override;
    void BUTTONCLICK(const gui::ControlEvent& event) override;
    void EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void LISTBOXCLICK(const gui::ControlEvent& event) override;

    // position "first", "last" or anything else (no line selected).
    void LISTBOXREFRESH(const std::string& position = {});
    void SINGLELINEREFRESH();
    // Saves the edit of the row that has the focus as leaving it does: the calendar window
    // calls it before it closes, when no edit loses the focus any more.
    void saveFocusedEdit();
    void REFRESHDTAADRESS(const std::string& key);
    void REFRESHDTAVERMITT(const std::string& key);

    void PSHWVVOMDATUM();
    void PSHWVALLEUNERLEDIGTE();
    void PSHWVUNERLEDIGTEBIS();
    void PSHWVERLEDIGTE();
    void PSHNEU();
    void PSHLOESCHEN();
    void PSHOK();

    // The right mouse button on the text column: a new entry for the day with the address
    // last shown in a customer, broker or insurer window.
    void RIGHTCLICKENTRY();

    dbf::DbServer& OSERVER() const { return days_; }
    dbf::DbServer& ODATWV() const { return resubmissions_; }
    const std::string& mode() const { return mode_; }
    // The record of the entry in the edit row; 0 for none.
    std::uint32_t currentRecord() const { return current_; }
    const calendar::ParallelLists& lists() const { return lists_; }

private:
    void setMode(const std::string& mode, bool newEnabled);
    rt::Date day() const;
    bool listed(bool done, rt::Date tag, rt::Date day) const;
    std::vector<std::string> lineTexts();
    void clearEdits();
    // Tells which inputs the last write could not keep because another workstation had changed
    // the same fields of the entry meanwhile; true when there were any.
    bool reportEntryConflicts();
    // Whether the edit row shows the entry as the buffer holds it.
    bool rowShowsEntry();
    // The master record the text links to, recomputed.
    void refreshLink(const calendar::AddressLink& link);
    bool toCurrent();

    dbf::DbServer& days_;
    dbf::DbServer& resubmissions_;
    calendar::ParallelLists lists_;
    std::string mode_ = "vomDatum";
    std::uint32_t current_ = 0;
};
