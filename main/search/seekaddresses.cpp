// The customer search's rules: the criterion that decides, the addresses found, the hit rows.
#include "main/search/seekaddresses.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

// Finds addresses by a single criterion and turns them into rows of the hit list. findAddresses
// walks all visible records and tests each with a begins-with comparison of trimmed, upper-cased
// text; for names both sides are also turned into character codes. A customer number takes another
// path, an index seek that yields a record number instead of rows. Matching records are copied
// into AddressHit values, which addressHitRows puts into the column order of addressHitStructure.
// The searches move the server they are given and do not put it back.
std::string upperText(std::string_view s) {
    return rt::upperLatin1(s);
}

// A text shorter than the start never matches, as substr stops at its end. An empty start would
// match everything, so callers must rule it out first.
bool addressBeginsWith(std::string_view text, std::string_view start) {
    return text.substr(0, start.size()) == start;
}

// A firm keeps its first name line in VNAME; the list shows it as the surname.
bool isFirm(std::string_view anrede) {
    const std::string a = rt::alltrim(anrede);
    return addressBeginsWith(a, "An") || addressBeginsWith(a, "Firma");
}

AddressHit rowOf(dbf::DbServer& server) {
    AddressHit hit;
    hit.record = server.recNo();
    hit.adressnr = server.fieldText("ADRESSNR");
    hit.strasse = server.fieldText("STRASSE");
    hit.plz = server.fieldText("PLZ");
    hit.ort = server.fieldText("ORT");
    // The e-mail address is kept in the field TELEFOND; fieldOf searches the same field.
    hit.email = server.fieldText("TELEFOND");
    return hit;
}

AddressHit customerRow(dbf::DbServer& server, bool firmOrder) {
    AddressHit hit = rowOf(server);
    hit.anrede = server.fieldText("ANREDE");
    hit.nname = server.fieldText("NNAME");
    hit.vname = server.fieldText("VNAME");
    // The names are swapped for the name search only. Hits of the other criteria show NNAME and
    // VNAME as stored, for firms too.
    if (firmOrder && isFirm(hit.anrede)) std::swap(hit.nname, hit.vname);
    hit.funktion = kOwnRow;
    return hit;
}

// ANREDE stays empty in a partner's row. The surname field is passed in because a partner without
// a surname of their own is listed under the customer's NNAME.
AddressHit partnerRow(dbf::DbServer& server, const char* surnameField) {
    AddressHit hit = rowOf(server);
    hit.nname = server.fieldText(surnameField);
    hit.vname = server.fieldText("EHEGATTE");
    hit.funktion = kPartnerRow;
    return hit;
}

// C(x) of the name rule: the codes of the value without blanks around it, upper-cased.
std::string codes(dbf::DbServer& server, const char* name) {
    // Upper-casing has to come before the coding, since the codes differ by case: "A" gives 65,
    // "a" gives 97.
    return CONVSEARCH(upperText(server.fieldTrimmed(name)));
}

void nameRows(dbf::DbServer& server, const std::string& wanted, std::vector<AddressHit>& hits) {
    const std::string sought = CONVSEARCH(wanted);
    if (addressBeginsWith(codes(server, "NNAME"), sought) ||
        addressBeginsWith(codes(server, "VNAME"), sought)) {
        hits.push_back(customerRow(server, true));
        // This partner row needs an empty EHENNAME, while the test below needs a filled one, so a
        // record gives at most one partner row and two rows in all.
        if (!server.fieldTrimmed("EHEGATTE").empty() && server.fieldTrimmed("EHENNAME").empty())
            hits.push_back(partnerRow(server, "NNAME"));
    }
    // Stands outside the block above so that a partner is found by their own surname even when the
    // customer's names do not match.
    if (addressBeginsWith(codes(server, "EHENNAME"), sought))
        hits.push_back(partnerRow(server, "EHENNAME"));
}

