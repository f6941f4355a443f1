// The cover order's section on the contract's line of insurance, read from the line's detail table.
#include "main/reports/coverordersections.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Builds the rows of one contract's insurance data on a RowFlow, taken from the detail table of
// its line of insurance. addLineSection picks the section by comparing the line with fixed
// prefixes, while addMotorPart is called separately with a part number. Either way a DetailRow
// opens the table and looks up the contract's row, and a Rows object then adds labels and values
// in printing order. Nothing is kept between calls: each section and each motor part opens its
// table anew.
const FontChoice kCoverordersectionsArial11{"Arial", 11, false};

// Adds "label  value" rows to a flow.
class Rows {
public:
    // Keeps a reference to the flow, so a Rows object must not outlive it. The column is where the
    // values start, 7 in the line sections and 6 in the motor parts.
    Rows(RowFlow& flow, double column) : flow_(flow), column_(column) {}
    // Returns the new row itself, so that a caller can still change it; addMotorPart sets newPage
    // this way.
    Line& add(double gap, const std::string& label, const std::string& value) {
        Line& l = flow_.add(gap, kCoverordersectionsArial11, {{0, label}, {column_, value, 10.0}});
        return l;
    }
    // Adds a value without a label, for further entries below a labelled row. The column comes
    // from the argument here and not from column_.
    Line& value(double gap, double column, const std::string& value) {
        return flow_.add(gap, kCoverordersectionsArial11, {{column, value, 10.0}});
    }

private:
    RowFlow& flow_;
    double column_;
};

// The detail row of the contract in a table of the program folder, first index controlling.
struct DetailRow {
    // The seek runs only on an open table, and its result is not passed on. The section functions
    // therefore add their rows whether or not a detail row was found.
    DetailRow(const char* table, const char* index, const CoverOrderSection& s)
        : t(shell::programFolders().programFolder(), table, {index}), f(*t), word(s.currency) {
        if (t.isOpen()) seekCustomerRow(*t, s.customer, s.contractNumber);
    }
    // Hands the contract's currency word to the formatter, so that the sections need not pass it
    // with each sum.
    std::string amount(const char* field) const { return f.amount(field, word); }
    // A sum kept as text, behind the currency word.
    std::string textAmount(const char* field) const { return word + " " + f.text(field); }
    // Must stay declared before f: members are initialised in the order of declaration, and f is
    // built from *t.
    ReadTable t;
    FieldFormat f;
    std::string word;
};

// Closing rows shared by the sections whose tables have VORGES, VORVERSNR and VORSCHAD. A section
// that calls this needs all three fields in its table.
void previousInsurance(Rows& r, const FieldFormat& f) {
    r.add(0.2, "Vorversicherung Ges.:", f.text("VORGES"));
    r.add(0, "Vor-Vers. #.:", f.text("VORVERSNR"));
    r.add(0, "Schäden Zahl/Art/Höhe:", f.text("VORSCHAD"));
}

void buildingSavings(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VBausp.dbf", "VBausp.ntx", s);
    // The temporary Rows lives until the end of this statement, which is enough for a single row.
    Rows(flow, 7).add(0.2, "Bausparsumme:", d.amount("BAUSPSUMME"));
}

