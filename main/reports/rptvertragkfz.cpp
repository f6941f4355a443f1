// The motor section (three stages, with the occupants and the special equipment) and the
// liability section.

#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Closes the third stage of the motor section. The liability section has the same three labels at
// the end of its own table, with 0.3 instead of 0.5 in front, so a changed label or field name has
// to be changed in both.
constexpr FieldRow kRptvertragkfzPriorInsurance[] = {
    {0.5, "Vorversicherung Ges.:", FieldKind::Text, "VORGES"},
    {0, "Vor-Vers. #.:", FieldKind::Text, "VORVERSNR"},
    {0, "Schäden Zahl/Art/Höhe:", FieldKind::Text, "VORSCHAD"},
};

}  // namespace

void RPTVERTRAG::PRINTHAFTPFLICHT(SheetWriter& sheet) {
    ReadTable liability(folder_, "VPHV.dbf", {"VPHV.ntx"});
    seekCustomerRow(*liability, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat l(*liability);
    // The cover sums are text fields: the amount shows the stored text.
    static const FieldRow kRows[] = {
        {0.3, "pauschale Deckungssumme:", FieldKind::Amount, "DECKSUMME"},
        {0, "Selbstbeteiligung:", FieldKind::Amount, "SB"},
        {0, "Personenschäden:", FieldKind::Amount, "PERSONENS"},
        {0, "Sachschäden:", FieldKind::Amount, "SACHSCHAD"},
        {0, "Vermögensschäden:", FieldKind::Amount, "VERMOEGENS"},
        {0, "Mietsachschäden:", FieldKind::Amount, "MIETSCHAD"},
        {0, "Surfbretter:", FieldKind::Number, "SURFBRETT"},
        {0, "Hüten fremder Hunde ?", FieldKind::YesNo, "FREMDHUND"},
        {0, "Ferienwhg. EW-Ausland ?", FieldKind::YesNo, "FERIENWHG"},
        {0, "Bauherrenhaftpflicht:", FieldKind::Amount, "BAUHERREN"},
        {0, "Allmählichkeitsschäden:", FieldKind::Text, "ALLMAEHL"},
        {0, "Selbstfahrende Rasenmäher ?", FieldKind::YesNo, "RASENM"},
        {0, "Spielzeugfahrzeug bis km/H:", FieldKind::Number, "SPIELZEUG"},
        {0, "Alleinstehender Elternteil", FieldKind::YesNo, "ELTERNTEIL"},
    };
    sheet.rows(kRows, l, word_);
    // A table row names a single field, and this line joins two, OELTANK and OBERUNTER. It is
    // therefore written by hand, which splits the liability labels into a table before it and one
    // after it.
    sheet.line("Öltank-Liter/Ort:", l.number("OELTANK") + " " + l.text("OBERUNTER"));
    static const FieldRow kMore[] = {
        {0, "Gewässer.../ Kleingebinde:", FieldKind::Amount, "KLEINGEBIN"},
        {0, "Tagesmütter ?", FieldKind::YesNo, "TAGESMUTTI"},
        {0, "Schlüsselschäden", FieldKind::Amount, "SCHLUESSEL"},
        {0, "Vorsorgeversicherung:", FieldKind::Amount, "VORSORGE"},
        {0.3, "Vorversicherung Ges.:", FieldKind::Text, "VORGES"},
        {0, "Vor-Vers. #.:", FieldKind::Text, "VORVERSNR"},
        {0, "Schäden Zahl/Art/Höhe:", FieldKind::Text, "VORSCHAD"},
    };
    sheet.rows(kMore, l, word_);
}

// Works through one motor row in three stages, separated by the two newPage calls. m keeps reading
// that row throughout, also after the equipment has been run through, because the equipment is
// opened as a table of its own. found guards the equipment alone; the label rows are printed with
// or without a motor row.
void RPTVERTRAG::PRINTKRAFTFAHRT(SheetWriter& sheet) {
    ReadTable motor(folder_, "VKFZ.dbf", {"VKFZ.ntx"});
    const bool found = seekCustomerRow(*motor, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat m(*motor);
    const std::string& w = word_;

    // The label ausgehändigt am: occurs three times and does not say which card it belongs to;
    // only the order ties it to the number printed above: AUSGEDAT to DECKKARTE, EAUSGEDAT to
    // ERSATZKNR, IVAUSGEDAT to INTVERSBNR. A row moved out of its group would print under the
    // wrong card.
    static const FieldRow kStage1[] = {
        {0.3, "Deckungskarte Nr.:", FieldKind::Text, "DECKKARTE"},
        {0, "ausgehändigt am:", FieldKind::Date, "AUSGEDAT"},
        {0, "ausgehändigt an ?", FieldKind::Text, "AN"},
        {0, "Ersatzkarte Nr.:", FieldKind::Text, "ERSATZKNR"},
        {0, "ausgehändigt am:", FieldKind::Date, "EAUSGEDAT"},
        {0, "ausgehändigt an ?", FieldKind::Text, "EAN"},
        {0, "Inter.Vers.Bestätigungs-Nr.:", FieldKind::Text, "INTVERSBNR"},
        {0, "ausgehändigt am:", FieldKind::Date, "IVAUSGEDAT"},
        {0, "gültig bis:", FieldKind::Date, "IVGUELTIG"},
        {0, "Führerschein seit:", FieldKind::Date, "SCHEINDAT"},
        {0, "Behörde:", FieldKind::Text, "BEHOERDE"},
        {0, "WKZ/KFZ-Art:", FieldKind::Text, "KFZART"},
        {0, "Abweichender Standort:", FieldKind::Text, "ABWSTO"},
        {0, "Erstzulassung:", FieldKind::Date, "ERSTZULASS"},
        {0, "Hersteller Nr.:", FieldKind::Text, "HERSTNR"},
        {0, "Typenschlüssel:", FieldKind::Text, "TYPSCHL"},
        {0, "Neuwert:", FieldKind::Amount, "NEUWERT"},
        {0, "Hersteller:", FieldKind::Text, "HERSTELLER"},
        {0, "Typreihe:", FieldKind::Text, "TYPREIHE"},
        {0, "Bezeichnung:", FieldKind::Text, "BEZEICH"},
        {0, "Fahrgestellnr.:", FieldKind::Text, "FAHRGESTEL"},
        {0, "KHKlasse:", FieldKind::Text, "KHKLASSE"},
        {0, "TKKlasse:", FieldKind::Text, "TKKLASSE"},
        {0, "VKKlasse:", FieldKind::Text, "VKKLASSE"},
        {0, "KW:", FieldKind::Number, "KW"},
        {0, "PS:", FieldKind::Number, "PS"},
    };
    sheet.rows(kStage1, m, w);

    // Second stage: vehicle use, classes, former and new tariff, occupants.
    sheet.newPage();
    static const FieldRow kStage2[] = {
        {0.3, "Hubraum:", FieldKind::Number, "HUBRAUM"},
        {0, "Gewicht:", FieldKind::Number, "GEWICHT"},
        {0, "Nutzlast:", FieldKind::Number, "NUTZLAST"},
        {0, "Tarifgruppe:", FieldKind::Text, "TARIFGRUPP"},
        {0, "km pro Jahr:", FieldKind::Number, "KMPROJAHR"},
        {0, "Nutzung:", FieldKind::Text, "NUTZUNG"},
        {0, "Nutzer:", FieldKind::Text, "NUTZER"},
        {0, "Stellplatz:", FieldKind::Text, "STELLPLATZ"},
        {0, "Wegfahrsperre ?", FieldKind::YesNo, "WEGFAHR"},
        {0, "Katalysator ?", FieldKind::YesNo, "KAT"},
        {0, "Erstbesitzer ?", FieldKind::YesNo, "ERSTBESITZ"},
        {0, "Jahreswagen ?", FieldKind::YesNo, "JAHRESWAG"},
        {0, "Halter ?", FieldKind::YesNo, "HALTER"},
        {0.5, "Haftpflicht Schadfr.-Dat.:", FieldKind::Date, "HSFRDAT"},
    };
    sheet.rows(kStage2, m, w);
    // Character fields of a dbf table are padded with blanks to their width. The trim keeps class
    // and percentage together, so a class stored as SF5 with trailing blanks and a percentage of
    // 55 print as SF5 55.
    sheet.line("Haftpflicht Klasse.:", rt::trim(m.text("HSFRKLASSE")) + " " + m.text("HPROZENT"));
    sheet.line("Deckungssumme:", m.amount("DECKSUMME", w));

    // Former tariff on the left, the new one on the right.
    struct Pair {
        double gap;
        const char* left;
        // The values are text formatted on the spot and must be owned here; the labels are
        // literals, for which a pointer is enough.
        std::string leftValue;
        const char* right;
        std::string rightValue;
    };
    // Unlike the label tables this array must not be static: it holds the values of the present
    // contract, and a static one would print those of the first contract again for the next. The
    // first pair has no values and serves as the heading of the two columns.
    const Pair pairs[] = {
        {0.5, "Bisherige Tarifierung:", "", "Neue Tarifierung:", ""},
        {0, "Kasko Typ:", m.text("KASKOTYP"), "Kasko Typ:", m.text("KASKOGRUND")},
        {0, "SB Vollkasko:", m.amount("SBVK", w), "SB Grundkasko:", m.amount("SBGRUND", w)},
        {0, "SB Teilkasko:", m.amount("SBTK", w), "SB Unfallkasko:", m.amount("SBUNFALL", w)},
        {0, "Kfz Schadfr.-Dat.:", m.date("FSFRDAT"), "Kfz Schadfr.-Dat.:", m.date("SFRGRUNDD")},
        {0, "Fahrzeug Klasse:", rt::trim(m.text("FSFRKLASSE")) + " " + m.text("FPROZENT"),
         "Fahrzeug Klasse:", rt::trim(m.text("SFRGRUND")) + " " + m.text("SFRGRUNDP")},
    };
    for (const Pair& p : pairs)
        sheet.lineAt(p.left, p.leftValue, 3.0, p.gap).same(8.0, p.right, 11.0, p.rightValue);

    const std::string kind = m.text("IUNFART");
    // Only the test trims: a blank kind prints keine, otherwise the text goes out as read.
    sheet.line("Insassenunfall:", rt::trim(kind).empty() ? "keine" : kind, 0.5);
    // The first name is printed only for a kind that matches Namensnennung, and then even if it is
    // blank. The names from 2 on do not depend on the kind.
    if (rt::equalsPrefix(kind, "Namensnennung")) sheet.value(m.text("IUNAME01"));
    // Builds the field names with two digits: 9 gives IUNAME09, 10 gives IUNAME10. Blank names are
    // passed over, so a gap in the fields leaves no empty row.
    for (int i = 2; i <= 14; ++i) {
        const std::string field = (i < 10 ? "IUNAME0" : "IUNAME") + std::to_string(i);
        const std::string name = m.text(field);
        if (!rt::trim(name).empty()) sheet.value(name);
    }

    // Third stage: occupant sums, special equipment, prior insurance.
    sheet.newPage();
    // The last row has no field: it is the heading for the equipment lines written below it, so it
    // has to stay last.
    static const FieldRow kStage3[] = {
        {0.3, "VS bei Tod:", FieldKind::Amount, "IUVSTOD"},
        {0, "VS bei Invalidität:", FieldKind::Amount, "IUVSINV"},
        {0, "Krankenhaustagegeld:", FieldKind::Amount, "IUKHTG"},
        {0, "Krankentagegeld:", FieldKind::Amount, "IUKTG"},
        {0, "Genesungsgeld:", FieldKind::Amount, "IUGENG"},
        {0.5, "Gesamtwert Sonderzubehör:", FieldKind::Amount, "SZBSUMME"},
        {0.3, "Art Sonderzubehör/Wert:", FieldKind::None, ""},
    };
    sheet.rows(kStage3, m, w);
    if (found) {
        ReadTable equipment(folder_, "VKFZSZB.dbf", {"VKFZSZB.ntx"});
        // The key is read from the motor row, which is why this stands inside the test of found.
        const double number = m.value("V_NR");
        if (seekContractRows(*equipment, number)) {
            const FieldFormat e(*equipment);
            // The equipment rows of a contract must be adjacent in the index order, since the loop
            // stops at the first other number. Testing eof first avoids reading V_NR behind the
            // last row.
            for (; !equipment->eof() && equipment->fieldGet("V_NR").asNumber() == number;
                 equipment->skip(1))
                sheet.value(e.text("SZBART"), 0).same(10.0, "", 10.0, e.amount("SZBWERT", w));
        }
    }
    sheet.rows(kRptvertragkfzPriorInsurance, m, w);
}

}  // namespace reports