// The field of a criterion whose value, upper-cased and without blanks around it, must begin
// with the upper-cased text.
const char* fieldOf(AddressCriterion criterion) {
    switch (criterion) {
        case AddressCriterion::Strasse:
            return "STRASSE";
        case AddressCriterion::Ort:
            return "ORT";
        case AddressCriterion::Plz:
            return "PLZ";
        case AddressCriterion::EMail:
            return "TELEFOND";
        // Kundennummer and Name have no single field to compare; findAddresses deals with both
        // before it asks for one.
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<std::pair<AddressCriterion, std::string>> firstCriterion(
    const AddressCriteria& criteria) {
    const std::pair<AddressCriterion, const std::string*> order[] = {
        {AddressCriterion::Kundennummer, &criteria.kundennummer},
        {AddressCriterion::Name, &criteria.name},
        {AddressCriterion::Strasse, &criteria.strasse},
        {AddressCriterion::Ort, &criteria.ort},
        {AddressCriterion::Plz, &criteria.plz},
        {AddressCriterion::EMail, &criteria.email}};
    for (const auto& [criterion, text] : order) {
        // A text of blanks counts as not given, and the next criterion gets its turn.
        const std::string t = rt::alltrim(*text);
        if (!t.empty()) return std::make_pair(criterion, t);
    }
    return std::nullopt;
}

std::string CONVSEARCH(std::string_view text) {
    const std::string bytes = rt::fromUtf8(text, rt::CodePage::Oem850);
    // The length is taken after conversion to code page 850, where an umlaut is one byte, so it
    // counts characters and not UTF-8 bytes. From code 32 up the joined digits stay unambiguous:
    // two-digit codes begin with 3 to 9, three-digit ones with 1 or 2, so a begins-with test
    // cannot match across a character boundary.
    const std::size_t n = rt::fromUtf8(rt::alltrim(text), rt::CodePage::Oem850).size();
    std::string result;
    for (std::size_t i = 0; i < n && i < bytes.size(); ++i)
        result += std::to_string(static_cast<unsigned char>(bytes[i]));
    return result;
}

std::vector<AddressHit> findAddresses(dbf::DbServer& addresses, AddressCriterion criterion,
                                      std::string_view text) {
    std::vector<AddressHit> hits;
    const std::string wanted = upperText(rt::alltrim(text));
    // An empty text would match every record, hence the early return before the server is moved.
    if (wanted.empty() || criterion == AddressCriterion::Kundennummer) return hits;
    for (addresses.goTop(); !addresses.eof(); addresses.skip(1)) {
        if (criterion == AddressCriterion::Name) {
            nameRows(addresses, wanted, hits);
            continue;
        }
        const std::string value = upperText(addresses.fieldTrimmed(fieldOf(criterion)));
        if (addressBeginsWith(value, wanted)) hits.push_back(customerRow(addresses, false));
    }
    return hits;
}

std::uint32_t seekCustomerNumber(dbf::DbServer& addresses, std::string_view text) {
    // Order 1 stays set afterwards; a caller that needs its former order has to restore it.
    addresses.setOrder(1);
    addresses.goTop();
    if (!addresses.seek(rt::Value(rt::alltrim(text)))) return 0;
    return addresses.recNo();
}

std::string notFoundText(AddressCriterion criterion, std::string_view text) {
    const char* beginning = "";
    switch (criterion) {
        case AddressCriterion::Kundennummer:
            beginning = "Die von Ihnen gesuchte Kundennummer";
            break;
        case AddressCriterion::Name:
            beginning = "Der von Ihnen gesuchte Nachname";
            break;
        case AddressCriterion::Strasse:
            beginning = "Die von Ihnen gesuchte Strasse";
            break;
        case AddressCriterion::Plz:
            beginning = "Die von Ihnen gesuchte PLZ";
            break;
        case AddressCriterion::Ort:
            beginning = "Der von Ihnen gesuchte Ort";
            break;
        case AddressCriterion::EMail:
            beginning = "Die von Ihnen gesuchte EMailadresse";
            break;
    }
    return std::string(beginning) + " «" + rt::alltrim(text) + "» wurde nicht gefunden!";
}

std::vector<grid::ArrayField> addressHitStructure() {
    return {{"Record", 'N', 7, 0},   {"AdressNr", 'C', 6, 0}, {"Anrede", 'C', 11, 0},
            {"NName", 'C', 15, 0},   {"VName", 'C', 30, 0},   {"Funktion", 'C', 20, 0},
            {"Strasse", 'C', 35, 0}, {"PLZ", 'C', 5, 0},      {"Ort", 'C', 30, 0},
            {"EMail", 'C', 50, 0}};
}

// The ten values must keep the order of the columns in addressHitStructure, as nothing but their
// position links them.
std::vector<std::vector<rt::Value>> addressHitRows(const std::vector<AddressHit>& hits) {
    std::vector<std::vector<rt::Value>> rows;
    rows.reserve(hits.size());
    for (const AddressHit& h : hits)
        rows.push_back({rt::Value(static_cast<double>(h.record)), rt::Value(h.adressnr),
                        rt::Value(h.anrede), rt::Value(h.nname), rt::Value(h.vname),
                        rt::Value(h.funktion), rt::Value(h.strasse), rt::Value(h.plz),
                        rt::Value(h.ort), rt::Value(h.email)});
    return rows;
}

}  // namespace search