void household(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VHausr.dbf", "VHausr.ntx", s);
    const FieldFormat& f = d.f;
    Rows r(flow, 7);
    r.add(0.2, "Wohnfläche:", "qm " + f.text("QM"));
    r.add(0, "Versicherungssumme:", d.amount("HVERSSUMME"));
    r.add(0, "Bedingungen:", f.text("BEDINGUNG"));
    r.add(0, "Unterversicherungsverzicht:", d.amount("UVERZICHTD"));
    r.add(0, "Selbstbeteiligung:", d.amount("SB"));
    r.add(0, "Eigentümer o.Mieter:", f.text("WOHNUNG"));
    r.add(0, "Ein- o.Mehrfamilienhaus:", f.text("HAUS"));
    r.add(0, "Bauartklasse/Tarifzone:", f.text("BAUART") + "  " + f.text("TARIFZONE"));
    r.add(0, "Wertsachenanteil:", f.number("WERTSACHEN") + " %");
    // The bicycles' value is in the contract's currency like every other amount.
    r.add(0, "Fahrräder <Anzahl/Wert/%>:",
          f.number("FAHRRAEDER") + " / " + f.number("FAHRWERT") + " " + s.currency + " / " +
              f.number("FAHRPROVSU") + " %");
    r.add(0, "Aquarien <Anzahl/Volumen>:",
          f.number("AQUARIUM") + " / " + f.number("LITER") + " Liter");
    r.add(0, "Überspannungsschäden:", f.number("UBER") + " %");
    r.add(0, "Glasversicherung ?", f.yesNo("GLAS"));
    r.add(0, "Kochkeramikflächen Anzahl:", f.number("KERAMIK"));
    previousInsurance(r, f);
}

void liability(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VPHV.dbf", "VPHV.ntx", s);
    Rows r(flow, 7);
    // The sums of this table go through textAmount, which joins the currency word and the field as
    // strings. With "EUR" and a field holding "5 Mio" the value reads "EUR 5 Mio"; the currency
    // word stands even before an empty field.
    r.add(0.2, "pauschale Deckungssumme:", d.textAmount("DECKSUMME"));
    r.add(0, "Selbstbeteiligung:", d.textAmount("SB"));
    r.add(0, "Personenschäden:", d.textAmount("PERSONENS"));
    r.add(0, "Sachschäden:", d.textAmount("SACHSCHAD"));
    r.add(0, "Vermögensschäden:", d.textAmount("VERMOEGENS"));
    r.add(0, "Mietsachschäden:", d.textAmount("MIETSCHAD"));
    r.add(0, "Öltank-Liter/Ort:", d.f.number("OELTANK") + " " + d.f.text("OBERUNTER"));
    previousInsurance(r, d.f);
}

// Serves both "Leben" and "Rente-privat", which share this table. Unlike most sections it ends
// without the rows on previous insurance.
void life(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VLV.dbf", "VLV.ntx", s);
    const FieldFormat& f = d.f;
    Rows r(flow, 7);
    r.add(0.2, "Tarifbezeichnung:", f.text("TARIFBEZ"));
    r.add(0, "Dynamik %:", f.number("DYNAMIK"));
    r.add(0, "Beitragszahlungsdauer:", f.text("BEITRDAUER"));
    r.add(0, "Einmalzahlung:", d.amount("EINMALZAHL"));
    r.add(0, "1/12 Garantierte Rente:", d.amount("GARRENTE"));
    r.add(0, "1/12 Gar.Rente incl.Gewinn:", d.amount("GARRENTEG"));
    r.add(0, "Garantiezeit:", f.number("GARANTIE"));
    r.add(0, "Verzicht a.Kapitalisierung:", f.yesNo("VERZICHT"));
    r.add(0, "Bezugsberechtigung:", f.text("BEZUG"));
    r.add(0, "besondere Vereinbarung:", f.text("VEREINBAR"));
    r.add(0, "Abtretung an:", f.text("ABTRETUNG"));
}

void legalProtection(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VRS.dbf", "VRS.ntx", s);
    Rows r(flow, 7);
    // The flag UNBEGRENZT takes precedence over the stored sum: when it is set, DECKSUMME is not
    // read and the value reads, for example, "EUR Unbegrenzt".
    r.add(0.2, "Deckungssumme:",
          s.currency + " " +
              (d.f.logic("UNBEGRENZT") ? std::string("Unbegrenzt") : d.f.number("DECKSUMME")));
    r.add(0, "Selbstbehalt:", d.amount("SB"));
    previousInsurance(r, d.f);
}

