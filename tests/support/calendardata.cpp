// Building the calendar's shared test tables through the schema's builders, and adding rows.
#include "tests/support/calendardata.h"

#include <cstdio>
#include <filesystem>
#include <stdexcept>

#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace testdata {

namespace {

// Fills the calendar tables for tests and reads single fields back. buildCalendarData() lets the
// schema's builders create the tables and must run first, because the add functions only open what
// exists and throw when a table or index is missing. Writers go through this helper, which
// attaches each declared index before a row is appended, so that the indexes take in the new rows.
// fieldOf() opens a table itself and answers with text.
void open(dbf::DbServer& t, const std::string& folder, std::string_view table) {
    if (!t.open(folder + std::string(table), false))
        throw std::runtime_error("cannot open " + std::string(table));
    for (const schema::IndexDecl& index : schema::declaredTable(table).indexes)
        if (!t.setIndex(folder + std::string(index.fileName)))
            throw std::runtime_error("cannot open " + std::string(index.fileName));
    t.setOrder(1);
}

// The leading zero matters: the result becomes part of field names, so hour 9 must give "09" for
// UHRZEIT09.
std::string twoDigits(int n) {
    char t[40];
    std::snprintf(t, sizeof t, "%02d", n);
    return t;
}

std::string dateText(rt::Date d) {
    char t[40];
    std::snprintf(t, sizeof t, "%02d.%02d.%04d", d.day(), d.month(), d.year());
    return t;
}

}  // namespace

// Hours 9, 12, 15 and so on have a text; 10 gives (10 - 9) % 3 = 1 and so an empty one. There is
// no upper limit here: the caller stops at 21.
std::string slotTextAt(rt::Date day, int hour) {
    if (hour < 9 || (hour - 9) % 3 != 0) return {};
    return "Termin " + dateText(day) + " " + twoDigits(hour);
}

void buildCalendarData(const std::string& folder, const CalendarDataSpec& spec) {
    std::filesystem::create_directories(folder);
    schema::BuildContext ctx;
    ctx.programFolder = folder;
    ctx.addressFolder = folder;
    // The builders run before the check on the number of days, so a spec without days still leaves
    // empty tables to add rows to.
    for (const char* builder :
         {"DATERMINDBF", "DATWVDBF", "DATODODBF", "VERMITTDBF", "DOKUMENTEDBF"})
        schema::runBuilder(ctx, builder, "Voll");
    if (spec.days <= 0) return;

    dbf::DbServer days;
    open(days, folder, "Datermin.dbf");
    days.beginBulk();
    for (int i = 0; i < spec.days; ++i) {
        const rt::Date day = spec.from + i;
        days.append();
        days.fieldPut("TAG", rt::Value(day));
        // Visits only the filled slots 9, 12, 15, 18 and 21; the fields of the hours between are
        // not written. Hour 9 sets UHRZEIT09 to "09:15".
        for (int hour = 9; hour <= 21; hour += 3) {
            days.fieldPut("UHRZEIT" + twoDigits(hour), rt::Value(twoDigits(hour) + ":15"));
            days.fieldPut("TERMIN" + twoDigits(hour), rt::Value(slotTextAt(day, hour)));
        }
    }
    days.endBulk();
    days.close();

    if (spec.entriesEvery <= 0) return;
    dbf::DbServer wv;
    dbf::DbServer todo;
    open(wv, folder, "Datwv.dbf");
    open(todo, folder, "Datodo.dbf");
    wv.beginBulk();
    todo.beginBulk();
    // i is the offset of the day, not a count of entries: 7 days with an entry on every third give
    // offsets 0, 3 and 6.
    for (int i = 0; i < spec.days; i += spec.entriesEvery) {
        const rt::Date day = spec.from + i;
        wv.append();
        wv.fieldPut("TAG", rt::Value(day));
        wv.fieldPut("WV", rt::Value("Wiedervorlage " + dateText(day)));
        wv.fieldPut("WVGRUND", rt::Value(std::string("Rückruf")));
        // Done or open follows the parity of the day offset. With entries on every third day they
        // alternate, but an even step makes only open ones.
        wv.fieldPut("ERLEDIGT", rt::Value(std::string(i % 2 == 0 ? " " : "X")));
        todo.append();
        todo.fieldPut("TAG", rt::Value(day));
        todo.fieldPut("TODO", rt::Value("Aufgabe " + dateText(day)));
        // The priority runs from 1 to 3 by day offset: a step of 2 gives 1, 3, 2, while a step of
        // 3 gives 1 throughout.
        todo.fieldPut("PRIORIT", rt::Value(std::to_string(i % 3 + 1)));
    }
    wv.endBulk();
    todo.endBulk();
}

