// The birthday reminders of customers, spouses, children, firm contacts and brokers to the horizon.
#include "main/memo/collectors.h"

#include <functional>

#include "main/shell/fundatum.h"
#include "platform/runtime/strings.h"

namespace memo {

namespace detail {

// The last four digits of YYYYMMDD: 7 March 1985 gives "0307". The fixed width with leading zeros
// makes string order the same as calendar order within a year.
std::string monthDay(rt::Date d) {
    return rt::right(rt::dtos(d), 4);
}

BirthdayWindow::BirthdayWindow(rt::Date today, rt::Date horizon) {
    if (today.isEmpty() || horizon.isEmpty() || horizon < today) return;
    // From twelve months on, each birthday falls into the span, and month and day alone could no
    // longer show it: 10 May 2024 to 20 May 2025 would shrink to "0510" to "0520".
    if (horizon >= __ADDMONTH(today, 12)) {
        kind_ = Kind::All;
        return;
    }
    from_ = monthDay(today);
    to_ = monthDay(horizon);
    // A span over New Year has its end before its start: 20 December to 10 January gives "1220"
    // and "0110", hence Wrap. Equal ends are Plain, a single day.
    kind_ = to_ < from_ ? Kind::Wrap : Kind::Plain;
}

bool BirthdayWindow::contains(rt::Date birth) const {
    if (birth.isEmpty()) return false;
    switch (kind_) {
        case Kind::None:
            return false;
        case Kind::All:
            return true;
        case Kind::Plain: {
            const std::string md = monthDay(birth);
            // Both ends belong to the window. A birth on 29 February ("0229") lies between "0228"
            // and "0301" in any year, as no date of the current year is formed.
            return from_ <= md && md <= to_;
        }
        case Kind::Wrap: {
            const std::string md = monthDay(birth);
            // Either side is enough here: with "1220" to "0110", "1225" passes the first test,
            // "0105" the second and "0601" neither.
            return md >= from_ || md <= to_;
        }
    }
    return false;
}

}  // namespace detail

namespace {

// The customer's pass rows are kept apart and appended pass by pass: customers, spouses, then
// each child number in turn, as the passes of the address table give them.
struct PersonRow {
    std::string funktion;
    rt::Date birth;
    // A text left empty means there is nothing to store; write then leaves the field out, except
    // for the two name fields.
    std::string adressnr, anrede, titel, nname, vname, ort, betreunr, vermittnr, telefon;
};

// Derives the spouse's salutation from the customer's. Anything but the two known words, the empty
// text included, comes back unchanged.
std::string swappedSalutation(const std::string& anrede) {
    if (anrede == "Frau") return "Herr";
    if (anrede == "Herr") return "Frau";
    return anrede;
}

// Holds what the three collecting methods share: the window that selects births, the reminder rows
// they append to and the day counts. Each method opens its own source table and returns quietly if
// that fails, so the others still contribute.
class Birthdays {
public:
    Birthdays(const MemoRun& run, rt::Date horizon)
        : run_(run), window_(run.today, horizon), rows_(run, {"Memo3.ntx"}) {}

    // Compares month and day only, since the year of birth lies in the past. The day is added to
    // the full date first, so on 31 December tomorrow becomes "0101". Births outside the window
    // must be filtered out by the caller; here they would count under rest.
    void bucket(rt::Date birth) {
        const std::string md = detail::monthDay(birth);
        if (md == detail::monthDay(run_.today)) {
            ++buckets_.today;
        } else if (md == detail::monthDay(run_.today + 1)) {
            ++buckets_.tomorrow;
        } else if (md == detail::monthDay(run_.today + 2)) {
            ++buckets_.dayAfter;
        } else {
            ++buckets_.rest;
        }
    }

    // Counts the person and appends the row. The new row stays the current one afterwards, which
    // firmContacts relies on to add the firm's fields.
    void write(const PersonRow& p) {
        bucket(p.birth);
        rows_.add(5);
        rows_.text("FUNKTION", p.funktion);
        rows_.date("GEBDAT", p.birth);
        if (!p.adressnr.empty()) rows_.text("ADRESSNR", p.adressnr);
        if (!p.anrede.empty()) rows_.text("ANREDE", p.anrede);
        if (!p.titel.empty()) rows_.text("TITEL", p.titel);
        rows_.text("NNAME", p.nname);
        rows_.text("VNAME", p.vname);
        if (!p.ort.empty()) rows_.text("ORT", p.ort);
        if (!p.betreunr.empty()) rows_.text("BETREUNR", p.betreunr);
        if (!p.vermittnr.empty()) rows_.text("VERMITTNR", p.vermittnr);
        if (!p.telefon.empty()) rows_.text("TELEFON", p.telefon);
    }