void accident(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VUnfall.dbf", "VUnfall.ntx", s);
    const FieldFormat& f = d.f;
    Rows r(flow, 7);
    r.add(0.2, "verbesserte Gliedertaxe:", f.yesNo("GLIEDERTAX"));
    r.add(0, "Gefahrengruppe:", f.text("GEFAHREN"));
    r.add(0, "Todesfallsumme:", d.amount("TODESFALL"));
    r.add(0, "Übergangsgeld:", d.amount("UBERGELD"));
    r.add(0, "Invaliditätssumme:", d.amount("INVALID"));
    r.add(0, "Zahlung ab %:", f.number("ZAHLUNG"));
    r.add(0, "Progression %", f.number("PROGRESS"));
    r.add(0, "Genesungsgeld:", d.amount("GENESUNG"));
    r.add(0, "Krankenhaustagegeld", d.amount("KHT"));
    r.add(0, "Kosmetische Operationen:", d.amount("KOSMETISCH"));
    r.add(0, "Überführungskosten:", d.amount("TODUNDWEG"));
    r.add(0, "Unfallrente 1/12:", d.amount("UNFRENTE"));
    r.add(0, "Dynamik %:", f.number("DYNAMIK"));
    previousInsurance(r, f);
}

void residential(RowFlow& flow, const CoverOrderSection& s) {
    DetailRow d("VWohn.dbf", "VWohn.ntx", s);
    const FieldFormat& f = d.f;
    Rows r(flow, 7);
    r.add(0.2, "Bauartklasse/Tarifzone:", f.text("BAUART") + "  " + f.text("TARIFZONE"));
    r.add(0, "Dacheindeckung:", f.text("DACH"));
    r.add(0, "Versicherungswert 1914:", d.amount("WERT1914"));
    // The year in the label comes from the caller, not from the table: with s.year 2005 the label
    // is "Versicherungswert 2005:". The row above has the fixed year 1914 and a field of its own.
    r.add(0, "Versicherungswert " + std::to_string(s.year) + ":", d.amount("WERT"));
    r.add(0, "Unterversicherungsverzicht ?", f.yesNo("UVERZICHT") + "  " + f.text("UVERZICHT2"));
    // Four cells in one row, which Rows cannot express, so the row goes straight to the flow. The
    // percentage stands at the usual value column 7, followed by "bis: " at 10 and the upper limit
    // at 14.
    flow.add(0, kCoverordersectionsArial11,
             {{0, "SB pro Versicherungsfall:"},
              {7, "% " + f.number("SBPRO")},
              {10, "bis: "},
              {14, d.amount("SB")}});
    r.add(0, "Rohbauschutz beitragsfrei:", f.number("ROHBAU") + " Monate");
    r.add(0, "Überspannungsschäden ?", f.yesNo("UBERSPANN"));
    previousInsurance(r, f);
}

}  // namespace

// The first matching prefix decides. The result says only that the line has a section; since the
// section functions return nothing, true does not mean that a detail row was found.
bool addLineSection(RowFlow& flow, std::string_view line, const CoverOrderSection& s) {
    if (rt::equalsPrefix(line, "Bausparen")) {
        buildingSavings(flow, s);
    } else if (rt::equalsPrefix(line, "Fonds")) {
        // A known line without a section answers the same as an unknown one and leaves the flow
        // untouched.
        return false;
    } else if (rt::equalsPrefix(line, "Hausrat")) {
        household(flow, s);
    } else if (rt::equalsPrefix(line, "Haftpflicht")) {
        liability(flow, s);
    } else if (rt::equalsPrefix(line, "Kraftfahrt") || rt::equalsPrefix(line, "Kranken-PKV")) {
        return false;
    } else if (rt::equalsPrefix(line, "Leben") || rt::equalsPrefix(line, "Rente-privat")) {
        life(flow, s);
    } else if (rt::equalsPrefix(line, "Rechtsschutz")) {
        legalProtection(flow, s);
    } else if (rt::equalsPrefix(line, "Unfall")) {
        accident(flow, s);
    } else if (rt::equalsPrefix(line, "Wohngebäude")) {
        residential(flow, s);
    } else {
        return false;
    }
    return true;
}

