// The German captions of the data fields that column sets show, per layout table.
#include "framework/columncaptions.h"

#include <iterator>
#include <span>

#include "platform/runtime/strings.h"

namespace fw {

namespace {

struct FieldCaption {
    const char* field;  // in capitals
    const char* caption;
};

// The contract's fields that a claim carries too.
constexpr FieldCaption kColumncaptionsContractHead[] = {
    {"ADRESSNR", "Kunden-Nr."}, {"NNAME", "Name"},        {"GEBDAT", "Geb.-Datum"},
    {"V_NR", "Vertrag-Nr."},    {"VERSSPARTE", "Sparte"}, {"GESELL", "Gesellschaft"},
    {"VERSNR", "Vertrags-Nr."},
};

constexpr FieldCaption kColumncaptionsContracts[] = {
    {"SCHADEN", "Schäden offen"},
    {"BEGINN", "Beginn"},
    {"LAUFZEIT", "Laufzeit"},
    {"ENDE", "Ende"},
    {"GEKUENDIGT", "gekündigt"},
    {"KUEGRUND", "Kündigungsgrund"},
    {"KUENDZUM", "gekündigt zum"},
    {"KUENDSCHR", "Kündigung gedruckt"},
    {"KUEFRIST", "Kündigungsfrist"},
    {"ORT_S_FZKZ", "Ort/Sache - FZ/Kennz."},
    {"PERSON", "versicherte Person"},
    {"NETTODAT", "Netto per"},
    {"NETTO", "Nettozahlbeitrag"},
    {"JAHRNETTO", "Jahresnetto"},
    {"RATENPRO", "Ratenzuschlag %"},
    {"RATENZU", "Ratenzuschlag"},
    {"NACHPRO1", "Nachlass 1 %"},
    {"NACHTEXT1", "Nachlass 1"},
    {"NACHLASS1", "Nachlass 1 Betrag"},
    {"NACHPRO2", "Nachlass 2 %"},
    {"NACHTEXT2", "Nachlass 2"},
    {"NACHLASS2", "Nachlass 2 Betrag"},
    {"NACHPRO3", "Nachlass 3 %"},
    {"NACHTEXT3", "Nachlass 3"},
    {"NACHLASS3", "Nachlass 3 Betrag"},
    {"NACHLASSSU", "Nachlässe"},
    {"ZUPRO1", "Zuschlag 1 %"},
    {"ZUTEXT1", "Zuschlag 1"},
    {"ZUSCHLAG1", "Zuschlag 1 Betrag"},
    {"ZUPRO2", "Zuschlag 2 %"},
    {"ZUTEXT2", "Zuschlag 2"},
    {"ZUSCHLAG2", "Zuschlag 2 Betrag"},
    {"ZUSCHLAGSU", "Zuschläge"},
    {"GEBUEHR", "Gebühr"},
    {"VSTEUER", "Vers.-Steuer %"},
    {"VSTEUERDM", "Vers.-Steuer"},
    {"BEITRAG", "Beitrag"},
    {"RUECKSTAND", "Rückstand"},
    {"RUECKDAT", "Rückstand vom"},
    {"ZAHLWEISE", "Zahlweise"},
    {"ZAHLART", "Zahlart"},
    {"KONTOPG", "Konto"},
    {"VRSTATUS", "VR-Status"},
    {"VRPRO", "VR-Anteil %"},
    {"VERTRAG", "Vertrag"},
    {"RISIKONR", "Risikoschlüssel"},
    {"RISIKOBEZ", "Risiko"},
    {"VERMITTLER", "Vermittler"},
    {"NOTIZEN", "Notizen"},
    {"FELD1", "Feld 1"},
    {"FELD2", "Feld 2"},
    {"FELD3", "Feld 3"},
    {"FELD4", "Feld 4"},
    {"INKASSO", "Inkasso"},
    {"DATANTRAG", "Antrag"},
    {"DATFRIST", "Frist"},
    {"DATHAUPT", "Hauptfälligkeit"},
    {"DATNAECHST", "Nächste Fälligkeit"},
    {"VORLDECKAM", "Vorl. Deckung am"},
    {"VORLDECKV", "Vorl. Deckung vom"},
    {"VORLDECKB", "Vorl. Deckung bis"},
    {"ANGELEGT", "Angelegt"},
    {"GEAENDERT", "Geändert"},
    {"ABGGRUND", "Abgangsgrund"},
    {"SBTMV", "Selbstbeteiligung"},
    {"VTGVERL", "Verlängerung"},
    {"GESSCHADEN", "Schäden"},
    {"ERFNETTO", "Netto erfasst"},
    {"WAEHRUNG", "Währung"},
    {"PROVSTATUS", "Vermittlerprovision"},
    {"BEWSUMME", "Bewertungssumme"},
    {"STORESERVE", "Stornoreserve"},
    {"TARIFBEZ", "Tarif"},
};

constexpr FieldCaption kColumncaptionsClaims[] = {
    {"PERSON", "versicherte Person"},
    {"VERTRAG", "Vertrag"},
    {"SCHADZAHL", "Schadenzahl"},
    {"SCHADENART", "Schadenart"},
    {"SCHADKFZ", "KFZ-Schaden"},
    {"SCHADENNR", "Schaden-Nr."},
    {"ERLEDIGT", "Stand"},
    {"INTERNENR", "interne Nr."},
    {"ZUSTAENDIG", "zuständig"},
    {"SCHADENTAG", "Schadentag"},
    {"SCHADENZEI", "Uhrzeit"},
    {"VON", "gemeldet von"},
    {"GEMELDET", "an uns am"},
    {"PER", "gemeldet per"},
    {"VON2", "an Ges. gemeldet von"},
    {"GEMELDET2", "an Ges. am"},
    {"MELDUNG", "Erstmeldung"},
    {"SCHADEN", "Erstmeldung Betrag"},
    {"MELDUNG1", "1. Nachmeldung"},
    {"SCHADEN1", "1. Nachmeldung Betrag"},
    {"MELDUNG2", "2. Nachmeldung"},
    {"SCHADEN2", "2. Nachmeldung Betrag"},
    {"MELDUNG3", "3. Nachmeldung"},
    {"SCHADEN3", "3. Nachmeldung Betrag"},
    {"MELDUNG4", "4. Nachmeldung"},
    {"SCHADEN4", "4. Nachmeldung Betrag"},
    {"GESSCHADEN", "Schaden gesamt"},
    {"ZAHLTEXT1", "1. Zahlung"},
    {"REGU_DATUM", "1. Zahlung am"},
    {"REGUBETRAG", "1. Zahlung Betrag"},
    {"ZAHLTEXT2", "2. Zahlung"},
    {"REGUDATU2", "2. Zahlung am"},
    {"REGUBETR2", "2. Zahlung Betrag"},
    {"ZAHLTEXT3", "3. Zahlung"},
    {"REGUDATU3", "3. Zahlung am"},
    {"REGUBETR3", "3. Zahlung Betrag"},
    {"ZAHLTEXT4", "4. Zahlung"},
    {"REGUDATU4", "4. Zahlung am"},
    {"REGUBETR4", "4. Zahlung Betrag"},
    {"GESREGUBET", "Zahlungen"},
    {"DIFFERENZ", "Differenz"},
    {"MWST_ANTEI", "MwSt.-Abzug %"},
    {"ZAHLAN1", "1. Zahlung an"},
    {"ZAHLAN2", "2. Zahlung an"},
    {"ZAHLAN3", "3. Zahlung an"},
    {"ZAHLAN4", "4. Zahlung an"},
    {"SBVERRDAT", "Selbstbehalt verrechnet am"},
    {"SBVERRBETR", "Selbstbehalt"},
    {"UNTERLAGEN", "Unterlagen fehlen"},
    {"SCHADENORT", "Schadenort"},
    {"ANSPRUCHST", "Anspruchsteller"},
    {"VERURSACHE", "Schadenverursacher"},
    {"HERGANG", "Hergang"},
    {"NOTIZEN", "Notizen"},
    {"ANGELEGT", "Angelegt"},
    {"GEAENDERT", "Geändert"},
    {"SANREDE", "Sachverst. Anrede"},
    {"SZEILE1", "Sachverständiger"},
    {"SZEILE2", "Sachverst. Zeile 2"},
    {"SSTRASSE", "Sachverst. Straße"},
    {"SLAND", "Sachverst. Land"},
    {"SPLZ", "Sachverst. PLZ"},
    {"SORT", "Sachverst. Ort"},
    {"STEL1", "Sachverst. Telefon"},
    {"STEL2", "Sachverst. Telefon 2"},
    {"SFAX", "Sachverst. Fax"},
    {"SAKTZEICH", "Sachverst. Aktenzeichen"},
    {"PANREDE", "Polizei Anrede"},
    {"PZEILE1", "Polizei"},
    {"PZEILE2", "Polizei Zeile 2"},
    {"PSTRASSE", "Polizei Straße"},
    {"PLAND", "Polizei Land"},
    {"PPLZ", "Polizei PLZ"},
    {"PORT", "Polizei Ort"},
    {"PTEL1", "Polizei Telefon"},
    {"PTEL2", "Polizei Telefon 2"},
    {"PFAX", "Polizei Fax"},
    {"PAKTZEICH", "Polizei Aktenzeichen"},
    {"WAEHRUNG", "Währung"},
};

// The address fields of the customer and the household; the fields of the spouse, the children
// and the tax adviser follow the same words with the person in front.
constexpr FieldCaption kColumncaptionsAddresses[] = {
    {"A", "A"},
    {"KENNZ", "Status"},
    {"ADRESSNR", "Kunden-Nr."},
    {"ANREDE", "Anrede"},
    {"FMST", "Familienstand"},
    {"TITEL", "Titel"},
    {"VNAME", "Vorname"},
    {"NNAME", "Nachname"},
    {"GEBDAT", "Geb.-Datum"},
    {"STRASSE", "Straße"},
    {"LAND", "Land"},
    {"PLZ", "PLZ"},
    {"ORT", "Ort"},
    {"TELEFONA", "Telefon A"},
    {"TELEFONB", "Telefon B"},
    {"TELEFONC", "Telefon C"},
    {"TELEFOND", "E-Mail"},
    {"FAX", "Fax"},
    {"BERUFNR", "Berufsschlüssel"},
    {"BSTATUS1", "Berufstatus A"},
    {"BSTATUS2", "Berufstatus B"},
    {"BERUF", "Beruf"},
    {"URSPRUNG", "Ursprung"},
    {"BETRIEB", "Geschäft"},
    {"BETRANSPR", "Ansprechpartner"},
    {"BETRPLZ", "Geschäft PLZ"},
    {"BETRSTRASS", "Geschäft Straße"},
    {"BETRORT", "Geschäft Ort"},
    {"VERDIENST", "Verdienst"},
    {"BETRTEL", "Geschäft Telefon"},
    {"BETRFAX", "Geschäft Fax"},
    {"BRUTTOEK", "Brutto-EK mtl."},
    {"NETTOEK", "Netto-EK mtl."},
    {"ANZG", "Anzahl Gehälter"},
    {"SONSTEK", "Sonstige EK"},
    {"KONTONR", "Konto-Nr."},
    {"BLZ", "BLZ"},
    {"BANK", "Bank"},
    {"KINH", "Kontoinhaber"},
    {"BETRKTONR", "Geschäftskonto"},
    {"BETRBLZ", "Geschäft BLZ"},
    {"BETRBANK", "Geschäft Bank"},
    {"BETRKINH", "Geschäft Kontoinhaber"},
    {"MEMO", "Notizen"},
    {"EIGEN", "Eigen"},
    {"FREMD", "Fremd"},
    {"EHEG", "Anrede Ehegatte"},
    {"DATUM1", "Angelegt"},
    {"DATUM2", "Geändert"},
    {"SONSTIGES", "Sonstiges"},
    {"TERMIN", "Besuchstermin"},
    {"WV", "Wiedervorlage"},
    {"PROTOZ", "Protokoll zurück"},
    {"MAKLERAUF", "Maklerauftrag"},
    {"NATION", "Nationalität"},
    {"EHETITEL", "Titel Ehegatte"},
    {"EHENNAME", "Nachname Ehegatte"},
    {"EHEGATTE", "Ehegatte"},
    {"EHEGEBDAT", "Geb.-Datum Ehegatte"},
    {"MIT_VERS", "mitversichert"},
    {"BBERUFNR", "Berufsschlüssel Ehegatte"},
    {"BBSTATUS1", "Berufstatus A Ehegatte"},
    {"BBSTATUS2", "Berufstatus B Ehegatte"},
    {"BBERUF", "Beruf Ehegatte"},
    {"BGESCHAEFT", "Geschäft Ehegatte"},
    {"BGANSPR", "Ansprechpartner Ehegatte"},
    {"BGPLZ", "Geschäft PLZ Ehegatte"},
    {"BGSTRASSE", "Geschäft Straße Ehegatte"},
    {"BGORT", "Geschäft Ort Ehegatte"},
    {"BEINKOMMEN", "Einkommen Ehegatte"},
    {"BBRUTTOEK", "Brutto-EK Ehegatte"},
    {"BNETTOEK", "Netto-EK Ehegatte"},
    {"BANZG", "Anzahl Gehälter Ehegatte"},
    {"BSONSTEK", "Sonstige EK Ehegatte"},
    {"BGTEL", "Geschäft Telefon Ehegatte"},
    {"BGFAX", "Geschäft Fax Ehegatte"},
    {"BKTONR", "Konto-Nr. Ehegatte"},
    {"BBLZ", "BLZ Ehegatte"},
    {"BBANK", "Bank Ehegatte"},
    {"BKINH", "Kontoinhaber Ehegatte"},
    {"BGKTONR", "Geschäftskonto Ehegatte"},
    {"BGBLZ", "Geschäft BLZ Ehegatte"},
    {"BGBANK", "Geschäft Bank Ehegatte"},
    {"BGKINH", "Geschäft Kontoinhaber Ehegatte"},
    {"STANREDE", "Steuerberater Anrede"},
    {"STTITEL", "Steuerberater Titel"},
    {"STVNAME", "Steuerberater Vorname"},
    {"STNNAME", "Steuerberater"},
    {"STSTRASSE", "Steuerberater Straße"},
    {"STLAND", "Steuerberater Land"},
    {"STPLZ", "Steuerberater PLZ"},
    {"STORT", "Steuerberater Ort"},
    {"STTEL1", "Steuerberater Telefon A"},
    {"STTEL2", "Steuerberater Telefon B"},
    {"STFAX", "Steuerberater Fax"},
    {"STKLASSE", "Steuerklasse"},
    {"STKIST", "Kirchensteuer %"},
    {"STEINKST", "Eink.-Steuer p.a."},
    {"STFREI", "Steuerfreibeträge"},
    {"ST10E", "Nutzung §§10e,7b"},
    {"VERMITTNR", "Vermittler"},
    {"BETREUNR", "Betreuer"},
    {"RECHTSFORM", "Rechtsform"},
    {"HRNR", "Handelsregister-Nr."},
    {"MITARBZAHL", "Mitarbeiter"},
    {"GRJAHR", "Gründungsjahr"},
    {"MAFEST", "Angestellte"},
    {"MAFREI", "freie Mitarbeiter"},
    {"UMSATZ", "Umsatz"},
    {"BGEWINN", "Gewinn"},
    {"BETRMAIL", "Geschäft E-Mail"},
    {"BGMAIL", "Geschäft E-Mail Ehegatte"},
    {"STEMAIL", "Steuerberater E-Mail"},
    {"MABEGINN", "Maklerauftrag Beginn"},
    {"MAENDE", "Maklerauftrag Ende"},
    {"INTERNET", "Internet"},
    {"KONTAKT", "Letzter Kontakt"},
    {"WIRTBRIEF", "Wirtschaftsbrief"},
    {"SCARD", "Servicecard"},
    {"VEREIN", "Verein"},
    {"VERBAND", "Verband"},
    {"HOBBY", "Hobby"},
    {"FAV", "Fam.-Arbeitsvertrag"},
    {"FAVWERT", "Fam.-Arbeitsvertrag Wert"},
    {"INNUNG", "Innung"},
    {"EAMT", "Ehrenamt"},
    {"EKKAT", "EK-Kategorie"},
    {"IMMOSELBST", "Immobilie selbstbewohnt"},
    {"IMMOVERM", "Immobilie vermietet"},
    {"IMMOZVERK", "Immobilie zum Verkauf"},
    {"IMMOZVERM", "Immobilie zu vermieten"},
    {"WERBEMAIL", "keine Werbung per E-Mail"},
    {"AUSWEISNR1", "Personalausweis"},
    {"AUSORT1", "Personalausweis Ort"},
    {"AUSWEISNR2", "Personalausweis Ehefrau"},
    {"AUSORT2", "Personalausweis Ehefrau Ort"},
    {"AUSWEISNR3", "Reisepass"},
    {"AUSORT3", "Reisepass Ort"},
    {"AUSWEISNR4", "Reisepass Ehefrau"},
    {"AUSORT4", "Reisepass Ehefrau Ort"},
};

constexpr FieldCaption kColumncaptionsBrokers[] = {
    {"VERMITTNR", "Vermittler-Nr."},
    {"BETREUNR", "Betreuer-Nr."},
    {"ANREDE", "Anrede"},
    {"TITEL", "Titel"},
    {"VNAME", "Vorname"},
    {"NNAME", "Nachname"},
    {"GEBDAT", "Geb.-Datum"},
    {"FMST", "Familienstand"},
    {"STRASSE", "Straße"},
    {"LAND", "Land"},
    {"PLZ", "PLZ"},
    {"ORT", "Ort"},
    {"TELEFONA", "Telefon A"},
    {"TELEFONB", "Telefon B"},
    {"TELEFONC", "Telefon C"},
    {"TELEFOND", "Telefon D"},
    {"INTERNET", "Internet"},
    {"VERMEMAIL1", "E-Mail"},
    {"FAX", "Fax"},
    {"BEGINN", "Beginn"},
    {"ENDE", "Ende"},
    {"WV", "Wiedervorlage"},
    {"WVGRUND", "Wiedervorlage Grund"},
    {"KOMPLETT", "Unterlagen vollständig"},
    {"KONTONR", "Konto-Nr."},
    {"BLZ", "BLZ"},
    {"BANK", "Bank"},
    {"MEMO", "Notizen"},
    {"ANGELEGT", "Angelegt"},
    {"GEAENDERT", "Geändert"},
    {"VERMURL", "Internetadresse"},
    {"VART", "Vertragsart"},
    {"ABWINH", "abw. Kontoinhaber"},
    {"PW", "Passwort"},
    {"FINANZAMT", "Finanzamt"},
    {"STEUERNR", "Steuernummer"},
};

constexpr FieldCaption kColumncaptionsDocuments[] = {
    {"DOKNR", "Dok.-Nr."},        {"DURSPRUNG", "Art"},       {"ADRESSNR", "Kunden-Nr."},
    {"KUNDE", "Kunde"},           {"GESELL", "Gesellschaft"}, {"VERMITTNR", "Betreuer"},
    {"VERMITTLER", "Vermittler"}, {"VERSSPARTE", "Sparte"},   {"VERSANDART", "Versandart"},
    {"DATUM", "Datum"},           {"DOKNAME", "Dateiname"},   {"DOKTITEL", "Dokumenttitel"},
    {"ANZSEITEN", "Seiten"},      {"USERKURZ", "Benutzer"},   {"ABLAGE", "Ablage"},
    {"WVDATUM", "Wiedervorlage"},
};

constexpr FieldCaption kColumncaptionsInsurers[] = {
    {"GESNR", "Ges.-Nr."},
    {"GKURZ", "Kürzel"},
    {"GESELL", "Gesellschaft"},
    {"SPARTE", "Sparte"},
    {"EIGENE", "eigene"},
    {"HVFIRMA1", "Hauptverwaltung"},
    {"HVFIRMA2", "Hauptverwaltung Zeile 2"},
    {"HVSTRASSE", "Straße"},
    {"HVPLZ", "PLZ"},
    {"HVORT", "Ort"},
    {"HVTEL1", "Telefon"},
};

// The children's fields: "Kind1", "Kind1NName", "Ki1_BStat1", "K1Verein" … with the child's
// number.
std::string childCaption(const std::string& f) {
    const auto numbered = [&](std::string_view prefix, std::size_t digitAt) -> int {
        if (f.size() <= digitAt || f.compare(0, prefix.size(), prefix) != 0) return 0;
        const char d = f[digitAt];
        return d >= '1' && d <= '5' ? d - '0' : 0;
    };
    struct Rest {
        const char* suffix;
        const char* caption;
    };
    constexpr Rest kKind[] = {
        {"", ""}, {"NNAME", "Nachname"}, {"GEB", "Geb.-Datum"}, {"GESCH", "Geschlecht"}};
    constexpr Rest kKi[] = {
        {"_BNR", "Berufsschlüssel"}, {"_BSTAT1", "Berufstatus A"}, {"_BSTAT2", "Berufstatus B"}};
    constexpr Rest kK[] = {{"VEREIN", "Verein"},
                           {"VERBAND", "Verband"},
                           {"HOBBY", "Hobby"},
                           {"FAV", "Fam.-Arbeitsvertrag"},
                           {"FAVWERT", "Fam.-Arbeitsvertrag Wert"}};
    const auto match = [&](std::span<const Rest> rests, std::size_t after, int child) {
        for (const Rest& r : rests)
            if (f.substr(after) == r.suffix)
                return std::to_string(child) + ". Kind" + (*r.caption != '\0' ? " " : "") +
                       r.caption;
        return std::string();
    };
    if (const int child = numbered("KIND", 4)) return match(kKind, 5, child);
    if (const int child = numbered("KI", 2)) return match(kKi, 3, child);
    if (const int child = numbered("K", 1)) return match(kK, 2, child);
    return {};
}

// The spouse's fields of the household page that carry "Ehe" before the customer's field.
std::string spouseCaption(const std::string& f, std::span<const FieldCaption> table) {
    if (f.size() <= 3 || f.compare(0, 3, "EHE") != 0) return {};
    const std::string own = f.substr(3);
    for (const FieldCaption& c : table)
        if (own == c.field) return std::string(c.caption) + " Ehegatte";
    return {};
}

std::span<const FieldCaption> captionsOf(std::string_view table) {
    std::string name = rt::upper(table);
    if (const std::size_t slash = name.find_last_of("/\\"); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (name == "SPALTENS.DBF" || name == "SCHADEN.DBF") return kColumncaptionsClaims;
    if (name == "SPALTENA.DBF" || name == "ADRESSEN.DBF" || name == "ADRTEMP.DBF")
        return kColumncaptionsAddresses;
    if (name == "SPALTENV.DBF" || name == "VERMITT.DBF") return kColumncaptionsBrokers;
    if (name == "SPALTEND.DBF" || name == "DOKVW.DBF") return kColumncaptionsDocuments;
    if (name == "GESELL.DBF") return kColumncaptionsInsurers;
    return kColumncaptionsContracts;
}

}  // namespace

std::string columnCaption(std::string_view table, std::string_view field) {
    const std::span<const FieldCaption> captions = captionsOf(table);
    const std::string f = rt::upper(rt::alltrim(field));
    for (const FieldCaption& c : captions)
        if (f == c.field) return c.caption;
    if (captions.data() == std::data(kColumncaptionsContracts) ||
        captions.data() == std::data(kColumncaptionsClaims))
        for (const FieldCaption& c : kColumncaptionsContractHead)
            if (f == c.field) return c.caption;
    if (captions.data() == std::data(kColumncaptionsAddresses)) {
        if (std::string child = childCaption(f); !child.empty()) return child;
        if (std::string spouse = spouseCaption(f, captions); !spouse.empty()) return spouse;
    }
    std::string name = rt::lower(f);
    if (!name.empty()) name[0] = f[0];
    return name;
}

}  // namespace fw
