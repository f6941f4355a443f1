#pragma once
// The shared test data of the calendar: the calendar tables Datermin.dbf, Datwv.dbf and
// Datodo.dbf, the broker table Vermitt.dbf and the document register DokVW.dbf, made by the
// schema's own builders in a folder (program folder and address-data folder at once), with
// rows written through every declared index, so that the tables are as the program makes them.
//
// buildCalendarData fills a span of days: one day record per day with some slots filled, and
// resubmissions and to-dos on some of the days. The small writers add single rows that a test
// names itself.

#include <string>
#include <vector>

#include "platform/runtime/date.h"

namespace testdata {

struct CalendarDataSpec {
    // Day records from `from` on, one per day (none when days is 0).
    rt::Date from;
    int days = 0;
    // Every n-th day gets a resubmission and a to-do (0: none).
    int entriesEvery = 0;
};

// Builds the tables (replacing existing ones) and fills the span. Adressen.dbf is left alone:
// build it with buildCustomerData first when the test needs customers.
void buildCalendarData(const std::string& folder, const CalendarDataSpec& spec = {});

// The text of slot HH of the generated day records: "Termin <dd.mm.yyyy> <HH>" on every third
// hour from 09 on, empty on the others.
std::string slotTextAt(rt::Date day, int hour);

struct Resubmission {
    rt::Date day;
    std::string text;
    std::string reason;
    bool done = false;
    std::string origin;  // DURSPRUNG
    int document = 0;    // DDOKNR
};
// Appends the row; returns its record number.
unsigned addResubmission(const std::string& folder, const Resubmission& row);

struct ToDo {
    rt::Date day;
    std::string text;
    std::string priority;
    bool done = false;
};
unsigned addToDo(const std::string& folder, const ToDo& row);

// A broker of Vermitt.dbf.
void addBroker(const std::string& folder, const std::string& number, const std::string& vname,
               const std::string& nname);
// A row of the document register with its number and resubmission date.
void addDocument(const std::string& folder, int number, rt::Date wvDatum);

// A field of the first visible row of a table in the order of its first index whose key field
// (by name) holds the value (trimmed comparison); "" when none. Dates as dd.mm.yyyy.
std::string fieldOf(const std::string& folder, const std::string& table,
                    const std::string& keyField, const std::string& key, const std::string& field);

}  // namespace testdata