unsigned addResubmission(const std::string& folder, const Resubmission& row) {
    dbf::DbServer t;
    open(t, folder, "Datwv.dbf");
    t.append();
    t.fieldPut("TAG", rt::Value(row.day));
    t.fieldPut("WV", rt::Value(row.text));
    t.fieldPut("WVGRUND", rt::Value(row.reason));
    t.fieldPut("ERLEDIGT", rt::Value(std::string(row.done ? "X" : " ")));
    t.fieldPut("DURSPRUNG", rt::Value(row.origin));
    t.fieldPut("DDOKNR", rt::Value(static_cast<double>(row.document)));
    t.commit();
    // The handle still stands on the appended row, so this is the new row's number.
    return t.recNo();
}

unsigned addToDo(const std::string& folder, const ToDo& row) {
    dbf::DbServer t;
    open(t, folder, "Datodo.dbf");
    t.append();
    t.fieldPut("TAG", rt::Value(row.day));
    t.fieldPut("TODO", rt::Value(row.text));
    t.fieldPut("PRIORIT", rt::Value(row.priority));
    t.fieldPut("ERLEDIGT", rt::Value(std::string(row.done ? "X" : " ")));
    t.commit();
    return t.recNo();
}

void addBroker(const std::string& folder, const std::string& number, const std::string& vname,
               const std::string& nname) {
    dbf::DbServer t;
    open(t, folder, "Vermitt.dbf");
    t.append();
    t.fieldPut("VERMITTNR", rt::Value(number));
    t.fieldPut("VNAME", rt::Value(vname));
    t.fieldPut("NNAME", rt::Value(nname));
    t.commit();
}

void addDocument(const std::string& folder, int number, rt::Date wvDatum) {
    dbf::DbServer t;
    open(t, folder, "DokVW.dbf");
    t.append();
    t.fieldPut("DOKNR", rt::Value(static_cast<double>(number)));
    t.fieldPut("WVDATUM", rt::Value(wvDatum));
    t.commit();
}

namespace {

// Brings a field to the text form used for keys and results alike. Numbers lose their decimals
// (12.75 gives "12"), texts lose only trailing blanks, and an empty date or a type not handled
// here gives "".
std::string shown(const rt::Value& v) {
    if (v.isDate()) return v.asDate().isEmpty() ? std::string() : dateText(v.asDate());
    if (v.isString()) return rt::trim(v.asString());
    if (v.isNumber()) return std::to_string(static_cast<long>(v.asNumber()));
    return {};
}

}  // namespace

// Scans row by row and stops at the first match. An empty result can also mean that the table did
// not open or that the field itself is empty, so a test expecting "" proves little alone.
std::string fieldOf(const std::string& folder, const std::string& table,
                    const std::string& keyField, const std::string& key, const std::string& field) {
    dbf::DbServer t;
    if (!t.open(folder + table, true, true)) return {};
    // Ends at the end of the table or as soon as a move fails.
    for (bool ok = t.goTop(); ok && !t.eof(); ok = t.skip())
        if (shown(t.fieldGet(keyField)) == key) return shown(t.fieldGet(field));
    return {};
}

}  // namespace testdata
