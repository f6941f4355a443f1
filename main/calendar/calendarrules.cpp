// The calendar's rules: month grid, ISO weeks, day records, resubmission links to addresses.
#include "main/calendar/calendarrules.h"

#include <chrono>

#include <cstdio>

#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/lockwait.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace calendar {

// --- month grid ---------------------------------------------------------------------------------

namespace {

// Monday 0 ... Sunday 6.
int mondayIndex(rt::Date day) {
    return (day.dow() + 5) % 7;  // dow: 1 Sunday ... 7 Saturday
}

}  // namespace

std::array<rt::Date, 42> monthGrid(rt::Date day) {
    const rt::Date first = rt::makeDate(day.year(), day.month(), 1);
    const rt::Date start = first - mondayIndex(first);
    std::array<rt::Date, 42> cells{};
    for (int i = 0; i < 42; ++i) cells[static_cast<std::size_t>(i)] = start + i;
    return cells;
}

int isoWeek(rt::Date day) {
    // The Thursday of the day's week decides the year the week belongs to.
    const rt::Date thursday = day + (3 - mondayIndex(day));
    const rt::Date firstOfYear = rt::makeDate(thursday.year(), 1, 1);
    return (thursday.julian() - firstOfYear.julian()) / 7 + 1;
}

std::array<int, 6> gridWeeks(rt::Date day) {
    const std::array<rt::Date, 42> cells = monthGrid(day);
    std::array<int, 6> weeks{};
    for (std::size_t row = 0; row < 6; ++row) weeks[row] = isoWeek(cells[row * 7]);
    return weeks;
}

std::string holidayText(rt::Date day) {
    return std::to_string(day.day()) + "." + std::to_string(day.month()) + "." +
           std::to_string(day.year());
}

std::string dayTitle(rt::Date day) {
    return std::string(rt::dayName(day.dow())) + ", " + std::to_string(day.day()) + ". " +
           std::string(rt::monthName(day.month())) + " " + std::to_string(day.year());
}

std::string dateText(rt::Date day) {
    if (day.isEmpty()) return "  .  .    ";
    char text[40];
    std::snprintf(text, sizeof text, "%02d.%02d.%04d", day.day(), day.month(), day.year());
    return text;
}

rt::Date dateOfText(std::string_view text) {
    const std::string t = rt::alltrim(text);
    int d = 0, m = 0, y = 0;
    char tail = 0;
    if (std::sscanf(t.c_str(), "%d.%d.%d%c", &d, &m, &y, &tail) != 3) return {};
    if (y < 1000 || m < 1 || m > 12 || d < 1 || d > rt::daysInMonth(y, m)) return {};
    return rt::makeDate(y, m, d);
}

// --- tables
// ---------------------------------------------------------------------------------------

rt::Date dateField(dbf::DbServer& table, std::string_view field) {
    const rt::Value v = table.fieldGet(field);
    return v.isDate() ? v.asDate() : rt::Date{};
}

bool openDeclared(dbf::DbServer& table, const std::string& folder, std::string_view name) {
    if (!table.open(os::joinPath(folder, name))) return false;
    for (const schema::IndexDecl& index : schema::declaredTable(name).indexes)
        if (!table.setIndex(os::joinPath(folder, index.fileName))) return false;
    return table.setOrder(1);
}

namespace {

// Days are added under the table's lock and each is looked up again under it: two
// workstations opening the calendar at the same moment would otherwise both add the same day,
// and the clerks' appointments would land in two rows of one day. A lock that cannot be had
// within two seconds adds the day without it rather than leave the clerk without a day.
bool lockDays(dbf::DbServer& days) {
    return dbf::flockWithin(days, std::chrono::seconds(2));
}

bool appendDay(dbf::DbServer& days, rt::Date day) {
    if (days.seek(rt::Value(day)) || !days.append()) return false;
    days.fieldPut("TAG", rt::Value(day));
    days.commit();
    return true;
}

}  // namespace

bool seekOrAppendDay(dbf::DbServer& days, rt::Date day) {
    if (days.seek(rt::Value(day))) return false;
    lockDays(days);
    const bool appended = appendDay(days, day);
    // The new day is not kept locked: every workstation enters appointments into it.
    days.unlock();
    return appended;
}

void ensureDays(dbf::DbServer& days, rt::Date from, rt::Date to) {
    bool missing = false;
    for (rt::Date day = from; day <= to && !missing; day += 1) missing = !days.seek(rt::Value(day));
    if (!missing) return;
    lockDays(days);
    for (rt::Date day = from; day <= to; day += 1) appendDay(days, day);
    days.unlock();
}

// --- address links ------------------------------------------------------------------------------

