#pragma once
// The collectors of the reminder engine: each reads its source tables, appends its reminder
// rows to the run's Memo.dbf and returns the count keys of Memo.ini [Daten] it sets. They write
// no INI file themselves: the driver writes the counts only once the new rows have replaced the
// shared reminder table, so that rows and counts always belong to the same run.
//
// Rows are appended in the order of each kind's scan, with character values without trailing
// blanks; amounts are converted into the display currency (MemoRun::displayAmount).

#include "main/memo/memorun.h"

namespace memo {

// Calendar (kinds 1 to 3). Appointments start at the first day record on or after today, so
// that a day without a record does not hide the appointments of later days; resubmissions and
// to-dos start at the oldest open entry, and overdue ones count under today. A resubmission's
// or to-do's row keeps the record number of its calendar row in V_NR.
Counts MEMOZUORDNENTERMINE(const MemoRun& run, rt::Date horizon);
Counts MEMOZUORDNENWV(const MemoRun& run, rt::Date horizon);
Counts MEMOZUORDNENTODO(const MemoRun& run, rt::Date horizon);

// Contract dates (kinds 4, 6, 14). Kind 14 leaves out contracts without an end date.
Counts MEMOZUORDNENABLDECK(const MemoRun& run, rt::Date horizon);
Counts MEMOZUORDNENKUENDIGUNGEN(const MemoRun& run);
Counts MEMOZUORDNENABLKUEND(const MemoRun& run);

// Contract states, claims and arrears (kinds 7 to 9, 12, 13). The customer's first name, town
// (and for claims the account manager) are found by the customer number alone, so that a
// customer renamed since keeps them.
Counts MEMOZUORDNENSTORNOANTRAGDECKUNG(const MemoRun& run, bool storno, bool antrag, bool deckung);
Counts MEMOZUORDNENSCHADEN(const MemoRun& run);
Counts MEMOZUORDNENPRAEMIE(const MemoRun& run);

// Birthdays (kind 5) of customers, spouses, children, firm contacts and brokers.
Counts MEMOZUORDNENGEBURTSTAG(const MemoRun& run, rt::Date horizon);

// Missing broker mandates (kind 10) and protocols not returned (kind 11), one row per customer
// and archive day however the archive's rows are ordered.
Counts MEMOZUORDNENFEHLMAKLER(const MemoRun& run);
Counts MEMOZUORDNENFEHLPROT(const MemoRun& run);

namespace detail {

// The birthday window from today to the horizon, on month and day only (md = "mmdd"). Empty
// horizon or one before today: nobody; a horizon a year or more ahead: everybody; a horizon
// whose month-day lies before today's wraps over the year end.
class BirthdayWindow {
public:
    BirthdayWindow(rt::Date today, rt::Date horizon);
    bool contains(rt::Date birth) const;

private:
    enum class Kind { None, All, Plain, Wrap } kind_ = Kind::None;
    std::string from_, to_;
};

// "mmdd" of a date; four blanks for the empty date.
std::string monthDay(rt::Date d);

// The customer's fields the completion of kinds 11 to 13 and 5 copies, looked up by number.
struct CustomerInfo {
    bool found = false;
    std::string vname, nname, ort, betreunr, telefon;
};
class CustomerLookup {
public:
    explicit CustomerLookup(const MemoRun& run);
    // The customer whose ADRESSNR is exactly the number (trailing blanks aside).
    const CustomerInfo& find(const std::string& number);

private:
    Source addresses_;
    bool ok_ = false;
    std::map<std::string, CustomerInfo, std::less<>> cache_;
};

}  // namespace detail

}  // namespace memo
