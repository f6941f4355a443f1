// Links between addresses in AdressV.dbf: two rows per link, found by their two numbers alone.
#include "main/customers/addresslinks.h"

#include <algorithm>
#include <functional>

#include "framework/changegroups.h"
#include "framework/collectederrors.h"
#include "framework/windowchange.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/dbf/tabletext.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// Keeps the mirrored rows of address links in step and answers who is linked to whom. The lookups
// walk the whole table through eachRow and compare numbers that number() has cut and trimmed on
// both sides, never the stored names. makeLink and deleteLink begin a change set before they look
// for rows, then write, and commit only if each write succeeded; otherwise they take the change
// back. deleteLinksOf goes straight to deleteRows, without a change set of its own.
constexpr long kNumberWidth = 6;
constexpr long kNameTextWidth = 45;

// Cuts before trimming, so a whole address text serves as well as a bare number: "000123 Anna
// Berg" gives "000123". A field padded with blanks equals its trimmed form.
std::string number(std::string_view s) {
    return rt::trim(rt::left(s, kNumberWidth));
}

// Visits every visible row of the table, in its order; the visitor sees the server on the row.
void eachRow(dbf::DbServer& links, const std::function<void(dbf::DbServer&)>& visit) {
    links.goTop();
    while (!links.eof()) {
        visit(links);
        // A step that fails ends the walk; waiting for eof() alone could visit the same row
        // forever.
        if (!links.skip(1)) break;
    }
}

// Each fieldPut stands left of "&& ok", so a failed field does not keep the later ones from being
// written. The row is committed even then, and the false result tells makeLink to take the change
// back.
bool appendRow(dbf::DbServer& links, const LinkParty& first, const LinkParty& second) {
    if (!links.append()) return false;
    bool ok = links.fieldPut("ADRESSNR1", rt::Value(first.number));
    // The names the link list shows: a longer one is shown shortened, marked "...".
    ok =
        links.fieldPut("NAME1", rt::Value(dbf::shortenedToField(links, "NAME1", first.name))) && ok;
    ok = links.fieldPut("ADRESSNR2", rt::Value(second.number)) && ok;
    ok = links.fieldPut("NAME2", rt::Value(dbf::shortenedToField(links, "NAME2", second.name))) &&
         ok;
    return links.commit() && ok;
}

// The group of the link table's folder (the program folder).
dbf::ChangeGroup linkChanges(const dbf::DbServer& links) {
    return fw::contractChanges(os::parentFolder(links.path()));
}

// Works on record numbers gathered beforehand, so no walk runs while rows disappear. A row that
// cannot be reached, deleted or committed is missing from the count but does not stop the others.
int deleteRows(dbf::DbServer& links, const std::vector<std::uint32_t>& rows) {
    int deleted = 0;
    for (std::uint32_t recno : rows) {
        if (links.goTo(recno) && links.deleteRecord() && links.commit()) ++deleted;
    }
    links.goTop();
    return deleted;
}

}  // namespace

std::string addressText(dbf::DbServer& addresses) {
    return addresses.fieldText("ADRESSNR") + " " + rt::trim(addresses.fieldText("VNAME")) + " " +
           rt::trim(addresses.fieldText("NNAME"));
}

LinkParty partyOf(std::string_view addressText) {
    // substr counts from 1: the number fills 1 to 6, the blank is 7, so the name starts at 6 + 2 =
    // 8.
    return {number(addressText), rt::substr(addressText, kNumberWidth + 2, kNameTextWidth)};
}