// Each call opens VKFZ.dbf and seeks the contract again, so the parts do not depend on one
// another. Parts 1 and 2 return early; any other number runs on into the code of part 3.
void addMotorPart(RowFlow& flow, int part, const CoverOrderSection& s) {
    DetailRow d("VKFZ.dbf", "VKFZ.ntx", s);
    const FieldFormat& f = d.f;
    Rows r(flow, 6);
    if (part == 1) {
        r.add(0.3, "Deckungskarte Nr.:", f.text("DECKKARTE"));
        r.add(0, "ausgehändigt am:", f.text("AUSGEDAT"));
        r.add(0, "ausgehändigt an ?", f.text("AN"));
        r.add(0, "Ersatzkarte Nr.:", f.text("ERSATZKNR"));
        r.add(0, "ausgehändigt am:", f.text("EAUSGEDAT"));
        r.add(0, "ausgehändigt an ?", f.text("EAN"));
        r.add(0, "Inter.Vers.Bestätigungs-Nr.:", f.text("INTVERSBNR"));
        r.add(0, "ausgehändigt am:", f.text("IVAUSGEDAT"));
        r.add(0, "gültig bis:", f.text("IVGUELTIG"));
        r.add(0, "Führerschein seit:", f.text("SCHEINDAT"));
        r.add(0, "Behörde:", f.text("BEHOERDE"));
        return;
    }
    if (part == 2) {
        // The page break is set on the first row of the part, through the reference that add
        // returns. A row put in front of this one would have to take over the flag, or it would
        // end up on the page before.
        r.add(0, "WKZ/KFZ-Art:", f.text("KFZART")).newPage = true;
        r.add(0, "Abweichender Standort:", f.text("ABWSTO"));
        r.add(0, "Erstzulassung:", f.text("ERSTZULASS"));
        r.add(0, "Hersteller Nr.:", f.text("HERSTNR"));
        r.add(0, "Typenschlüssel:", f.text("TYPSCHL"));
        r.add(0, "Neuwert:", d.amount("NEUWERT"));
        r.add(0, "Hersteller:", f.text("HERSTELLER"));
        r.add(0, "Typreihe:", f.text("TYPREIHE"));
        r.add(0, "Bezeichnung:", f.text("BEZEICH"));
        r.add(0, "Fahrgestellnr.:", f.text("FAHRGESTEL"));
        r.add(0, "KHKlasse:", f.text("KHKLASSE"));
        r.add(0, "TKKlasse:", f.text("TKKLASSE"));
        r.add(0, "VKKlasse:", f.text("VKKLASSE"));
        r.add(0, "KW:", f.number("KW"));
        r.add(0, "PS:", f.number("PS"));
        r.add(0.3, "Hubraum:", f.number("HUBRAUM"));
        r.add(0, "Gewicht:", f.number("GEWICHT"));
        r.add(0, "Nutzlast:", f.number("NUTZLAST"));
        r.add(0, "Tarifgruppe:", f.text("TARIFGRUPP"));
        r.add(0, "km pro Jahr:", f.number("KMPROJAHR"));
        r.add(0, "Nutzung:", f.text("NUTZUNG"));
        r.add(0, "Nutzer:", f.text("NUTZER"));
        r.add(0, "Stellplatz:", f.text("STELLPLATZ"));
        r.add(0, "Wegfahrsperre ?", f.yesNo("WEGFAHR"));
        r.add(0, "Katalysator ?", f.yesNo("KAT"));
        r.add(0, "Erstbesitzer ?", f.yesNo("ERSTBESITZ"));
        r.add(0, "Jahreswagen ?", f.yesNo("JAHRESWAG"));
        r.add(0, "Halter ?", f.yesNo("HALTER"));
        r.add(0.5, "Haftpflicht Schadfr.-Dat.:", f.text("HSFRDAT"));
        r.add(0, "Haftpflicht Klasse.:", f.text("HSFRKLASSE"));
        r.add(0, "Deckungssumme:", d.textAmount("DECKSUMME"));
        r.add(0, "Kasko Typ:", f.text("KASKOTYP"));
        r.add(0, "SB Vollkasko:", d.textAmount("SBVK"));
        r.add(0, "Fahrzeug Schadfr.-Dat.:", f.text("FSFRDAT"));
        r.add(0, "Fahrzeug Klasse:", f.text("FSFRKLASSE"));
        r.add(0, "SB Teilkasko:", d.textAmount("SBTK"));
        return;
    }
    // Trimmed so that a field filled with blanks counts as empty and the comparison with
    // "Namensnennung" is not upset by padding.
    const std::string kind = rt::trim(f.text("IUNFART"));
    r.add(0.5, "Insassenunfall:", kind.empty() ? "keine" : f.text("IUNFART")).newPage = true;
    // The first name depends on the kind of cover, whereas names 2 to 14 below are printed
    // whenever they are filled, whatever the kind is.
    if (kind == "Namensnennung") r.value(0, 6, f.text("IUNAME01"));
    for (int n = 2; n <= 14; ++n) {
        // The field names carry two digits, so numbers below 10 need the extra zero: 9 gives
        // IUNAME09 and 10 gives IUNAME10.
        const std::string field = (n < 10 ? "IUNAME0" : "IUNAME") + std::to_string(n);
        if (!rt::trim(f.text(field)).empty()) r.value(0, 6, f.text(field));
    }
    r.add(0.3, "VS bei Tod:", d.amount("IUVSTOD"));
    r.add(0, "VS bei Invalidität:", d.amount("IUVSINV"));
    r.add(0, "Krankenhaustagegeld:", d.amount("IUKHTG"));
    r.add(0, "Krankentagegeld:", d.amount("IUKTG"));
    r.add(0, "Genesungsgeld:", d.amount("IUGENG"));
    r.add(0.5, "Gesamtwert Sonderzubehör:", d.amount("SZBSUMME"));
    // Added before the accessories table is opened, so the heading appears even when no accessory
    // follows.
    flow.add(0.3, kCoverordersectionsArial11, {{0, "Art Sonderzubehör/Wert:"}});
    ReadTable accessories(shell::programFolders().programFolder(), "VKFZSZB.dbf", {"VKFZSZB.ntx"});
    // The key is read from the motor row that was found, not from s.contractNumber. It becomes 0
    // when the table is not open or stands at its end, and 0 then skips the accessories
    // altogether.
    const double number = d.t.isOpen() && !d.t->eof() ? d.t->fieldGet("V_NR").asNumber() : 0;
    if (accessories.isOpen() && number != 0 && seekContractRows(*accessories, number)) {
        const FieldFormat a(*accessories);
        // Walks on from the first row found until V_NR changes, which relies on the index keeping
        // a contract's rows together. With rows 5, 5, 7 and number 5 it prints two and stops at 7.
        // The test for the end comes first, so no field is read behind the last row.
        for (; !accessories->eof() && accessories->fieldGet("V_NR").asNumber() == number;
             accessories->skip(1))
            flow.add(0, kCoverordersectionsArial11,
                     {{0, a.text("SZBART"), 10.0}, {10, a.amount("SZBWERT", s.currency)}});
    }
    // The same three fields as in previousInsurance, but with a gap of 0.5 instead of 0.2 before
    // the first. A change to the labels there has to be repeated here.
    r.add(0.5, "Vorversicherung Ges.:", f.text("VORGES"));
    r.add(0, "Vor-Vers. #.:", f.text("VORVERSNR"));
    r.add(0, "Schäden Zahl/Art/Höhe:", f.text("VORSCHAD"));
}

}  // namespace reports
