// The tables of the fourteen reminder pages: the fields of each list, its grid columns with
// captions, widths, alignments, footers and sort keys, and what sets each page apart.

#include <array>

#include "main/memo/reminderpage.h"
#include "platform/runtime/strings.h"

namespace memo {

namespace {

constexpr Footer N = Footer::None;
constexpr Footer P = Footer::Premium;
constexpr Footer R = Footer::Arrears;

// --- contract state pages (7, 8, 9) ----------------------------------------------------------

constexpr ListField kStornoFields[] = {
    {"AdressNr", 'C', 6, 0, "AdressNr"},      {"NName", 'C', 15, 0, "NName"},
    {"Verssparte", 'C', 21, 0, "VersSparte"}, {"Risikobez", 'C', 45, 0, "RisikoBez"},
    {"Versnr", 'C', 25, 0, "VersNr"},         {"Beitrag", 'N', 9, 2, "Beitrag"},
    {"Gesell", 'C', 15, 0, "Gesell"},         {"Vermittler", 'C', 15, 0, "Vermittler"}};
constexpr ListField kAntragFields[] = {
    {"AdressNr", 'C', 6, 0, "AdressNr"},     {"NName", 'C', 15, 0, "NName"},
    {"Beginn", 'D', 8, 0, "Beginn"},         {"Verssparte", 'C', 21, 0, "VersSparte"},
    {"Risikobez", 'C', 45, 0, "RisikoBez"},  {"Versnr", 'C', 25, 0, "VersNr"},
    {"Beitrag", 'N', 9, 2, "Beitrag"},       {"Gesell", 'C', 15, 0, "Gesell"},
    {"Vermittler", 'C', 15, 0, "Vermittler"}};
constexpr ListField kDeckFields[] = {
    {"AdressNr", 'C', 6, 0, "AdressNr"},    {"NName", 'C', 15, 0, "NName"},
    {"Beginn", 'D', 8, 0, "Beginn"},        {"Verssparte", 'C', 21, 0, "VersSparte"},
    {"Risikobez", 'C', 45, 0, "RisikoBez"}, {"Beitrag", 'N', 9, 2, "Beitrag"},
    {"Gesell", 'C', 15, 0, "Gesell"},       {"Vermittler", 'C', 15, 0, "Vermittler"}};

#define ADRESSNR_COL \
    { "ADRESSNR", "Adress-\r\nNummer:", 50, 1, 1, N, "Server:Adressnr" }
#define NNAME_COL \
    { "NNAME", "Nachname:", 100, 1, 1, N, "Server:NName" }
#define SPARTE_COL \
    { "VERSSPARTE", "Versicherungs-\r\nsparte:", 90, 3, 1, N, "Server:Verssparte" }
#define RISIKO_COL \
    { "RISIKOBEZ", "Risikobezeichnung:", 100, 1, 1, N, "Server:Risikobez" }
#define BEITRAG_COL \
    { "BEITRAG", "Beitrag:", 60, 1, 2, P, "Server:Beitrag" }
#define GESELL_COL \
    { "GESELL", "Gesellschaft:", 80, 1, 1, N, "Server:Gesell" }
#define BETREUER_COL \
    { "VERMITTLER", "Betreuer:", 60, 1, 1, N, "Server:Vermittler" }

constexpr GridColumn kStornoColumns[] = {
    ADRESSNR_COL,
    NNAME_COL,
    SPARTE_COL,
    RISIKO_COL,
    {"VERSNR", "Vertragsnummer:", 100, 1, 1, N, "Server:Versnr"},
    BEITRAG_COL,
    GESELL_COL,
    BETREUER_COL};
constexpr GridColumn kAntragColumns[] = {
    ADRESSNR_COL, NNAME_COL,  {"BEGINN", "Beginn:", 50, 3, 3, N, "Server:Beginn"},
    SPARTE_COL,   RISIKO_COL, {"VERSNR", "Vertragsnummer:", 100, 1, 1, N, "Server:Versnr"},
    BEITRAG_COL,  GESELL_COL, BETREUER_COL};
constexpr GridColumn kDeckColumns[] = {
    ADRESSNR_COL, NNAME_COL,   {"BEGINN", "Beginn:", 50, 3, 3, N, "Server:Beginn"},
    SPARTE_COL,   RISIKO_COL,  BEITRAG_COL,
    GESELL_COL,   BETREUER_COL};

// --- cancellation pages (6, 14) --------------------------------------------------------------

constexpr ListField kKuendFields[] = {{"Datum", 'D', 8, 0, "Datum"},
                                      {"AdressNr", 'C', 6, 0, "AdressNr"},
                                      {"NName", 'C', 15, 0, "NName"},
                                      {"Verssparte", 'C', 21, 0, "VersSparte"},
                                      {"Risikobez", 'C', 45, 0, "RisikoBez"},
                                      {"Versnr", 'C', 25, 0, "VersNr"},
                                      {"Beitrag", 'N', 9, 2, "Beitrag"},
                                      {"Gesell", 'C', 15, 0, "Gesell"},
                                      {"Vermittler", 'C', 15, 0, "Vermittler"},
                                      {"Vertrag", 'C', 18, 0, "Vertrag"}};
constexpr ListField kAblKuendFields[] = {{"Datum", 'D', 8, 0, "Datum"},
                                         {"AdressNr", 'C', 6, 0, "AdressNr"},
                                         {"NName", 'C', 15, 0, "NName"},
                                         {"Vertrag", 'C', 18, 0, "Vertrag"},
                                         {"Verssparte", 'C', 21, 0, "VersSparte"},
                                         {"Risikobez", 'C', 45, 0, "RisikoBez"},
                                         {"Versnr", 'C', 25, 0, "VersNr"},
                                         {"Beitrag", 'N', 9, 2, "Beitrag"},
                                         {"Gesell", 'C', 15, 0, "Gesell"},
                                         {"Vermittler", 'C', 15, 0, "Vermittler"}};

#define ENDE_COL \
    { "DATUM", "Vertragsende:", 80, 3, 3, N, "Server:Datum" }
#define KSPARTE_COL \
    { "VERSSPARTE", "Versicherungs-\r\nsparte:", 90, 3, 1, N, "Server:Verssparte" }
#define KVERSNR_COL \
    { "VERSNR", "Versicherungsnummer:", 100, 1, 1, N, "Server:Versnr" }

constexpr GridColumn kKuendColumns[] = {ENDE_COL,    ADRESSNR_COL, NNAME_COL,
                                        KSPARTE_COL, RISIKO_COL,   KVERSNR_COL,
                                        BEITRAG_COL, GESELL_COL,   BETREUER_COL};
constexpr GridColumn kAblKuendColumns[] = {
    ENDE_COL,    ADRESSNR_COL,
    NNAME_COL,   {"VERTRAG", "Vertrags-\r\nStatus:", 80, 1, 1, N, "Server:Vertrag"},
    KSPARTE_COL, RISIKO_COL,
    KVERSNR_COL, BEITRAG_COL,
    GESELL_COL,  BETREUER_COL};

// --- day pages (1, 2, 3) ---------------------------------------------------------------------

constexpr ListField kTerminFields[] = {
    {"Tag", 'D', 8, 0, "Tag"}, {"Uhrzeit", 'C', 5, 0, "Uhrzeit"}, {"Termin", 'C', 50, 0, "Termin"}};
constexpr ListField kWVFields[] = {{"Tag", 'D', 8, 0, "Tag"},
                                   {"WV", 'C', 40, 0, "WV"},
                                   {"WVGrund", 'C', 30, 0, "WVGrund"},
                                   {"DAblage", 'C', 60, 0, "DAblage"}};
constexpr ListField kTodoFields[] = {
    {"Tag", 'D', 8, 0, "Tag"}, {"Priorit", 'C', 1, 0, "Priorit"}, {"Todo", 'C', 50, 0, "ToDo"}};

constexpr GridColumn kTerminColumns[] = {
    {"TAG", "Termin\r\nam:", 100, 3, 3, N, "Server:Tag"},
    {"UHRZEIT", "Termin\r\num:", 100, 3, 3, N, "Server:Uhrzeit"},
    {"TERMIN", "Terminnotiz:", 400, 1, 1, N, "Server:Termin"}};
constexpr GridColumn kWVColumns[] = {
    {"TAG", "Wiedervorlage\r\nam:", 100, 3, 3, N, "Server:Tag"},
    {"WV", "Wiedervorlage\r\nbezeichnung:", 200, 1, 1, N, "Server:WV"},
    {"WVGRUND", "Grund der Wiedervorlage:", 250, 1, 1, N, "Server:WVGrund"},
    {"DABLAGE", "bestehendes Dokument:", 250, 1, 1, N, "Server:DAblage"}};
constexpr GridColumn kTodoColumns[] = {
    {"TAG", "«to do»\r\nam:", 100, 3, 3, N, "Server:Tag"},
    {"PRIORIT", "Priorität:", 80, 3, 3, N, "val(Server:Priorit)"},
    {"TODO", "«to do» - Beschreibung:", 350, 1, 1, N, "Server:Todo"}};

// --- expiring cover notes (4) ----------------------------------------------------------------

constexpr ListField kAblDeckFields[] = {
    {"VorlDeckB", 'D', 8, 0, "VorlDeckB"},   {"VorlDeckV", 'D', 8, 0, "VorlDeckV"},
    {"VorlDeckAm", 'D', 8, 0, "VorlDeckAm"}, {"AdressNr", 'C', 6, 0, "AdressNr"},
    {"NName", 'C', 15, 0, "NName"},          {"Verssparte", 'C', 21, 0, "VersSparte"},
    {"Risikobez", 'C', 45, 0, "RisikoBez"},  {"Beitrag", 'N', 9, 2, "Beitrag"},
    {"Gesell", 'C', 15, 0, "Gesell"},        {"Vermittler", 'C', 15, 0, "Vermittler"}};
constexpr GridColumn kAblDeckColumns[] = {
    {"VORLDECKB", "Vorl. Deckung\r\nbis:", 80, 3, 3, N, "Server:VorlDeckB"},
    {"VORLDECKV", "Vorl. Deckung\r\nvom:", 80, 3, 3, N, "Server:VorlDeckV"},
    {"VORLDECKAM", "Vorl. Deckung\r\nam:", 80, 3, 3, N, "Server:VorlDeckAm"},
    {"ADRESSNR", "Adress-Nr.:", 50, 1, 1, N, "Server:Adressnr"},
    NNAME_COL,
    SPARTE_COL,
    RISIKO_COL,
    BEITRAG_COL,
    GESELL_COL,
    BETREUER_COL};

// --- birthdays (5) ---------------------------------------------------------------------------

constexpr ListField kGeburtFields[] = {
    {"Funktion", 'C', 20, 0, "Funktion"}, {"Titel", 'C', 30, 0, "Titel"},
    {"NName", 'C', 15, 0, "NName"},       {"VName", 'C', 30, 0, "VName"},
    {"Ort", 'C', 30, 0, "Ort"},           {"GebDat", 'D', 8, 0, "GebDat"},
    {"Alter", 'C', 3, 0, nullptr},        {"Telefon", 'C', 20, 0, "Telefon"},
    {"Firma", 'C', 66, 0, nullptr},       {"BetreuNr", 'C', 12, 0, "BetreuNr"},
    {"Adressnr", 'C', 6, 0, "AdressNr"},  {"Vermittler", 'C', 15, 0, nullptr}};
constexpr GridColumn kGeburtColumns[] = {
    {"GEBDAT", "Geburtstag:", 100, 3, 3, N, "substr(dtos(Server:GebDat),-4)"},
    {"ALTER", "Alter:", 60, 3, 2, N, "val(Server:Alter)"},
    {"FUNKTION", "Funktion:", 80, 1, 1, N, "Server:Funktion"},
    {"NNAME", "Nachname:", 120, 1, 1, N, "Server:NName"},
    {"VNAME", "Vorname:", 120, 1, 1, N, nullptr},
    {"TITEL", "Titel:", 120, 1, 1, N, nullptr},
    {"ORT", "Ort:", 100, 1, 1, N, "Server:Ort"},
    {"ADRESSNR", "Adress-Nr.:", 60, 1, 1, N, "Server:Adressnr"},
    {"TELEFON", "Telefon:", 80, 1, 1, N, nullptr},
    {"FIRMA", "Firma:", 200, 1, 1, N, "Server:Firma"},
    {"BETREUNR", "Betreuer:", 60, 1, 1, N, "Server:Betreunr"},
    {"VERMITTLER", "Vermittler:", 80, 1, 1, N, "Server:Vermittler"}};

// --- missing mandates and protocols (10, 11) -------------------------------------------------

constexpr ListField kFehlMaklerFields[] = {{"AdressNr", 'C', 6, 0, "AdressNr"},
                                           {"NName", 'C', 15, 0, "NName"},
                                           {"VName", 'C', 30, 0, "VName"},
                                           {"Strasse", 'C', 30, 0, "Strasse"},
                                           {"PLZ", 'C', 5, 0, "PLZ"},
                                           {"Ort", 'C', 30, 0, "Ort"},
                                           {"Vermittnr", 'C', 10, 0, "VermittNr"},
                                           {"Betreunr", 'C', 12, 0, "BetreuNr"}};
constexpr ListField kFehlProtFields[] = {
    {"Datum", 'D', 8, 0, "Datum"},  {"AdressNr", 'C', 6, 0, "AdressNr"},
    {"NName", 'C', 15, 0, "NName"}, {"VName", 'C', 30, 0, "VName"},
    {"Ort", 'C', 30, 0, "Ort"},     {"Vermittnr", 'C', 10, 0, "VermittNr"}};
constexpr GridColumn kFehlMaklerColumns[] = {
    ADRESSNR_COL,
    NNAME_COL,
    {"VNAME", "Vorname:", 100, 1, 1, N, nullptr},
    {"ORT", "Ort:", 60, 1, 1, N, "Server:Ort"},
    {"VERMITTNR", "Vermittler:", 60, 1, 1, N, "Server:Vermittnr"},
    {"BETREUNR", "Betreuer:", 60, 1, 1, N, "Server:Betreunr"}};
constexpr GridColumn kFehlProtColumns[] = {
    {"DATUM", "Erstellt\r\nam:", 60, 3, 3, N, "Server:Datum"},
    {"ADRESSNR", "Adress-\r\nNummer:", 60, 1, 1, N, "Server:Adressnr"},
    NNAME_COL,
    {"VNAME", "Vorname:", 100, 1, 1, N, nullptr},
    {"ORT", "Ort:", 100, 1, 1, N, "Server:Ort"},
    {"VERMITTNR", "Vermittler:", 60, 1, 1, N, "Server:Vermittnr"}};

// --- open claims (12) and premium arrears (13) -----------------------------------------------

constexpr ListField kSchadenFields[] = {
    {"AdressNr", 'C', 6, 0, "AdressNr"},      {"NName", 'C', 15, 0, "NName"},
    {"VName", 'C', 30, 0, "VName"},           {"Ort", 'C', 30, 0, "Ort"},
    {"Schadenart", 'C', 30, 0, "SchadenArt"}, {"Verssparte", 'C', 21, 0, "VersSparte"},
    {"Gesell", 'C', 15, 0, "Gesell"},         {"Zustaendig", 'C', 15, 0, "Zustaendig"},
    {"Vermittler", 'C', 15, 0, "BetreuNr"}};
constexpr GridColumn kSchadenColumns[] = {
    ADRESSNR_COL,
    NNAME_COL,
    {"VNAME", "Vorname:", 100, 1, 1, N, nullptr},
    {"ORT", "Ort:", 60, 1, 1, N, "Server:Ort"},
    {"SCHADENART", "Art des Schadens:", 100, 1, 1, N, "Server:Schadenart"},
    SPARTE_COL,
    GESELL_COL,
    {"ZUSTAENDIG", "Zuständig:", 80, 1, 1, N, "Server:Zustaendig"},
    BETREUER_COL};

constexpr ListField kPraemieFields[] = {
    {"AdressNr", 'C', 6, 0, "AdressNr"},      {"NName", 'C', 15, 0, "NName"},
    {"VName", 'C', 30, 0, "VName"},           {"Ort", 'C', 30, 0, "Ort"},
    {"Verssparte", 'C', 21, 0, "VersSparte"}, {"Risikobez", 'C', 45, 0, "RisikoBez"},
    {"Versnr", 'C', 25, 0, "VersNr"},         {"Beitrag", 'N', 9, 2, "Beitrag"},
    {"Rueckdat", 'D', 8, 0, "RueckDat"},      {"Rueckstand", 'N', 9, 2, "Rueckstand"},
    {"Gesell", 'C', 15, 0, "Gesell"},         {"Vermittler", 'C', 15, 0, "Vermittler"}};
constexpr GridColumn kPraemieColumns[] = {
    ADRESSNR_COL,
    NNAME_COL,
    {"VNAME", "Vorname:", 100, 1, 1, N, nullptr},
    {"ORT", "Ort:", 60, 1, 1, N, "Server:Ort"},
    SPARTE_COL,
    RISIKO_COL,
    {"VERSNR", "Vertragsnummer:", 100, 1, 1, N, "Server:Versnr"},
    BEITRAG_COL,
    {"RUECKDAT", "Rückstand\r\nseit:", 60, 3, 3, N, "Server:Rueckdat"},
    {"RUECKSTAND", "Rückstand\r\nBeitrag:", 60, 1, 2, R, "Server:Rueckstand"},
    GESELL_COL,
    BETREUER_COL};

// --- the pages ---------------------------------------------------------------------------------

const PageSpec kPages[] = {
    {.pageClass = "TABMEMOTERMINE",
     .resource = "tabMemoTermine_vo",
     .kind = 1,
     .word = "TERMIN",
     .grid = "BBTERMIN",
     .printButton = "PSHMEMOTERMINDRUCKEN",
     .printCommand = "MEMOTERMINEDRUCKEN",
     .title = "",
     .layout = Layout::Calendar,
     .jump = Jump::KindLetter,
     .fields = kTerminFields,
     .columns = kTerminColumns,
     .freeze = 0,
     .initialSort = "Server:Tag",
     .brokerField = "",
     .dayWord = "TERMIN",
     .countPrefix = "Termine",
     .titleToday = "Memo - Termine vom ",
     .titleRange = "Memo - Termine vom ",
     .titleShow = "Memo - Termine vom  ",
     .textField = "Termin",
     .jumpPage = 8,
     .dialogKind = "MEMOTERMINE"},
    {.pageClass = "TABMEMOWV",
     .resource = "tabMemoWV_vo",
     .kind = 2,
     .word = "WV",
     .grid = "BBWV",
     .printButton = "PSHMEMOWVDRUCKEN",
     .printCommand = "MEMOTERMINEDRUCKEN",
     .title = "",
     .layout = Layout::Calendar,
     .jump = Jump::KindLetter,
     .fields = kWVFields,
     .columns = kWVColumns,
     .freeze = 1,
     .initialSort = "Server:Tag",
     .brokerField = "",
     .dayWord = "WV",
     .countPrefix = "WV",
     .titleToday = "Memo - Wiedervorlage vom ",
     .titleRange = "Memo - Wiedervorlagen vom ",
     .titleShow = "Memo - Wiedervorlagen vom  ",
     .textField = "WV",
     .jumpPage = 1,
     .dialogKind = "MEMOWV",
     .doneTable = "Datwv.dbf"},
    {.pageClass = "TABMEMOTODO",
     .resource = "tabMemoToDo_vo",
     .kind = 3,
     .word = "TODO",
     .grid = "BBTODO",
     .printButton = "PSHMEMOTODODRUCKEN",
     .printCommand = "MEMOTERMINEDRUCKEN",
     .title = "",
     .layout = Layout::Calendar,
     .jump = Jump::KindLetter,
     .fields = kTodoFields,
     .columns = kTodoColumns,
     .freeze = 1,
     .initialSort = "Server:Tag",
     .brokerField = "",
     .dayWord = "TODO",
     .countPrefix = "ToDo",
     .titleToday = "Memo - «to do's» vom ",
     .titleRange = "Memo - «to do's» vom ",
     .titleShow = "Memo - «to do's» vom  ",
     .textField = "ToDo",
     .jumpPage = 1,
     .dialogKind = "MEMOTODO",
     .doneTable = "Datodo.dbf"},
    {.pageClass = "TABMEMOABLDECK",
     .resource = "tabMemoAblDeck_vo",
     .kind = 4,
     .word = "ABLDECK",
     .grid = "BBABLDECK",
     .printButton = "PSHMEMOABLDECKDRUCKEN",
     .printCommand = "MEMOABLDECKDRUCKEN",
     .title = "",
     .layout = Layout::Cover,
     .jump = Jump::Contract,
     .fields = kAblDeckFields,
     .columns = kAblDeckColumns,
     .freeze = 1,
     .initialSort = "Server:VorlDeckB",
     .brokerField = "Vermittler",
     .dayWord = "ABLDECK",
     .countPrefix = "AblDeck",
     .titleToday = "Memo - Ablauf Deckungszusagen vom ",
     .titleRange = "Memo - Ablauf Deckungszusagen vom ",
     .titleShow = "Memo - Ablauf Deckungszusagen ",
     .jumpPage = 8},
    {.pageClass = "TABMEMOGEBURT",
     .resource = "tabMemoGeburt_vo",
     .kind = 5,
     .word = "GEBURTSTAGE",
     .grid = "BBGEBURTSTAGE",
     .printButton = "PSHMEMOGEBURTDRUCKEN",
     .printCommand = "MEMOGEBURTDRUCKEN",
     .title = "",
     .layout = Layout::Birthdays,
     .jump = Jump::Person,
     .fields = kGeburtFields,
     .columns = kGeburtColumns,
     .freeze = 4,
     .initialSort = "substr(dtos(Server:GebDat),-4)",
     .brokerField = "BetreuNr",
     .dayWord = "GEBURT",
     .countPrefix = "Geb",
     .titleToday = "Memo - Geburtstage vom ",
     .titleRange = "Memo - Geburtstage vom ",
     .titleShow = "Memo - Geburtstage vom  ",
     .jumpPage = 1},
    {.pageClass = "TABMEMOKUEND",
     .resource = "tabMemoKuend_vo",
     .kind = 6,
     .word = "KUEND",
     .grid = "BBKUEND",
     .printButton = "PSHMEMOKUENDDRUCKEN",
     .printCommand = "MEMOKUENDDRUCKEN",
     .title = "Memo - anstehende Kündigungen",
     .layout = Layout::States,
     .jump = Jump::Contract,
     .fields = std::span<const ListField>(kKuendFields, 9),
     .columns = kKuendColumns,
     .freeze = 3,
     .initialSort = "Server:Datum",
     .brokerField = "Vermittler",
     .jumpPage = 8},
    {.pageClass = "TABMEMOSTORNO",
     .resource = "tabMemoStorno_vo",
     .kind = 7,
     .word = "STORNO",
     .grid = "BBSTORNO",
     .printButton = "PSHMEMOSTORNODRUCKEN",
     .printCommand = "MEMOSTORNODRUCKEN",
     .title = "Memo - stornogefährdete Verträge",
     .layout = Layout::Standard,
     .jump = Jump::Contract,
     .fields = kStornoFields,
     .columns = kStornoColumns,
     .freeze = 2,
     .initialSort = "Server:NName",
     .brokerField = "Vermittler",
     .jumpPage = 8},
    {.pageClass = "TABMEMOLFDANTRAG",
     .resource = "tabMemoLfdAntrag_vo",
     .kind = 8,
     .word = "LFDANTRAG",
     .grid = "BBLFDANTRAG",
     .printButton = "PSHMEMOLFDANTRAGDRUCKEN",
     .printCommand = "MEMOLFDANTRAGDRUCKEN",
     .title = "Memo - laufende Antragsvorgänge",
     .layout = Layout::Standard,
     .jump = Jump::Contract,
     .fields = kAntragFields,
     .columns = kAntragColumns,
     .freeze = 3,
     .initialSort = "Server:Beginn",
     .brokerField = "Vermittler",
     .jumpPage = 8},
    {.pageClass = "TABMEMOLFDDECK",
     .resource = "tabMemoLfdDeck_vo",
     .kind = 9,
     .word = "LFDDECK",
     .grid = "BBLFDDECK",
     .printButton = "PSHMEMOLFDDECKDRUCKEN",
     .printCommand = "MEMOLFDDECKDRUCKEN",
     .title = "Memo - laufende Deckungsaufträge",
     .layout = Layout::Standard,
     .jump = Jump::Contract,
     .fields = kDeckFields,
     .columns = kDeckColumns,
     .freeze = 3,
     .initialSort = "Server:Beginn",
     .brokerField = "Vermittler",
     .jumpPage = 8},
    {.pageClass = "TABMEMOFEHLMAKLER",
     .resource = "tabMemoFehlMakler_vo",
     .kind = 10,
     .word = "FEHLMAKLER",
     .grid = "BBFEHLMAKLER",
     .printButton = "PSHMEMOFEHLMAKLERDRUCKEN",
     .printCommand = "MEMOFEHLMAKLERDRUCKEN",
     .title = "Memo - fehlende Makleraufträge",
     .layout = Layout::Single,
     .jump = Jump::CustomerFirst,
     .fields = kFehlMaklerFields,
     .columns = kFehlMaklerColumns,
     .freeze = 2,
     .initialSort = "Server:NName",
     .brokerField = "BetreuNr",
     .jumpPage = 1},
    {.pageClass = "TABMEMOFEHLPROT",
     .resource = "tabMemoFehlProt_vo",
     .kind = 11,
     .word = "FEHLPROT",
     .grid = "BBFEHLPROT",
     .printButton = "PSHMEMOFEHLPROTDRUCKEN",
     .printCommand = "MEMOFEHLPROTDRUCKEN",
     .title = "Memo - fehlende Protokolle",
     .layout = Layout::Single,
     .jump = Jump::CustomerFirst,
     .fields = kFehlProtFields,
     .columns = kFehlProtColumns,
     .freeze = 1,
     .initialSort = "Server:Datum",
     .brokerField = "VermittNr",
     .jumpPage = 1},
    {.pageClass = "TABMEMOSCHADEN",
     .resource = "tabMemoSchaden_vo",
     .kind = 12,
     .word = "SCHADEN",
     .grid = "BBSCHADEN",
     .printButton = "PSHMEMOSCHADENDRUCKEN",
     .printCommand = "MEMOSCHADENDRUCKEN",
     .title = "Memo - unerledigte Schadenfälle",
     .layout = Layout::Standard,
     .jump = Jump::Contract,
     .fields = kSchadenFields,
     .columns = kSchadenColumns,
     .freeze = 2,
     .initialSort = "Server:NName",
     .brokerField = "BetreuNr",
     .jumpPage = 8},
    {.pageClass = "TABMEMOPRAEMIE",
     .resource = "tabMemoPraemie_vo",
     .kind = 13,
     .word = "PRAEMIE",
     .grid = "BBPRAEMIE",
     .printButton = "PSHMEMOPRAEMIEDRUCKEN",
     .printCommand = "MEMOPRAEMIEDRUCKEN",
     .title = "Memo - Prämienrückstände",
     .layout = Layout::Standard,
     .jump = Jump::Contract,
     .fields = kPraemieFields,
     .columns = kPraemieColumns,
     .freeze = 2,
     .initialSort = "Server:Rueckdat",
     .brokerField = "Vermittler",
     .jumpPage = 8},
    {.pageClass = "TABMEMOABLKUEND",
     .resource = "tabMemoAblKuend_vo",
     .kind = 14,
     .word = "ABLKUEND",
     .grid = "BBABLKUEND",
     .printButton = "PSHMEMOABLKUENDDRUCKEN",
     .printCommand = "MEMOABLKUENDDRUCKEN",
     .title = "Memo - nicht gekündigte/nicht verlängerte Verträge",
     .layout = Layout::States,
     .jump = Jump::Contract,
     .fields = kAblKuendFields,
     .columns = kAblKuendColumns,
     .freeze = 2,
     .initialSort = "Server:Datum",
     .brokerField = "Vermittler",
     .jumpPage = 8},
};

}  // namespace

const std::vector<const PageSpec*>& pageSpecs() {
    static const std::vector<const PageSpec*> all = [] {
        std::vector<const PageSpec*> v;
        for (const PageSpec& p : kPages) v.push_back(&p);
        return v;
    }();
    return all;
}

const PageSpec* pageSpec(std::string_view pageClass) {
    for (const PageSpec& p : kPages)
        if (rt::upper(p.pageClass) == rt::upper(pageClass)) return &p;
    return nullptr;
}

}  // namespace memo