std::vector<std::string> linkEntries(dbf::DbServer& links, std::string_view nr) {
    const std::string wanted = number(nr);
    std::vector<std::string> entries;
    eachRow(links, [&](dbf::DbServer& row) {
        if (number(row.fieldText("ADRESSNR1")) == wanted)
            entries.push_back(row.fieldText("ADRESSNR2") + " " + row.fieldText("NAME2"));
    });
    // Entries start with ADRESSNR2, so this orders them by the partner's number as text, then by
    // name.
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool hasLinks(dbf::DbServer& links, std::string_view nr) {
    return !linkEntries(links, nr).empty();
}

std::vector<std::uint32_t> linkRows(dbf::DbServer& links, std::string_view from,
                                    std::string_view to) {
    const std::string a = number(from);
    const std::string b = number(to);
    std::vector<std::uint32_t> rows;
    eachRow(links, [&](dbf::DbServer& row) {
        if (number(row.fieldText("ADRESSNR1")) == a && number(row.fieldText("ADRESSNR2")) == b)
            rows.push_back(row.recNo());
    });
    return rows;
}

LinkResult makeLink(dbf::DbServer& links, const LinkParty& current, const LinkParty& remembered,
                    std::string* givenUp) {
    // Tested before the change set begins, so this refusal never waits for the tables.
    if (number(current.number) == number(remembered.number)) return LinkResult::SameAddress;
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(linkChanges(links));
    if (const dbf::ChangeBegin begun = change.begin(); begun != dbf::ChangeBegin::Ready) {
        // Busy leaves givenUp untouched; the caller must find its own words for it.
        if (begun == dbf::ChangeBegin::Busy) return LinkResult::Busy;
        if (givenUp != nullptr)
            *givenUp = fw::changeRefusal(change) + "\r\nDie Verknüpfung wurde nicht hergestellt.";
        return LinkResult::Failed;
    }
    // Looked up only once the change has begun, so a link that another workstation saved during
    // the wait is found.
    if (!linkRows(links, current.number, remembered.number).empty()) return LinkResult::Exists;
    // The order counts: the second row is tried only after the first succeeded, and commit comes
    // last.
    const bool ok = appendRow(links, current, remembered) &&
                    appendRow(links, remembered, current) && !fullDisk.diskFull() &&
                    change.commit();
    if (ok) return LinkResult::Made;
    change.takeBack();
    if (givenUp != nullptr)
        *givenUp =
            fw::changeGivenUpWords("Die Verknüpfung wurde nicht hergestellt.", change, fullDisk);
    return LinkResult::Failed;
}

int deleteLink(dbf::DbServer& links, std::string_view a, std::string_view b, std::string* givenUp) {
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(linkChanges(links));
    // Unlike makeLink, a busy table is not told apart here: every state but Ready gives 0 and a
    // text.
    if (change.begin() != dbf::ChangeBegin::Ready) {
        if (givenUp != nullptr)
            *givenUp = fw::changeRefusal(change) + "\r\nDie Verknüpfung wurde nicht gelöscht.";
        return 0;
    }
    // Both directions are collected before the first deletion, so the total is known for the
    // comparison below.
    std::vector<std::uint32_t> rows = linkRows(links, a, b);
    const std::vector<std::uint32_t> back = linkRows(links, b, a);
    rows.insert(rows.end(), back.begin(), back.end());
    const int deleted = deleteRows(links, rows);
    // Without rows 0 equals 0, so a successful commit returns 0 with givenUp untouched; that tells
    // "no link" from a failure.
    if (deleted == int(rows.size()) && !fullDisk.diskFull() && change.commit()) return deleted;
    change.takeBack();
    links.goTop();
    if (givenUp != nullptr)
        *givenUp =
            fw::changeGivenUpWords("Die Verknüpfung wurde nicht gelöscht.", change, fullDisk);
    return 0;
}

// Matching either side also removes the mirrored rows from the partners' lists: an address linked
// to two others loses four rows.
int deleteLinksOf(dbf::DbServer& links, std::string_view nr) {
    const std::string wanted = number(nr);
    std::vector<std::uint32_t> rows;
    eachRow(links, [&](dbf::DbServer& row) {
        if (number(row.fieldText("ADRESSNR1")) == wanted ||
            number(row.fieldText("ADRESSNR2")) == wanted)
            rows.push_back(row.recNo());
    });
    return deleteRows(links, rows);
}

}  // namespace customers
