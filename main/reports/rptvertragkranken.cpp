// The health section (two stages), the life and private pension section and the stand-alone
// disability section.

#include "main/reports/rptvertrag.h"
#include "main/reports/sheetwriter.h"
#include "platform/dbf/dbserver.h"

namespace reports {

// Prints one health row over two pages. The tables are static because they hold only labels, kinds
// and field names, which do not change with the contract; the values come through k at the moment
// of printing.
void RPTVERTRAG::PRINTKRANKEN(SheetWriter& sheet) {
    ReadTable health(folder_, "VKranken.dbf", {"VKranken.ntx"});
    seekCustomerRow(*health, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat k(*health);
    using K = FieldKind;
    // Labels such as Erhalt:, Karenz: or Betrag: come back in several groups and get their meaning
    // from the tariff row above them, so the order is part of the form. ZAHKONS belongs to Zahn
    // Tarif, TGKARR1 and TGK1BETRAG to TG1.
    static const FieldRow kStage1[] = {
        {0.3, "Kompakt Tarif:", K::Text, "KOMTARIF"},
        {0, "Kompakt Beitrag:", K::Amount, "KOMBEITRAG"},
        {0, "Ambulant Tarif:", K::Text, "AMBTARIF"},
        {0, "Ambulant Beitrag:", K::Amount, "AMBBEITRAG"},
        {0, "Stationär Tarif:", K::Text, "STATARIF"},
        {0, "Stationär Beitrag:", K::Amount, "STABEITRAG"},
        {0, "Unterbringung:", K::Text, "STABETT"},
        {0, "Chefarzterstattung:", K::Text, "STAGOAE"},
        {0, "Zahn Tarif:", K::Text, "ZAHTARIF"},
        {0, "Zahn Beitrag:", K::Amount, "ZAHBEITRAG"},
        {0, "Erhalt:", K::Percent, "ZAHKONS"},
        {0, "Ersatz:", K::Percent, "ZAHPROTH"},
        {0, "Kieferorthopädie:", K::Percent, "ZAHKFO"},
        {0, "Summenbegrenzung:", K::Amount, "ZAHSUMBEGR"},
        {0, "1.Jahr:", K::Amount, "ZAH1JAHR"},
        {0, "2.Jahr:", K::Amount, "ZAH2JAHR"},
        {0, "3.Jahr:", K::Amount, "ZAH3JAHR"},
        {0, "4.Jahr:", K::Amount, "ZAH4JAHR"},
        {0, "5.Jahr:", K::Amount, "ZAH5JAHR"},
        {0, "priv.Student.KV Tarif:", K::Text, "PSKVTARIF"},
        {0, "PSKV Beitrag:", K::Amount, "PSKVBEITR"},
        {0, "TG1 Tarif:", K::Text, "TGTARIF1"},
        {0, "Gesellschaft:", K::Text, "TG1GESELL"},
        {0, "TG1 Beitrag:", K::Amount, "TGBEITRAG1"},
        {0, "Karenz:", K::Days, "TGKARR1"},
        {0, "Betrag: ", K::Amount, "TGK1BETRAG"},
    };
    sheet.rows(kStage1, k, word_);

    // The break falls between the TG1 and the TG2 rows, so that no tariff group is split over two
    // pages.
    sheet.newPage();
    // The supplementary tariffs repeat groups of the basic ones under names with a Z, but the
    // names cannot be derived by rule. A dbf field name holds at most ten characters: ZAHSUMBEGR,
    // already ten long, becomes ZAHZSUMBEG, and TGBEITRAG1 becomes TGZBEITR1. The groups are not
    // full copies either: Stationär Zusatz has no counterpart to STAGOAE. A new row needs the name
    // exactly as the table has it.
    static const FieldRow kStage2[] = {
        {0.5, "TG2 Tarif:", K::Text, "TGTARIF2"},
        {0, "Gesellschaft:", K::Text, "TG2GESELL"},
        {0, "TG2 Beitrag:", K::Amount, "TGBEITRAG2"},
        {0, "Karenz:", K::Days, "TGKARR2"},
        {0, "Betrag: ", K::Amount, "TGK2BETRAG"},
        {0.3, "TG3 Tarif:", K::Text, "TGTARIF3"},
        {0, "Gesellschaft:", K::Text, "TG3GESELL"},
        {0, "TG3 Beitrag:", K::Amount, "TGBEITRAG3"},
        {0, "Karenz:", K::Days, "TGKARR3"},
        {0, "Betrag: ", K::Amount, "TGK3BETRAG"},
        {0.3, "TG1 Zusatz Tarif:", K::Text, "TGZTARIF1"},
        {0, "Gesellschaft:", K::Text, "TGZ1GESELL"},
        {0, "TG1 Zusatz Beitrag:", K::Amount, "TGZBEITR1"},
        {0, "Karrenz:", K::Days, "TGZKARR1"},
        {0, "Betrag: ", K::Amount, "TGZK1BETR"},
        {0, "TG2 Zusatz Tarif:", K::Text, "TGZTARIF2"},
        {0, "Gesellschaft:", K::Text, "TGZ2GESELL"},
        {0, "TG2 Zusatz Beitrag:", K::Amount, "TGZBEITR2"},
        {0, "Karrenz:", K::Days, "TGZKARR2"},
        {0, "Betrag: ", K::Amount, "TGZK2BETR"},
        {0, "Pflegepflicht Tarif:", K::Text, "PFPFTARIF"},
        {0, "Pflegepflicht Beitrag:", K::Amount, "PFPFBEITR"},
        {0, "Pflegezusatz Tarif:", K::Text, "PFZTARIF"},
        {0, "Pflegezusatz Beitrag:", K::Amount, "PFZBEITRAG"},
        {0, "Ambulant Zusatz Tarif:", K::Text, "AMBZTARIF"},
        {0, "Ambulant Zusatz Beitrag:", K::Amount, "AMBZBEITR"},
        {0, "Stationär Zusatz Tarif:", K::Text, "STAZTARIF"},
        {0, "Stationär Zusatz Beitrag:", K::Amount, "STAZBEITR"},
        {0, "Unterbringung:", K::Text, "STAZBETT"},
        {0, "Zahn Zusatz Tarif:", K::Text, "ZAHZTARIF"},
        {0, "Zahn Zusatz Beitrag:", K::Amount, "ZAHZBEITR"},
        {0, "Erhalt:", K::Percent, "ZAHZKONS"},
        {0, "Ersatz:", K::Percent, "ZAHZPROTH"},
        {0, "Kieferorthopädie:", K::Percent, "ZAHZKFO"},
        {0, "Summenbegrenzung:", K::Amount, "ZAHZSUMBEG"},
        {0, "1.Jahr:", K::Amount, "ZAHZ1JAHR"},
        {0, "2.Jahr:", K::Amount, "ZAHZ2JAHR"},
        {0, "3.Jahr:", K::Amount, "ZAHZ3JAHR"},
        {0, "4.Jahr:", K::Amount, "ZAHZ4JAHR"},
        {0, "5.Jahr:", K::Amount, "ZAHZ5JAHR"},
        {0, "Krankenhaustagegeld Tarif:", K::Text, "KHTTARIF"},
        {0, "KHT Beitrag:", K::Amount, "KHTBEITRAG"},
        {0, "KHT Betrag", K::Amount, "KHTBETRAG"},
        {0, "GRG Tarif:", K::Text, "GRGTARIF"},
        {0, "GRG Beitrag:", K::Amount, "GRGBEITRAG"},
    };
    sheet.rows(kStage2, k, word_);
}

// Prints life insurance and private pension from one row in a single list: a contract of either
// kind gets the labels of both, and the pension lines start at GARRENTE.
void RPTVERTRAG::PRINTLEBEN(SheetWriter& sheet) {
    ReadTable life(folder_, "VLV.dbf", {"VLV.ntx"});
    seekCustomerRow(*life, key_, FieldFormat(contracts_).value("V_NR"));
    using K = FieldKind;
    // Rows whose label already carries the percent sign, such as Dynamik %:, use Number, where the
    // health section uses Percent with labels that lack the sign. Beitragszahlungsdauer: is
    // formatted as a date here, while the disability section gives its payment period as a plain
    // number of years, so the kinds are not interchangeable.
    static const FieldRow kRows[] = {
        {0.3, "Tarifbezeichnung:", K::Text, "TARIFBEZ"},
        {0, "Versicherungssumme:", K::Amount, "VERSSUMME"},
        {0, "Ablaufleistung:", K::Amount, "ABLAUF"},
        {0, "Kapitalabfindung incl. Gewinn:", K::Amount, "KAPABF"},
        {0, "Zusatz / Unfalltod:", K::Amount, "UNFALLTOD"},
        {0, "Beitragsbefreiung ab %:", K::Number, "BEFREIUNG"},
        {0, "BU-Rente ab %:", K::Number, "BURENTEPRO"},
        {0, "BU-Rente:", K::Amount, "BURENTE"},
        {0, "Dynamik %:", K::Number, "DYNAMIK"},
        {0, "Beitragszahlungsdauer:", K::Date, "BEITRDAUER"},
        {0, "Einmalzahlung:", K::Amount, "EINMALZAHL"},
        {0.5, "1/12 Garantierte Rente:", K::Amount, "GARRENTE"},
        {0, "1/12 Gar.Rente incl.Gewinn:", K::Amount, "GARRENTEG"},
        {0, "Garantiezeit:", K::Number, "GARANTIE"},
        {0, "Verzicht a.Kapitalisierung:", K::YesNo, "VERZICHT"},
        {0, "Bezugsberechtigung:", K::Text, "BEZUG"},
        {0, "besondere Vereinbarung:", K::Text, "VEREINBAR"},
        {0, "Abtretung an:", K::Text, "ABTRETUNG"},
    };
    sheet.rows(kRows, FieldFormat(*life), word_);
}

void RPTVERTRAG::PRINTBUSELB(SheetWriter& sheet) {
    ReadTable disability(folder_, "VBUSelb.dbf", {"VBUSelb.ntx"});
    seekCustomerRow(*disability, key_, FieldFormat(contracts_).value("V_NR"));
    const FieldFormat b(*disability);
    // word_ is put in front by hand because the line uses the bare number: with EUR in word_ and a
    // BURENTE that reads 12000, the value is EUR 12000.
    sheet.line("BU-Jahresrente:", word_ + " " + b.bare("BURENTE"), 0.3);
    using K = FieldKind;
    // The units stand in the labels, years for the durations and months for KARENZ, so these rows
    // use Bare. The health section does it the other way: its Karenz: label names no unit and the
    // kind is Days. Changing a kind here means changing the label with it.
    static const FieldRow kRows[] = {
        {0, "Leistung % Regelung:", K::Text, "REGEL"},
        {0, "Eintrittsalter in Jahren:", K::Bare, "EINTRITT"},
        {0, "Versicherungsdauer in Jahren:", K::Bare, "VDAUER"},
        {0, "Leistungsdauer in Jahren:", K::Bare, "LDAUER"},
        {0, "Beitragszahlungsdauer in Jahren:", K::Bare, "BDAUER"},
        {0, "Karenzzeit in Monaten:", K::Bare, "KARENZ"},
        {0, "Dynamik in %:", K::Bare, "DYNAMIK"},
        {0, "Überschußverwendung:", K::Text, "VERWEND"},
    };
    sheet.rows(kRows, b, word_);
}

}  // namespace reports
