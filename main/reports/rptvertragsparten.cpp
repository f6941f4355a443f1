// The sections of building savings, funds, statutory pension, legal protection, accident and
// residential building: label rows of the contract's row of the line table.

#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"

namespace reports {

namespace {

using K = FieldKind;

// The line for VORGES is not part of the table, because its spacing differs: 0.3 in the legal
// section, 0.5 in the accident and building sections. The three sections print it themselves
// directly before these rows.
constexpr FieldRow kRptvertragspartenPriorInsurance[] = {
    {0, "Vor-Vers. #.:", K::Text, "VORVERSNR"},
    {0, "Schäden Zahl/Art/Höhe:", K::Text, "VORSCHAD"},
};

// The answers to the long questions stand at column 14.
constexpr double kAnswerColumn = 14.0;

}  // namespace

void RPTVERTRAG::printBausparen(SheetWriter& sheet) {
    ReadTable savings(folder_, "VBausp.dbf", {"VBausp.ntx"});
    seekCustomerRow(*savings, key_, FieldFormat(contracts_).value("V_NR"));
    // TILGUNG is a rate per thousand, while MINDEST, GZINS and DZINS are per cent, so the kinds
    // must not be evened out.
    static const FieldRow kRows[] = {
        {0.3, "Optionstarif ?", K::YesNo, "OPTION"},
        {0, "Bausparsumme:", K::Amount, "BAUSPSUMME"},
        {0, "Regelsparbeitrag:", K::Amount, "REGELSPAR"},
        {0, "Tilgungsbeitr.d.Bausp.summe:", K::Promille, "TILGUNG"},
        {0, "Mindestsparguthaben:", K::Percent, "MINDEST"},
        {0, "Zielbewertungszahl:", K::Number, "ZIELZAHL"},
        {0, "Abschlußgebühr:", K::Amount, "ABSCHLGEB"},
        {0, "Kontoführungsgebühr:", K::Amount, "KONTOGEB"},
        {0, "Guthabenzins:", K::Percent, "GZINS"},
        {0, "Darlehenszins:", K::Percent, "DZINS"},
        {0, "vorauss. Zuteilungstermin:", K::Date, "ZUTEILUNG"},
    };
    sheet.rows(kRows, FieldFormat(*savings), word_);
}

// Follows the plain pattern of these sections: open the table, seek the row by customer and
// contract number, print one table of labels. FieldFormat lives only for the call, because no line
// is put together by hand.
void RPTVERTRAG::printFonds(SheetWriter& sheet) {
    ReadTable funds(folder_, "VFonds.dbf", {"VFonds.ntx"});
    seekCustomerRow(*funds, key_, FieldFormat(contracts_).value("V_NR"));
    static const FieldRow kRows[] = {
        {0.3, "Wertpapierkennnummern:", K::Text, "KENNNR"},
        {0, "Anlageform:", K::Text, "ANLAGEFORM"},
        {0, "Risikobereitschaft:", K::Text, "RISIKO"},
        {0, "persönliche Ziele:", K::Text, "ZIELE"},
        {0, "Info-Brief ?", K::YesNo, "INFOBRIEF"},
    };
    sheet.rows(kRows, FieldFormat(*funds), word_);
}

// Prints the same block twice from a single row. The names of the claim fields are put together
// from person, claim and a final digit, 1 for the left column and 2 for the right, so the table
// must hold both full sets.
void RPTVERTRAG::printRenteGesetzlich(SheetWriter& sheet) {
    ReadTable pension(folder_, "VRenteg.dbf", {"VRenteg.ntx"});
    seekCustomerRow(*pension, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat r(*pension);
    const std::string& w = word_;
    // Husband (fields beginning with M), then wife (F), each with today's and the later claim.
    for (const char* person : {"M", "F"}) {
        // A std::string is needed for the joining and for the test against M below, which on const
        // char* would compare addresses.
        const std::string p = person;
        sheet.label(p == "M" ? "Ehemann:" : "Ehefrau:", 0.3);
        sheet.line("geschätzte Ansprüche zum:", r.date(p + "ANSPRDAT"))
            .same(10, "", 10, r.text(p + "LJ") + " Lebensjahr:", -1);
        struct Claim {
            const char* label;
            const char* field;
        };
        // The stems are joined to a letter and a digit, and a dbf field name holds at most ten
        // characters, so a stem may have eight at the most. For F and GRWITWEN the loop reads
        // FGRWITWEN1 and FGRWITWEN2, both exactly ten long.
        static const Claim kClaims[] = {
            {"Alters-", "ALTERS"},
            {"BU-", "BU"},
            {"EU-", "EU"},
            {"gr. Witwen/r-", "GRWITWEN"},
            {"kl. Witwen/r-", "KLWITWEN"},
            {"gr. Waisen-", "GRWAISEN"},
            {"kl. Waisen--", "KLWAISEN"},
        };
        // Set again for each person, so the small extra space falls before the Alters- line of
        // both blocks.
        bool first = true;
        for (const Claim& c : kClaims) {
            const std::string field = p + c.field;
            sheet.line(c.label, r.amount(field + "1", w), first ? 0.1 : 0.0)
                .same(10, "", 10, r.amount(field + "2", w));
            first = false;
        }
    }
}

void RPTVERTRAG::printRechtsschutz(SheetWriter& sheet) {
    ReadTable legal(folder_, "VRS.dbf", {"VRS.ntx"});
    seekCustomerRow(*legal, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat r(*legal);
    // With UNBEGRENZT set, the stored DECKSUMME is not shown, whatever it holds.
    sheet.line(
        "Deckungssumme:", r.logic("UNBEGRENZT") ? "Unbegrenzt" : r.amount("DECKSUMME", word_), 0.3);
    sheet.line("Selbstbehalt:", r.amount("SB", word_));
    static const FieldRow kQuestions[] = {
        {0.3, "Prüfung der Erfolgsaussichten durch eigenen Anwalt ?", K::YesNo, "ANWALT"},
        {0, "Auf Urlaubsreise weltweiter Versicherungsschutz ?", K::YesNo, "WELTWEIT"},
        {0, "VerkehrsRS - Pauschalsystem für alle zugelassenen Kfz ?", K::YesNo, "PAUSCHAL"},
        {0, "VerkehrsRS - Prämiennachlaß von %, da Haftpflicht-SFR-Klasse", K::Percent, "NACHLASS"},
        {0, "VerkehrsRS - Lebenspartner, Kinder, Radfahrer mitversichert ?", K::YesNo, "MITVERS"},
        {0, "VerkehrsRS - Schutz auch bei Park- u. Halteverstößen ?", K::YesNo, "PARKVERBOT"},
        {0, "MieterRS im PrivatRS automatisch enthalten ?", K::YesNo, "MIETERRS"},
    };
    // The questions are longer than ordinary labels, so the answers move to column 14. NACHLASS,
    // the one percentage among the yes/no rows, goes to the same column.
    sheet.rows(kQuestions, r, word_, kAnswerColumn);
    sheet.line("Vorversicherung Ges.:", r.text("VORGES"), 0.3);
    sheet.rows(kRptvertragspartenPriorInsurance, r, word_);
}

void RPTVERTRAG::printUnfall(SheetWriter& sheet) {
    ReadTable accident(folder_, "VUnfall.dbf", {"VUnfall.ntx"});
    seekCustomerRow(*accident, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat u(*accident);
    // Zahlung ab %: occurs twice: ZAHLUNG belongs to the disability sum, ZAHLUNGAB to the accident
    // pension. The note fields BEM1 to BEM4 likewise depend on their position, after progression,
    // recovery money, hospital money and pension.
    static const FieldRow kStage1[] = {
        {0.3, "verbesserte Gliedertaxe:", K::YesNo, "GLIEDERTAX"},
        {0, "Gefahrengruppe:", K::Text, "GEFAHREN"},
        {0, "Todesfallsumme:", K::Amount, "TODESFALL"},
        {0, "Übergangsgeld:", K::Amount, "UBERGELD"},
        {0, "Invaliditätssumme:", K::Amount, "INVALID"},
        {0, "Zahlung ab %:", K::Number, "ZAHLUNG"},
        {0, "Progression %", K::Number, "PROGRESS"},
        {0, "Progression/Notiz", K::Text, "BEM1"},
        {0, "Genesungsgeld:", K::Amount, "GENESUNG"},
        {0, "Dauer/Tage:", K::Number, "GENESTAGE"},
        {0, "Dauer-Tage/Notiz", K::Text, "BEM2"},
        {0, "Krankenhaustagegeld", K::Amount, "KHT"},
        {0, "Dauer/Tage", K::Number, "KHTTAGE"},
        {0, "Dauer-Tage/Notiz", K::Text, "BEM3"},
        {0, "Kosmetische Operationen:", K::Amount, "KOSMETISCH"},
        {0, "Überführungskosten:", K::Amount, "TODUNDWEG"},
        {0, "Kurkostenbeihilfe:", K::Amount, "KURKOSTEN"},
        {0, "Bergungskosten:", K::Amount, "BERGUNG"},
        {0, "Unfallrente 1/12:", K::Amount, "UNFRENTE"},
        {0, "Dynamik %:", K::Number, "DYNAMIK"},
        {0, "Zahlung ab %:", K::Number, "ZAHLUNGAB"},
        {0, "Dauer/Tage", K::Number, "DAUERTAGE"},
        {0, "Dauer-Tage/Notiz", K::Text, "BEM4"},
    };
    sheet.rows(kStage1, u, word_);
    sheet.newPage();
    sheet.line("Vorversicherung Ges.:", u.text("VORGES"), 0.5);
    sheet.rows(kRptvertragspartenPriorInsurance, u, word_);
}

void RPTVERTRAG::printWohngebaeude(SheetWriter& sheet) {
    ReadTable building(folder_, "VWohn.dbf", {"VWohn.ntx"});
    seekCustomerRow(*building, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat b(*building);
    const std::string& w = word_;
    // The year comes from today's date, not from the contract: printed in 2024, the two labels
    // read 2024. FAKTOR and WERT are printed as stored; nothing here converts them to that year.
    const std::string year = std::to_string(rt::clock().today().year());
    sheet.line("Bauartklasse/Tarifzone:", b.text("BAUART") + "  " + b.text("TARIFZONE"), 0.3);
    sheet.line("Dacheindeckung:", b.text("DACH"));
    sheet.line("Versicherungswert 1914:", b.amount("WERT1914", w));
    sheet.line("gleitend.Neuwertfaktor " + year + ":", b.number("FAKTOR"));
    sheet.line("Versicherungswert " + year + ":", b.amount("WERT", w));
    sheet.line("Unterversicherungsverzicht ?", b.yesNo("UVERZICHT") + "  " + b.text("UVERZICHT2"));
    sheet.line("SB pro Versicherungsfall:", "% " + b.number("SBPRO"))
        .same(10, "bis: ", 14, b.amount("SB", w));
    // A label without a value: it heads the distance in the next line, so the two must stay
    // together.
    sheet.label("Gast und Unterhaltungsstation");
    sheet.line("in Meter Entfernung:", b.number("GASTM"));
    sheet.line("Rohbauschutz beitragsfrei:", b.number("ROHBAU") + " Monate");
    sheet.line("Überspannungsschäden ?", b.yesNo("UBERSPANN"));
    sheet.line("Neubaurabatt:", "% " + b.number("RABATTPRO") + " bis:" + b.date("RABATTDAT"))
        .same(10, "Kriterien: ", 14, b.text("KRITERIEN"));
    // A question too long for one row is spread over several. The parts before the last have kind
    // None and no field; the last part has the field and shows the answer. The question ending in
    // MEHRKOSTEN takes three rows, those of ZUBEHOER and ROHRE two. Such rows must stay adjacent
    // and in order, or the answer stands beside the wrong text.
    static const FieldRow kQuestions[] = {
        {0.3, "Entschädigungsgrenze für Aufräumungs- u.Abbruchkosten:", K::Percent, "ABBRUCHPRO"},
        {0, "Gebäudebeschädigung durch unbefugte Dritte ?", K::YesNo, "UNBEFUGTE"},
        {0, "Weiteres Zubehör u. sonst. Grundstücksbestandteile, wie Zäune", K::None, ""},
        {0, "o.Beleuchtung, die nicht Teil des Gebäudes sind ?", K::YesNo, "ZUBEHOER"},
        {0, "Mehrkosten die entstehen, daß techn. wiederverwertbare", K::None, ""},
        {0, "Reste infolge behördl. Wiederherstellungsbeschränkung", K::None, ""},
        {0, "nicht mehr verwertet werden dürfen ?", K::YesNo, "MEHRKOSTEN"},
        {0, "Versicherung von Ableitungsrohren auf d.Grundstück, die der", K::None, ""},
        {0, "Entsorgung des versicherten Grundstücks dienen ?", K::YesNo, "ROHRE"},
        {0, "Zustimmung aller Kreditgeber zur Kündigung ?", K::YesNo, "ZUSTIMMUNG"},
    };
    sheet.rows(kQuestions, b, w, kAnswerColumn);

    sheet.newPage();
    sheet.line("Grundbuchauszug angeford.am:", b.date("GRUNDDAT"), 0.5)
        .same(10, "liegt vor ?", 14, b.yesNo("GRUNDBUCH"));
    sheet.line("Vorversicherung Ges.:", b.text("VORGES"), 0.5);
    sheet.rows(kRptvertragspartenPriorInsurance, b, w);
}

}  // namespace reports
