#pragma once
// DTATERMIN: the appointment calendar "Termine", at most one per main window. Three tab pages
// over three day-keyed tables of the address-data folder: the day planner (DTATERMIN1) over
// Datermin.dbf, the resubmissions (TABWV) over Datwv.dbf and the to-dos (TABTODO) over
// Datodo.dbf. The window owns the three tables; every page is a client of the day table, whose
// current record is the calendar's current day.
//
// The record commands of the data-window menu (first, previous, next, last, search) move the
// day planner's day whichever tab is shown; "&Drucken" asks for a range (DLGDRUCKTERMIN) and
// prints or previews the calendar report. "Ne&u", "Loes&chen", "&Filter setzen" and
// "Selektion auf Vertragsdaten" are disabled; the word-processor command does nothing here.

#include <memory>

#include "framework/dtawindow.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/form.h"
#include "platform/runtime/date.h"

class DTATERMIN1;
class TABWV;
class TABTODO;

namespace fw {
class TABSTANDARD;
}

class DTATERMIN_VO : public fw::DTAWINDOW {
    TARVIK_COMMANDS
public:
    explicit DTATERMIN_VO(gui::Window* owner, int id = 0);
    static const gui::FormSpec& form();
};

class DTATERMIN : public DTATERMIN_VO {
    TARVIK_COMMANDS
public:
    // owner: the main window. Opens the tables and builds the three pages.
    explicit DTATERMIN(gui::Window* owner, int id = 0);
    ~DTATERMIN() override;

    fw::TABSTANDARD& TABCONTROL() const;
    DTATERMIN1* dayPlanner() const { return plan_; }
    TABWV* resubmissionPage() const { return wv_; }
    TABTODO* todoPage() const { return todo_; }

    dbf::DbServer& dayTable() { return days_; }
    dbf::DbServer& resubmissionTable() { return resubmissions_; }
    dbf::DbServer& todoTable() { return todos_; }

    void DATENSATZSUCHEN();
    void FENSTERSCHLIESSEN();
    void GOBOTTOM();
    void GOTOP();
    void SKIPNEXT();
    void SKIPPREVIOUS();
    void DATENSATZDRUCKEN();
    void DATEITEXTVERARBEITUNG() {}
    // The print range, written by the print choice.
    rt::Date DDRUCKTERMIN1() const { return print1_; }
    void DDRUCKTERMIN1(rt::Date day) { print1_ = day; }
    rt::Date DDRUCKTERMIN2() const { return print2_; }
    void DDRUCKTERMIN2(rt::Date day) { print2_ = day; }

    // Closes the tables, unregisters and destroys the window.
    void destroy() override;

private:
    dbf::DbServer days_;
    dbf::DbServer resubmissions_;
    dbf::DbServer todos_;
    DTATERMIN1* plan_ = nullptr;
    TABWV* wv_ = nullptr;
    TABTODO* todo_ = nullptr;
    rt::Date print1_;
    rt::Date print2_;
    bool closed_ = false;
};