AddressLink parseAddressLink(std::string_view text) {
    if (text.size() < 3 || text[1] != ' ') return {};
    LinkKind kind = LinkKind::None;
    switch (text[0]) {
        case 'K':
        case 'I':
            kind = LinkKind::Customer;
            break;
        case 'V':
            kind = LinkKind::Broker;
            break;
        case 'G':
            kind = LinkKind::Insurer;
            break;
        default:
            return {};
    }
    const std::string_view rest = text.substr(2);
    const std::string key(rest.substr(0, rest.find(' ')));
    if (key.empty()) return {};
    // An address number is six characters; a shorter or longer word is no current-address text.
    if (kind == LinkKind::Customer && key.size() != 6) return {};
    return {kind, key};
}

namespace {

bool sameLink(const AddressLink& a, const AddressLink& b) {
    return a.kind != LinkKind::None && a.kind == b.kind && a.key == b.key;
}

bool isDone(dbf::DbServer& table) {
    return table.fieldGet("ERLEDIGT").asString() == "X";
}

}  // namespace

std::optional<OpenEntry> earliestOpen(dbf::DbServer& resubmissions, const AddressLink& link) {
    if (link.kind == LinkKind::None) return std::nullopt;
    const std::uint32_t record = resubmissions.recNo();
    std::optional<OpenEntry> found;
    resubmissions.suspendNotification();
    for (bool ok = resubmissions.goTop(); ok && !resubmissions.eof(); ok = resubmissions.skip()) {
        if (isDone(resubmissions)) continue;
        if (!sameLink(parseAddressLink(resubmissions.fieldGet("WV").asString()), link)) continue;
        found = OpenEntry{resubmissions.fieldGet("TAG").asDate(),
                          resubmissions.fieldGet("WVGRUND").asString()};
        break;
    }
    resubmissions.goTo(record);
    resubmissions.resetNotification();
    return found;
}

namespace {

bool seekCustomer(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number) {
    if (!openDeclared(table, folders.addressFolder(), "Adressen.dbf")) return false;
    return table.seek(rt::Value(std::string(number))) &&
           rt::trim(table.fieldGet("ADRESSNR").asString()) == number;
}

bool seekBroker(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number) {
    if (!openDeclared(table, folders.addressFolder(), "Vermitt.dbf")) return false;
    return table.seek(rt::Value(rt::padR(number, 10))) &&
           rt::trim(table.fieldGet("VERMITTNR").asString()) == number;
}

rt::Value dateValue(const std::optional<OpenEntry>& entry) {
    return entry ? rt::Value(entry->day) : rt::Value(rt::Date{});
}

}  // namespace

std::optional<rt::Date> updateCustomerWv(const fw::TableFolders& folders,
                                         dbf::DbServer& resubmissions, std::string_view number) {
    dbf::DbServer customers;
    if (!seekCustomer(customers, folders, number)) return std::nullopt;
    const auto entry = earliestOpen(resubmissions, {LinkKind::Customer, std::string(number)});
    // A customer window that shows the record holds its lock and takes the date from the caller
    // (it is written when the record is left); another workstation's gets it at the next look.
    if (customers.rlock()) {
        customers.fieldPut("WV", dateValue(entry));
        customers.commit();
    }
    return entry ? entry->day : rt::Date{};
}

std::optional<rt::Date> updateBrokerWv(const fw::TableFolders& folders,
                                       dbf::DbServer& resubmissions, std::string_view number) {
    dbf::DbServer brokers;
    if (!seekBroker(brokers, folders, number)) return std::nullopt;
    const auto entry = earliestOpen(resubmissions, {LinkKind::Broker, std::string(number)});
    if (brokers.rlock()) {
        brokers.fieldPut("WV", dateValue(entry));
        brokers.fieldPut("WVGRUND", rt::Value(entry ? entry->reason : std::string(" ")));
        brokers.commit();
    }
    return entry ? entry->day : rt::Date{};
}

std::optional<rt::Date> bringForwardWv(const fw::TableFolders& folders, const AddressLink& link,
                                       rt::Date day) {
    dbf::DbServer master;
    bool found = false;
    if (link.kind == LinkKind::Customer) found = seekCustomer(master, folders, link.key);
    if (link.kind == LinkKind::Broker) found = seekBroker(master, folders, link.key);
    if (!found) return std::nullopt;
    const rt::Value wv = master.fieldGet("WV");
    const bool earlier = !wv.isDate() || wv.asDate().isEmpty() || wv.asDate() > day;
    // As above: a record a window of ours holds takes the date through that window.
    if (earlier && master.rlock()) {
        master.fieldPut("WV", rt::Value(day));
        master.commit();
    }
    return earlier ? day : wv.asDate();
}

bool customerExists(const fw::TableFolders& folders, std::string_view number) {
    dbf::DbServer customers;
    return seekCustomer(customers, folders, number);
}

void clearDocumentWv(const fw::TableFolders& folders, double documentNumber) {
    if (documentNumber <= 0) return;
    dbf::DbServer documents;
    if (!openDeclared(documents, folders.programFolder(), "DokVW.dbf")) return;
    documents.setOrder(7);  // DokVW7.ntx, DOKNR
    if (!documents.seek(rt::Value(documentNumber))) return;
    documents.fieldPut("WVDATUM", rt::Value(rt::Date{}));
    documents.commit();
}

}  // namespace calendar