    // Customers, spouses and children: one scan in number order, appended pass by pass.
    void addresses() {
        Source src;
        if (!src.open(run_.inAddress("Adressen.dbf"), {run_.inAddress("Adressnr.ntx")})) return;
        // Place 0 takes customers, 1 spouses and 2 to 6 the children, so KIND3 (k = 2) goes to
        // place 4. One address can yield up to seven rows.
        std::vector<PersonRow> passes[7];
        static const char* const kChildName[] = {"KIND1", "KIND2", "KIND3", "KIND4", "KIND5"};
        static const char* const kChildBirth[] = {"KIND1GEB", "KIND2GEB", "KIND3GEB", "KIND4GEB",
                                                  "KIND5GEB"};
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const rt::Date own = src.date("GEBDAT");
            const rt::Date spouse = src.date("EHEGEBDAT");
            bool any = window_.contains(own) || window_.contains(spouse);
            rt::Date children[5];
            for (int k = 0; k < 5; ++k) {
                children[k] = src.date(kChildBirth[k]);
                any = any || window_.contains(children[k]);
            }
            if (!any) continue;
            // The fields common to the whole family, so spouse and children carry the customer's
            // surname, town and telephone. Children get no salutation or title, and write omits
            // both.
            PersonRow base;
            base.adressnr = src.text("ADRESSNR");
            base.nname = src.text("NNAME");
            base.ort = src.text("ORT");
            base.betreunr = src.text("BETREUNR");
            base.telefon = src.text("TELEFONA");
            const std::string anrede = src.text("ANREDE");
            if (window_.contains(own)) {
                PersonRow p = base;
                p.funktion = "VN";
                p.birth = own;
                p.anrede = anrede;
                p.titel = src.text("TITEL");
                p.vname = src.text("VNAME");
                passes[0].push_back(std::move(p));
            }
            if (window_.contains(spouse)) {
                PersonRow p = base;
                p.funktion = "Ehepartner";
                p.birth = spouse;
                p.anrede = swappedSalutation(anrede);
                p.titel = src.text("EHETITEL");
                p.vname = src.text("EHEGATTE");
                passes[1].push_back(std::move(p));
            }
            for (int k = 0; k < 5; ++k) {
                if (!window_.contains(children[k])) continue;
                PersonRow p = base;
                p.funktion = "Kind";
                p.birth = children[k];
                p.vname = src.text(kChildName[k]);
                passes[2 + k].push_back(std::move(p));
            }
        }
        // Rows are written only after the whole scan: a child of the first address comes after the
        // customer of the last one.
        for (const auto& pass : passes)
            for (const PersonRow& p : pass) write(p);
    }

    // Contact persons of firm customers, with the firm's name lines, account manager and
    // telephone, looked up by the customer number. A contact whose own role reads like one
    // of the engine's roles gets no firm data, as the reminder pages tell rows apart by it.
    void firmContacts() {
        Source src;
        if (!src.open(run_.inProgram("AdressG.dbf"), {run_.inProgram("AdressG.ntx")})) return;
        detail::CustomerLookup customers(run_);
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const rt::Date birth = src.date("GEBDAT");
            if (!window_.contains(birth)) continue;
            PersonRow p;
            p.funktion = src.text("FUNKTION");
            p.birth = birth;
            p.adressnr = src.text("ADRESSNR");
            p.anrede = src.text("ANREDE");
            p.titel = src.text("TITEL");
            p.nname = src.text("NNAME");
            p.vname = src.text("VNAME");
            // Written before the lookup, so the reminder exists even when no firm is found; the
            // firm's fields below go into this same row.
            write(p);
            bool engineRole = false;
            // Finding the role at position 0 makes this a prefix test that minds case:
            // "Kinderarzt" counts as "Kind", "Patenkind" does not.
            for (const char* role : {"VN", "Ehepartner", "Kind", "Betreuer"})
                engineRole = engineRole || p.funktion.rfind(role, 0) == 0;
            if (engineRole || p.adressnr.empty()) continue;
            const detail::CustomerInfo& firm = customers.find(p.adressnr);
            if (!firm.found) continue;
            rows_.text("FIRMA1", firm.vname);
            rows_.text("FIRMA2", firm.nname);
            // Account manager and telephone were left empty in p, so write has not set them; they
            // come from the firm alone.
            rows_.text("BETREUNR", firm.betreunr);
            rows_.text("TELEFON", firm.telefon);
        }
    }

    void brokers() {
        Source src;
        if (!src.open(run_.inProgram("Vermitt.dbf"), {run_.inProgram("Vermitt.ntx")})) return;
        for (src.db().goTop(); !src.db().eof(); src.db().skip(1)) {
            const rt::Date birth = src.date("GEBDAT");
            if (!window_.contains(birth)) continue;
            PersonRow p;
            // One of the roles firmContacts tests for. Customer number and town stay empty, so
            // these rows go without them.
            p.funktion = "Betreuer";
            p.birth = birth;
            p.anrede = src.text("ANREDE");
            p.titel = src.text("TITEL");
            p.nname = src.text("NNAME");
            p.vname = src.text("VNAME");
            p.betreunr = src.text("BETREUNR");
            p.vermittnr = src.text("VERMITTNR");
            p.telefon = src.text("TELEFONA");
            write(p);
        }
    }

    Counts counts() const { return buckets_.counts("Geb"); }

private:
    // A reference, not a copy: the run must outlive this object.
    const MemoRun& run_;
    detail::BirthdayWindow window_;
    MemoRows rows_;
    DayBuckets buckets_;
};

}  // namespace

// The order of the calls is the order of the appended rows: addresses, firm contacts, brokers. The
// counts are taken last because all three add to the same buckets.
Counts MEMOZUORDNENGEBURTSTAG(const MemoRun& run, rt::Date horizon) {
    Birthdays birthdays(run, horizon);
    birthdays.addresses();
    birthdays.firmContacts();
    birthdays.brokers();
    return birthdays.counts();
}

}  // namespace memo
