// The premium dialog: the premium block worked out forward or back, due dates, payment, commission.
#include "main/contracts/dlgvbeitrag.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "framework/aatarvik.h"
#include "framework/changedelsewhere.h"
#include "framework/editclasses.h"
#include "framework/slenumeric.h"
#include "main/contracts/dlginfovsteuer.h"
#include "main/contracts/dlglistebeitrag.h"
#include "main/contracts/insurercategory.h"
#include "framework/premiumblock.h"
#include "main/contracts/savedpremiums.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/derivedvalues.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/unreadablefield.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
namespace style = gui::style;

constexpr gui::FontSpec kDlgvbeitragBold{"MS Sans Serif", 8, true};
constexpr gui::FontSpec kQuestionMark{"MS Sans Serif", 12, true};

// The text is 8 high and the edits beside it are 12 high, so it sits 2 lower than the y given.
// Pass a label the same y as its edit and the two come out centred on each other.
constexpr gui::ControlRow labelDlgvbeitrag(int id, const char* name, const char* text, int x, int y,
                                           int w, std::uint32_t st = 0) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .name = name,
            .text = text,
            .x = x,
            .y = y + 2,
            .width = w,
            .height = 8,
            .style = st};
}

// The class name makes the control an fw::SLENUMERIC, the type number() looks it up as. Length and
// decimals are not part of the row: each edit made here also needs an entry in kLengths.
constexpr gui::ControlRow amount(int id, const char* name, int x, int y, int w,
                                 std::uint32_t st = 0) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12,
            .style = st,
            .className = "SLENUMERIC"};
}

// A date edit of class PEDATESLE. It is read and written as an rt::Value through value() and
// setValue(), not through number().
constexpr gui::ControlRow dlgvbeitragDate(int id, const char* name, int x, int y) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = 50,
            .height = 12,
            .className = "PEDATESLE"};
}

// The box starts without entries. The constructor fills it before PSHEINLESEN chooses the stored
// text in it.
constexpr gui::ControlRow list(int id, const char* name, int x, int y, int w) {
    return {.id = id,
            .kind = ControlKind::ComboBox,
            .name = name,
            .x = x,
            .y = y,
            .width = w,
            .height = 12};
}

// The bold font is the default. A null font leaves the row without a font of its own, as GRPNACHZU
// asks for.
constexpr gui::ControlRow group(int id, const char* name, const char* text, int x, int y, int w,
                                int h, const gui::FontSpec* font = &kDlgvbeitragBold) {
    return {.id = id,
            .kind = ControlKind::GroupBox,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = h,
            .font = font};
}

// The first button of a pair carries style::Group and the second does not. This keeps RDBP/RDBG
// and RDBINKASSOZ/RDBINKASSOV two separate choices.
constexpr gui::ControlRow radio(int id, const char* name, const char* text, int x, int y, int w,
                                std::uint32_t st = 0) {
    return {.id = id,
            .kind = ControlKind::RadioButton,
            .name = name,
            .text = text,
            .x = x,
            .y = y,
            .width = w,
            .height = 10,
            .style = st};
}

// Left block: the computation from the net premium down to the gross; right block: due dates,
// payment, collection and commission.
constexpr int kAmountX = 236;  // the column of the computed amounts
constexpr int kSumX = 292;     // the column of the two sums

// The names are the keys of the whole dialog: kLengths, kAmountFields, the input lists and the
// event handlers find the controls by them. Renaming a row means renaming it in each of those
// places, because number() and list() dereference what the lookup returns. The ReadOnly amounts
// are results that recompute() fills in.
constexpr gui::ControlRow kDlgvbeitragRows[] = {
    labelDlgvbeitrag(100, "TXTNETTO", "Nettozahlbeitrag:", 7, 7, 62),
    amount(101, "SLENETTO", 70, 7, 50),
    labelDlgvbeitrag(102, "TXTNETTODAT", "per:", 125, 7, 16),
    dlgvbeitragDate(103, "SLENETTODAT", 142, 7),
    labelDlgvbeitrag(104, "TXTZAHLWEISE", "Zahlweise:", 196, 7, 40),
    list(105, "CMBZAHLWEISE", 240, 7, 64),
    {.id = 106,
     .kind = ControlKind::CheckBox,
     .name = "CHKNETTO",
     .text = "Netto",
     .x = 310,
     .y = 8,
     .width = 40,
     .height = 10,
     .tooltip = "Berechnung Netto nach Brutto"},
    {.id = 107,
     .kind = ControlKind::CheckBox,
     .name = "CHKBRUTTO",
     .text = "Brutto",
     .x = 354,
     .y = 8,
     .width = 44,
     .height = 10,
     .tooltip = "Berechnung Brutto nach Netto"},
    group(108, "GRPNACHZU", "Nachlässe/Zuschläge bezogen auf Nettobeitrag", 4, 24, 346, 104,
          nullptr),
    labelDlgvbeitrag(109, "TXTMINUS1", "-", 10, 36, 5),
    amount(110, "SLENACHPRO1", 16, 36, 30),
    labelDlgvbeitrag(111, "TXTPRO1", "%", 48, 36, 8),
    list(112, "CMBNACHTEXT1", 58, 36, 110),
    amount(113, "SLENACHLASS1", kAmountX, 36, 50, style::ReadOnly),
    labelDlgvbeitrag(114, "TXTMINUS2", "-", 10, 51, 5),
    amount(115, "SLENACHPRO2", 16, 51, 30),
    labelDlgvbeitrag(116, "TXTPRO2", "%", 48, 51, 8),
    list(117, "CMBNACHTEXT2", 58, 51, 110),
    amount(118, "SLENACHLASS2", kAmountX, 51, 50, style::ReadOnly),
    labelDlgvbeitrag(119, "TXTMINUS3", "-", 10, 66, 5),
    amount(120, "SLENACHPRO3", 16, 66, 30),
    labelDlgvbeitrag(121, "TXTPRO3", "%", 48, 66, 8),
    list(122, "CMBNACHTEXT3", 58, 66, 110),
    amount(123, "SLENACHLASS3", kAmountX, 66, 50, style::ReadOnly),
    amount(124, "SLENACHLASSSU", kSumX, 66, 52, style::ReadOnly),
    labelDlgvbeitrag(125, "TXTPLUS1", "+", 8, 90, 7),
    amount(126, "SLEZUPRO1", 16, 90, 30),
    labelDlgvbeitrag(127, "TXTZUPRO1", "%", 48, 90, 8),
    {.id = 128,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEZUTEXT1",
     .x = 58,
     .y = 90,
     .width = 110,
     .height = 12,
     .picture = "!XXXXXXXXXXXXXXXXXXXX",
     .className = "SLESELECTION0"},
    amount(129, "SLEZUSCHLAG1", kAmountX, 90, 50, style::ReadOnly),
    labelDlgvbeitrag(130, "TXTPLUS2", "+", 8, 105, 7),
    amount(131, "SLEZUPRO2", 16, 105, 30, style::Disabled),
    labelDlgvbeitrag(132, "TXTZUPRO2", "%", 48, 105, 8),
    {.id = 133,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEZUTEXT2",
     .x = 58,
     .y = 105,
     .width = 110,
     .height = 12,
     .picture = "!XXXXXXXXXXXXXXXXXXXX",
     .className = "SLESELECTION0"},
    amount(134, "SLEZUSCHLAG2", kAmountX, 105, 50),
    amount(135, "SLEZUSCHLAGSU", kSumX, 105, 52, style::ReadOnly),
    labelDlgvbeitrag(136, "TXTGEBUEHR", "Gebühr:", 10, 134, 60),
    amount(137, "SLEGEBUEHR", kAmountX, 134, 50),
    labelDlgvbeitrag(138, "TXTRATENPRO", "Ratenzahlungszuschlag:", 10, 149, 86),
    list(139, "CMBRATENPRO", 110, 149, 44),
    labelDlgvbeitrag(140, "TXTRATENPROZ", "%", 157, 149, 8),
    amount(141, "SLERATENZU", kAmountX, 149, 50, style::ReadOnly),
    labelDlgvbeitrag(142, "TXTVSTEUER", "Vers.-Steuer:", 10, 164, 60),
    list(143, "CMBVSTEUER", 110, 164, 44),
    labelDlgvbeitrag(144, "TXTVSTEUERPROZ", "%", 157, 164, 8),
    {.id = 145,
     .kind = ControlKind::PushButton,
     .name = "PSHINFOVSTEUER",
     .text = "?",
     .x = 168,
     .y = 163,
     .width = 14,
     .height = 14,
     .font = &kQuestionMark},
    amount(146, "SLEVSTEUERDM", kAmountX, 164, 50, style::ReadOnly),
    labelDlgvbeitrag(147, "TXTBEITRAG", "Beitrag:", 10, 182, 60, 0),
    amount(148, "SLEBEITRAG", kAmountX, 182, 50),
    {.id = 149,
     .kind = ControlKind::PushButton,
     .name = "PSHSPEICHERNB",
     .text = "s&peichern",
     .x = 10,
     .y = 199,
     .width = 44,
     .height = 14},
    {.id = 150,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPPFEIL",
     .x = 58,
     .y = 199,
     .width = 12,
     .height = 14,
     .bitmap = "PFEIL2"},
    labelDlgvbeitrag(151, "TXTJAHRNETTO", "Jahresnetto:", 180, 199, 46),
    amount(152, "SLEJAHRNETTO", kAmountX, 199, 50, style::ReadOnly),
    {.id = 153,
     .kind = ControlKind::PushButton,
     .name = "PSHLISTEBEITRAG",
     .text = "...",
     .x = 290,
     .y = 199,
     .width = 16,
     .height = 13},
    group(154, "GRPFAELLIG", "Fälligkeit", 356, 24, 136, 44),
    labelDlgvbeitrag(155, "TXTDATHAUPT", "Haupt...", 362, 35, 36),
    dlgvbeitragDate(156, "SLEDATHAUPT", 404, 35),
    labelDlgvbeitrag(157, "TXTDATNAECHST", "Nächst...", 362, 51, 36),
    dlgvbeitragDate(158, "SLEDATNAECHST", 404, 51),
    group(159, "GRPZAHLART", "Zahlart", 356, 71, 136, 48),
    list(160, "CMBZAHLART", 362, 82, 120),
    radio(161, "RDBP", "Privat- oder", 362, 102, 56, style::Group),
    radio(162, "RDBG", "Geschäftskonto", 419, 102, 71),
    group(163, "GRPINKASSO", "Inkassoart", 356, 122, 136, 28),
    radio(164, "RDBINKASSOZ", "Zentral", 362, 134, 40, style::Group),
    radio(165, "RDBINKASSOV", "Vermittler", 420, 134, 50),
    group(166, "GRPPROVISION", "Vermittlerprovision", 356, 153, 136, 64),
    labelDlgvbeitrag(167, "TXTPROVSTATUS", "Zahlweise:", 362, 164, 38),
    list(168, "CMBPROVSTATUS", 402, 164, 80),
    labelDlgvbeitrag(169, "TXTBEWSUMME", "Bewertungssumme:", 362, 182, 66),
    amount(170, "SLEBEWSUMME", 430, 182, 52),
    labelDlgvbeitrag(171, "TXTSTORESERVE", "Stornoreserve", 362, 199, 66),
    amount(172, "SLESTORESERVE", 430, 199, 52),
    {.id = 173,
     .kind = ControlKind::PushButton,
     .name = "PSHCALC",
     .text = "Calc",
     .x = 10,
     .y = 224,
     .width = 40,
     .height = 18,
     .bitmap = "calc"},
    {.id = 174,
     .kind = ControlKind::PushButton,
     .name = "PSHSOFTWARE",
     .text = "Soft",
     .x = 54,
     .y = 224,
     .width = 44,
     .height = 18,
     .bitmap = "Diskette1"},
    {.id = 175,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 436,
     .y = 226,
     .width = 56,
     .height = 14,
     .style = style::DefaultButton},
};

// The texts the dialog stores into the contract as the clerk typed them.
constexpr gui::FieldTie kDlgvbeitragTies[] = {
    {"SLEZUTEXT1", "Vertrag.dbf", "ZUTEXT1"},
    {"SLEZUTEXT2", "Vertrag.dbf", "ZUTEXT2"},
};

// The field ties cover only the two surcharge texts. The other controls are loaded by PSHEINLESEN
// and stored by PSHSPEICHERN one by one.
constexpr gui::FormSpec kDlgvbeitragForm{.name = "dlgVBeitrag_vo",
                                         .caption = "Beiträge",
                                         .width = 498,
                                         .height = 248,
                                         .font = {"MS Sans Serif", 8},
                                         .controls = kDlgvbeitragRows,
                                         .fields = kDlgvbeitragTies};

// Each number edit with its length and decimals.
struct EditLength {
    const char* name;
    unsigned length;
    unsigned decimals;
};
// These lengths are set on the edits once the form is built. They say nothing about the contract's
// fields: whether an amount fits there is decided by unfitAmount() from the field's own
// definition.
constexpr EditLength kLengths[] = {
    {"SLENETTO", 9, 2},      {"SLENACHPRO1", 5, 2},    {"SLENACHPRO2", 5, 2},
    {"SLENACHPRO3", 5, 2},   {"SLENACHLASS1", 9, 2},   {"SLENACHLASS2", 9, 2},
    {"SLENACHLASS3", 9, 2},  {"SLENACHLASSSU", 9, 2},  {"SLEZUPRO1", 6, 2},
    {"SLEZUSCHLAG1", 9, 2},  {"SLEZUPRO2", 6, 2},      {"SLEZUSCHLAG2", 9, 2},
    {"SLEZUSCHLAGSU", 9, 2}, {"SLEGEBUEHR", 6, 2},     {"SLERATENZU", 9, 2},
    {"SLEVSTEUERDM", 12, 2}, {"SLEBEITRAG", 13, 2},    {"SLEJAHRNETTO", 13, 2},
    {"SLEBEWSUMME", 10, 2},  {"SLESTORESERVE", 10, 2},
};

// Each amount and rate edit with the contract field it is stored in and the name the user knows
// it by, for the notice when a number does not fit that field.
struct AmountField {
    const char* edit;
    const char* field;
    // Also used when an unreadable field is named on loading, and when PSHOK refuses an input of a
    // block that cannot be worked out.
    const char* label;
};
// PSHOK checks the edits in this order and puts the focus on the first that does not fit.
// SLEZUPRO2 is not listed: it is a disabled edit that is shown but not stored, so its width does
// not matter.
constexpr AmountField kAmountFields[] = {
    {"SLENETTO", "NETTO", "Nettozahlbeitrag"},
    {"SLENACHPRO1", "NACHPRO1", "Nachlass 1 in %"},
    {"SLENACHPRO2", "NACHPRO2", "Nachlass 2 in %"},
    {"SLENACHPRO3", "NACHPRO3", "Nachlass 3 in %"},
    {"SLENACHLASS1", "NACHLASS1", "Nachlass 1"},
    {"SLENACHLASS2", "NACHLASS2", "Nachlass 2"},
    {"SLENACHLASS3", "NACHLASS3", "Nachlass 3"},
    {"SLENACHLASSSU", "NACHLASSSU", "Summe der Nachlässe"},
    {"SLEZUPRO1", "ZUPRO1", "Zuschlag in %"},
    {"SLEZUSCHLAG1", "ZUSCHLAG1", "Zuschlag 1"},
    {"SLEZUSCHLAG2", "ZUSCHLAG2", "Zuschlag 2"},
    {"SLEZUSCHLAGSU", "ZUSCHLAGSU", "Summe der Zuschläge"},
    {"SLEGEBUEHR", "GEBUEHR", "Gebühr"},
    {"SLERATENZU", "RATENZU", "Ratenzahlungszuschlag"},
    {"SLEVSTEUERDM", "VSTEUERDM", "Vers.-Steuer"},
    {"SLEBEITRAG", "BEITRAG", "Beitrag"},
    {"SLEJAHRNETTO", "JAHRNETTO", "Jahresnetto"},
    {"SLEBEWSUMME", "BEWSUMME", "Bewertungssumme"},
    {"SLESTORESERVE", "STORESERVE", "Stornoreserve"},
};

// The other fields the dialog shows in an edit of its own; with kAmountFields and the two rates
// of kRateLists, each field it reads is checked for bytes that are no number or date.
constexpr std::pair<const char*, const char*> kDlgvbeitragValues[] = {
    {"ZUPRO2", "SLEZUPRO2"},
    {"NETTODAT", "SLENETTODAT"},
    {"DATHAUPT", "SLEDATHAUPT"},
    {"DATNAECHST", "SLEDATNAECHST"}};
// The rates chosen from a list, and their fields.
constexpr std::pair<const char*, const char*> kRateLists[] = {{"RATENPRO", "CMBRATENPRO"},
                                                              {"VSTEUER", "CMBVSTEUER"}};

// What the user enters; a computation whose results do not fit puts them back.
constexpr const char* kInputEdits[] = {"SLENETTO",    "SLEBEITRAG", "SLENACHPRO1",  "SLENACHPRO2",
                                       "SLENACHPRO3", "SLEZUPRO1",  "SLEZUSCHLAG2", "SLEGEBUEHR"};
// Together with kInputEdits these are the inputs of the premium block. Anything new that
// computedBlock() reads belongs in one of the two, or it is neither checked for being unreadable
// nor put back when a result does not fit.
constexpr const char* kInputLists[] = {"CMBZAHLWEISE", "CMBRATENPRO", "CMBVSTEUER"};

// Compares the text, not the pointer, so a control's name can be passed directly. Returns null for
// controls that are not in the table, such as the date edits, the lists and SLEZUPRO2, so callers
// test the result before using it.
const AmountField* amountField(std::string_view edit) {
    for (const AmountField& f : kAmountFields)
        if (edit == f.edit) return &f;
    return nullptr;
}

// The trailing blank of "1/1 " matters: LISTBOXSELECT compares the chosen entry with exactly this
// text, while choose() ignores trailing blanks. The chosen text is also what is stored in
// ZAHLWEISE and what fw::paymentsPerYear() receives.
constexpr const char* kPeriods[] = {"1/1 ", "1/2", "1/4", "1/12", "Einmalbeitrag", "beitragsfrei"};
// The blank first entry stands for no text. A blank field trims to the same empty string as this
// entry, so choose() selects it instead of leaving the box without a selection.
constexpr const char* kDiscountTexts[] = {
    " ",         "Dauerrabatt",      "Existenzgründerrabatt", "freier Rabatt",
    "SB-Rabatt", "Bündelungsrabatt", "Schadenfreiheitsrabatt"};
// The entries must look as rateText() writes them, with two decimals and a comma, or a stored rate
// is not found. The first must stay "0,00": LISTBOXSELECT selects item 0 when yearly payment is
// chosen.
constexpr const char* kInstalmentRates[] = {"0,00", "3,00", "4,00", "5,00", "6,00", "7,00", "8,00"};
// Today's rates (22 % fire, 19 % in general) head the list; the older ones stay for the
// contracts that were computed with them.
// The rates in force first, as a share of the whole premium: 19 % in general, and the statutory
// rates on the share of the premium the law taxes for fire (22 % on 60 %), residential
// buildings and household contents with fire (19 % on 86 % and 85 %), accident insurance with
// premium return and ship hulls. The older rates stay for contracts stored with them.
constexpr const char* kTaxRates[] = {"0,00",  "19,00", "16,34", "16,15", "13,20", "3,80",  "3,00",
                                     "16,00", "15,00", "14,75", "14,00", "13,75", "11,00", "10,00"};
// Only "Abbuchung" and "Einzug" go with the choice between private and business account. Their
// texts are compared literally on loading, selecting and storing, so a changed wording must be
// changed there too.
constexpr const char* kPaymentKinds[] = {"Abbuchung",    "Einzug", "Rechnung",
                                         "Dauerauftrag", "Depot",  "Gehaltsabzug"};
constexpr const char* kCommissionModes[] = {" ", "Einmalzahlung", "Laufende Zahlung",
                                            "Einmal + lfd.Zahlung"};

// Lines whose valuation sum and cancellation reserve are edited.
constexpr const char* kValuedLines[] = {"Kranken-PKV",
                                        "Kranken-GKV",
                                        "Leben",
                                        "Rente-privat",
                                        "Bausparen",
                                        "Berufsunfähigkeit",
                                        "Fremd = keine Vers.",
                                        "Spezialversicherungen",
                                        "Fonds"};

constexpr const char* kNetCaption = "Nachlässe/Zuschläge bezogen auf Nettobeitrag";
constexpr const char* kGrossCaption = "Nachlässe/Zuschläge bezogen auf Bruttobeitrag";

// The calculators looked for on the search path, the desktops' own first.
constexpr const char* kCalculators[] = {
    "gnome-calculator", "kcalc",       "mate-calc", "galculator",
    "qalculate-gtk",    "speedcrunch", "xcalc"};

// The statutory lines, for which no insurer software exists.
bool statutory(const std::string& line) {
    // An exact comparison, unlike storedIs(): a line name padded with blanks does not match.
    return line == "Kranken-GKV" || line == "Rente-gesetzlich";
}

// A stored text begins with the given one (blank-padded field against a list entry).
bool storedIs(const rt::Value& stored, std::string_view text) {
    // A prefix match, so blank padding needs no trimming. It also accepts longer texts: a stored
    // value that merely starts with "Leben" counts as "Leben". The type is tested first because
    // asString() is meant for string values only.
    return stored.isString() && rt::equalsPrefix(stored.asString(), text);
}

// A rate as its list shows it: two decimals, decimal comma.
std::string rateText(double rate) {
    // For example 3.8 becomes "3.80" padded to ten places, then "3.80", then "3,80", which is the
    // spelling of the list entries.
    return rt::strTran(rt::alltrim(rt::str(rate, 10, 2)), ".", ",");
}

// Chooses the entry whose text, without trailing blanks, equals the stored text without them;
// none when no entry does.
void choose(gui::ComboBox& box, const std::string& stored) {
    // Both sides are trimmed on the right only, so "1/1 " in the list matches "1/1" padded to any
    // field length. Upper and lower case must agree.
    const std::string wanted = rt::rtrim(stored);
    for (int i = 0; i < box.itemCount(); ++i) {
        if (rt::rtrim(box.itemText(i)) == wanted) {
            box.setCurrentItem(i);
            return;
        }
    }
    // No selection is a state the dialog relies on. A rate missing from its list, say 12.00 for
    // the tax, leaves the box empty, and rate() then goes on using the stored 12.00 instead of
    // some list entry.
    box.setCurrentItem(-1);
}

// Returns the entry as it stands in the list, trailing blank included, and an empty string when
// nothing is selected.
std::string chosenText(const gui::ComboBox& box) {
    const int i = box.currentItem();
    return i < 0 ? std::string() : box.itemText(i);
}

// The array's length is taken from its type, so a table can grow without a count to maintain.
// Clearing first keeps a second call from doubling the entries.
template <std::size_t N>
void fill(gui::ComboBox& box, const char* const (&entries)[N]) {
    box.clear();
    for (const char* e : entries) box.addItem(e);
}

}  // namespace

// --- DLGVBEITRAG_VO ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVBEITRAG_VO, gui::DialogWindow,
                     {"PSHINFOVSTEUER", &DLGVBEITRAG_VO::PSHINFOVSTEUER})

const gui::FormSpec& DLGVBEITRAG_VO::form() {
    return kDlgvbeitragForm;
}

DLGVBEITRAG_VO::DLGVBEITRAG_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // Must come before buildForm(): the rows name edit classes such as SLENUMERIC, and these have
    // to be known when the controls are made.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgvbeitragForm);
    for (const EditLength& e : kLengths)
        if (auto* edit = control<fw::SLENUMERIC>(e.name)) edit->SETLEN(e.length, e.decimals);
    // Applied last, when all controls of the form exist.
    fw::AATARVIK().applyTo(*this);
}

void DLGVBEITRAG_VO::PSHINFOVSTEUER() {
    DLGINFOVSTEUER info(this);
    info.show();
}

// --- DLGVBEITRAG ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVBEITRAG, DLGVBEITRAG_VO, {"PSHEINLESEN", &DLGVBEITRAG::PSHEINLESEN},
                     {"PSHSPEICHERN", &DLGVBEITRAG::PSHSPEICHERN},
                     {"BEITRAGBERECHNEN", &DLGVBEITRAG::BEITRAGBERECHNEN},
                     {"PSHCALC", &DLGVBEITRAG::PSHCALC}, {"PSHSOFTWARE", &DLGVBEITRAG::PSHSOFTWARE},
                     {"PSHSPEICHERNB", &DLGVBEITRAG::PSHSPEICHERNB},
                     {"PSHLISTEBEITRAG", &DLGVBEITRAG::PSHLISTEBEITRAG},
                     {"PSHOK", &DLGVBEITRAG::PSHOK})

DLGVBEITRAG::DLGVBEITRAG(gui::Window* owner, dbf::DbServer& contracts, const std::string& line,
                         const std::string& insurer, const std::string& riskKey,
                         const std::string& riskName)
    : DLGVBEITRAG_VO(owner),
      contracts_(contracts),
      line_(line),
      insurer_(insurer),
      riskKey_(riskKey),
      riskName_(riskName),
      saved_(std::make_unique<dbf::DbServer>()) {
    // Without a program folder the current folder is searched.
    std::string folder = os::nativePath(PROGRAMMPFAD.empty() ? os::currentFolder() : PROGRAMMPFAD);
    // Without the table (before the first reorganisation) there is nothing to propose or save.
    const std::string savedTable = os::joinPath(folder, "Vertragb.dbf");
    // The row is looked up before PSHEINLESEN, which takes its proposal from the row saved_ stands
    // on. If the table is missing or does not open, saved_ stays unused; the used() tests in
    // PSHEINLESEN, PSHSPEICHERNB and PSHLISTEBEITRAG then skip everything that needs it.
    if (os::fileExists(savedTable) && saved_->open(savedTable)) noteSavedNet(findSavedRow());

    gui::tieToFields(*this, contracts_);
    // The lists must be full before PSHEINLESEN runs. choose() searches the entries, and in an
    // empty box it would find none of the stored values.
    fill(list("CMBZAHLWEISE"), kPeriods);
    for (const char* name : {"CMBNACHTEXT1", "CMBNACHTEXT2", "CMBNACHTEXT3"})
        fill(list(name), kDiscountTexts);
    fill(list("CMBRATENPRO"), kInstalmentRates);
    fill(list("CMBVSTEUER"), kTaxRates);
    fill(list("CMBZAHLART"), kPaymentKinds);
    fill(list("CMBPROVSTATUS"), kCommissionModes);

    // ready_ is still false here, so recompute() returns at once if setting a control raises a
    // change or focus event. Otherwise the block would be worked out from a half-loaded contract.
    PSHEINLESEN();

    // Decided by the line stored in the contract row, not by line_. Labels and edits are switched
    // together; for other lines the two amounts stay visible but cannot be typed.
    bool valued = false;
    const rt::Value stored = contracts_.fieldGet("VERSSPARTE");
    for (const char* l : kValuedLines) valued = valued || storedIs(stored, l);
    for (const char* name : {"TXTBEWSUMME", "SLEBEWSUMME", "TXTSTORESERVE", "SLESTORESERVE"})
        control(name)->setEnabled(valued);
    // Without the insurer window's path dialog the button is offered only where its answer is
    // the notice that no such software exists.
    control("PSHSOFTWARE")->setEnabled(statutory(line_) || shell::hasDialog("DLGSOFTWARE"));

    // From here on recompute() works.
    ready_ = true;
    // The caption follows the entry mode from the start.
    control("GRPNACHZU")->setText(netEntry_ ? kNetCaption : kGrossCaption);
    // Besides showing the results, this first run records the inputs as the first state
    // restoreInputs() can go back to. If the stored contract already gives a result that does not
    // fit, nothing is recorded and there is nothing to put back.
    BEITRAGBERECHNEN();
}

// Defined here because destroying saved_ needs the complete DbServer type, which this file
// includes.
DLGVBEITRAG::~DLGVBEITRAG() = default;

// The name must belong to a row of class SLENUMERIC, because the lookup's result is dereferenced
// without a test. The reference is writable although the method is const: the edit is not part of
// this object's own state.
fw::SLENUMERIC& DLGVBEITRAG::number(const char* name) const {
    return *control<fw::SLENUMERIC>(name);
}

// The same rule as for number(): the name must be that of a ComboBox row.
gui::ComboBox& DLGVBEITRAG::list(const char* name) const {
    return *control<gui::ComboBox>(name);
}

// Turns the chosen entry into a number, "16,34" into 16.34. With no selection it returns the
// stored rate, so a contract with a rate the list does not offer is computed and saved with its
// own rate.
double DLGVBEITRAG::rate(const char* name, double stored) const {
    const gui::ComboBox& box = list(name);
    if (box.currentItem() < 0) return stored;
    return rt::val(rt::strTran(box.itemText(box.currentItem()), ",", "."));
}

// Moves saved_ as well as answering. After true the table stands on the row for this line, insurer
// and risk key, and the callers read or write that row directly.
bool DLGVBEITRAG::findSavedRow() {
    return findSavedPremium(*saved_, line_, insurer_, riskKey_);
}

// Keeps the yearly net this dialog last saw in the saved row, as the basis for
// savedRowChangedElsewhere(). An empty value means there was no row for the risk, which is
// different from a row holding 0.
void DLGVBEITRAG::noteSavedNet(bool found) {
    savedNetRead_.reset();
    if (found) savedNetRead_ = saved_->fieldGet("NETTO").asNumber();
}

// saved_ must stand on the row, and its NETTO must not have been overwritten yet. Example: the
// dialog read 100.00, the row now holds 120.00 and 110.00 is to be saved, so "110,00" is returned
// as lost. If 120.00 is to be saved, both agree and nothing is lost. An empty result means the
// caller may write.
std::vector<fw::LostInput> DLGVBEITRAG::savedRowChangedElsewhere(double yearly) {
    const double now = saved_->fieldGet("NETTO").asNumber();
    // Without a remembered value the row appeared after the dialog looked, so it counts as another
    // workstation's. Amounts are compared in cents so that rounding noise in a double is not taken
    // for a change.
    const bool theirs = !savedNetRead_ || rt::toCents(*savedNetRead_) != rt::toCents(now);
    if (!theirs || rt::toCents(now) == rt::toCents(yearly)) return {};
    return {{"Jahresnetto", rt::germanNumber(yearly, 2, true)}};
}

// Loads the contract row into the controls, with nothing computed on the way: the stored amounts
// are shown as they are. The order matters in two places. The entry mode is set after the amounts,
// and unreadable fields are marked last, because setting a value afterwards would cover the mark.
void DLGVBEITRAG::PSHEINLESEN() {
    dbf::DbServer& c = contracts_;
    auto num = [&](const char* field) { return c.fieldGet(field).asNumber(); };
    control("SLENETTODAT")->setValue(c.fieldGet("NETTODAT"));
    number("SLENETTO").VALUE(num("NETTO"));
    number("SLEJAHRNETTO").VALUE(num("JAHRNETTO"));
    // A contract without a net premium is offered the net saved for the same risk. It is only
    // shown in the edit and reaches the contract when PSHOK stores it. The eof() test covers a
    // search that found no row, and a saved 0 is no proposal.
    if (num("NETTO") == 0 && saved_->used() && !saved_->eof()) {
        const double proposal = saved_->fieldGet("NETTO").asNumber();
        if (proposal != 0) number("SLENETTO").VALUE(proposal);
    }
    choose(list("CMBZAHLWEISE"), c.fieldText("ZAHLWEISE"));
    // Kept beside the list because the list may lack this rate; rate() falls back on it.
    storedInstalmentRate_ = num("RATENPRO");
    choose(list("CMBRATENPRO"), rateText(storedInstalmentRate_));
    number("SLERATENZU").VALUE(num("RATENZU"));
    for (const char* k : {"1", "2", "3"}) {
        number(("SLENACHPRO" + std::string(k)).c_str())
            .VALUE(num(("NACHPRO" + std::string(k)).c_str()));
        choose(list(("CMBNACHTEXT" + std::string(k)).c_str()),
               c.fieldText("NACHTEXT" + std::string(k)));
        number(("SLENACHLASS" + std::string(k)).c_str())
            .VALUE(num(("NACHLASS" + std::string(k)).c_str()));
    }
    number("SLENACHLASSSU").VALUE(num("NACHLASSSU"));
    number("SLEZUPRO1").VALUE(num("ZUPRO1"));
    control("SLEZUTEXT1")->setText(rt::rtrim(c.fieldText("ZUTEXT1")));
    number("SLEZUSCHLAG1").VALUE(num("ZUSCHLAG1"));
    number("SLEZUPRO2").VALUE(num("ZUPRO2"));
    // The second surcharge is entered as an amount in SLEZUSCHLAG2, which computedBlock() reads
    // directly. Its percentage is for display and takes no part in the computation.
    control("SLEZUPRO2")->disable();
    control("SLEZUTEXT2")->setText(rt::rtrim(c.fieldText("ZUTEXT2")));
    number("SLEZUSCHLAG2").VALUE(num("ZUSCHLAG2"));
    number("SLEZUSCHLAGSU").VALUE(num("ZUSCHLAGSU"));
    number("SLEGEBUEHR").VALUE(num("GEBUEHR"));
    storedTaxRate_ = num("VSTEUER");
    choose(list("CMBVSTEUER"), rateText(storedTaxRate_));
    number("SLEVSTEUERDM").VALUE(num("VSTEUERDM"));
    number("SLEBEITRAG").VALUE(num("BEITRAG"));

    const std::string payment = c.fieldText("ZAHLART");
    choose(list("CMBZAHLART"), payment);
    // The account choice is closed only for the four kinds named here. With a blank or unknown
    // kind it stays open.
    const bool account = !(storedIs(c.fieldGet("ZAHLART"), "Rechnung") ||
                           storedIs(c.fieldGet("ZAHLART"), "Dauerauftrag") ||
                           storedIs(c.fieldGet("ZAHLART"), "Depot") ||
                           storedIs(c.fieldGet("ZAHLART"), "Gehaltsabzug"));
    control("RDBP")->setEnabled(account);
    control("RDBG")->setEnabled(account);
    // Two spellings are understood, the single letter and the word. PSHSPEICHERN writes the words,
    // so a contract with "G" holds "gesch." after saving.
    const std::string kind = rt::rtrim(c.fieldText("KONTOPG"));
    auto* privat = control<gui::RadioButton>("RDBP");
    auto* business = control<gui::RadioButton>("RDBG");
    // Both are cleared first, so that a second loading does not keep the choice of the first when
    // KONTOPG is blank.
    privat->setChecked(false);
    business->setChecked(false);
    if (kind == "G" || kind == "gesch.")
        business->setChecked(true);
    else if (kind == "P" || kind == "privat")
        privat->setChecked(true);
    // Anything but "Vermittler" counts as central collection, a blank field included. One button
    // is thus checked after loading, and PSHSPEICHERN writes its text.
    if (rt::rtrim(c.fieldText("INKASSO")) != "Vermittler")
        control<gui::RadioButton>("RDBINKASSOZ")->setChecked(true);
    else
        control<gui::RadioButton>("RDBINKASSOV")->setChecked(true);

    control("SLEDATHAUPT")->setValue(c.fieldGet("DATHAUPT"));
    control("SLEDATNAECHST")->setValue(c.fieldGet("DATNAECHST"));
    choose(list("CMBPROVSTATUS"), c.fieldText("PROVSTATUS"));
    // ERFNETTO restores the direction in which the contract was last entered. It decides which of
    // SLENETTO and SLEBEITRAG is typed and which is computed.
    setEntryMode(c.fieldGet("ERFNETTO").asLogic(), true);
    number("SLEBEWSUMME").VALUE(num("BEWSUMME"));
    number("SLESTORESERVE").VALUE(num("STORESERVE"));

    // Bytes another program left that are no number or date ("**********") show as unreadable
    // and are named once; nothing is computed from them, and they stay as stored until the
    // clerk types or chooses a new value.
    std::vector<gui::UnreadableField> unreadable;
    // Handles one field: readable ones are skipped, others are marked in their edit and collected
    // for a single notice. Fields outside kAmountFields, such as the dates, are collected without
    // a label.
    const auto mark = [&](const char* field, const char* edit) {
        if (c.fieldReadable(field)) return;
        gui::showUnreadable(*control(edit));
        const AmountField* named = amountField(edit);
        unreadable.push_back({field, control(edit), named != nullptr ? named->label : ""});
    };
    for (const AmountField& f : kAmountFields) mark(f.field, f.edit);
    for (const auto& [field, edit] : kDlgvbeitragValues) mark(field, edit);
    // A list has no way of its own to show an unreadable value, so the names of the affected boxes
    // are kept here. unread() and PSHSPEICHERN consult them. Cleared on each loading, so that
    // marks of an earlier row do not linger.
    unreadRates_.clear();
    for (const auto& [field, box] : kRateLists) {
        if (c.fieldReadable(field)) continue;
        list(box).setCurrentItem(-1);
        unreadRates_.emplace_back(box);
        unreadable.push_back({field, control(box)});
    }
    unreadableTold_.tell(*this, c, unreadable);
}

bool DLGVBEITRAG::shownUnreadable(const char* edit) const {
    return gui::showsUnreadable(*control(edit));
}

// Only the inputs of the block count. Unreadable bytes in a result, in the valuation sum or in a
// date do not stop the computation.
bool DLGVBEITRAG::inputUnreadable() const {
    return !gui::workable(premiumBlock(), [this](const gui::Control& c) { return unread(c); });
}

// Built anew on each call because the inputs depend on the entry mode. Of the eight edits in
// kInputEdits seven remain, and with the three lists that makes ten inputs. The text names the
// block to the user when PSHOK refuses a change.
gui::DerivedValue DLGVBEITRAG::premiumBlock() const {
    gui::DerivedValue block{"Der Beitrag mit Nachlässen, Zuschlägen und Vers.-Steuer", {}};
    for (const char* edit : kInputEdits) {
        // The amount the block is worked out from; the other one is computed from it.
        if (std::string_view(edit) == (netEntry_ ? "SLEBEITRAG" : "SLENETTO")) continue;
        block.inputs.push_back(control(edit));
    }
    for (const char* box : kInputLists) block.inputs.push_back(control(box));
    return block;
}

// Edits carry the mark themselves, lists are looked up by name. CMBZAHLWEISE is never entered in
// unreadRates_, so the payment period always counts as readable.
bool DLGVBEITRAG::unread(const gui::Control& input) const {
    if (input.kind() == gui::ControlKind::ComboBox)
        return std::find(unreadRates_.begin(), unreadRates_.end(), input.name()) !=
               unreadRates_.end();
    return gui::showsUnreadable(input);
}

// Compares what a control shows with what the contract row holds, which works only until
// PSHSPEICHERN has written. Numbers are compared in cents and the period without trailing blanks,
// so neither padding nor rounding counts as a change. Controls that are in none of the tables
// report no change.
bool DLGVBEITRAG::inputChanged(const gui::Control& input) const {
    const std::string& name = input.name();
    if (name == "CMBZAHLWEISE")
        return rt::rtrim(chosenText(list("CMBZAHLWEISE"))) !=
               rt::rtrim(contracts_.fieldText("ZAHLWEISE"));
    for (const auto& [field, box] : kRateLists)
        if (name == box) {
            // Passing the stored rate as the fallback makes a box without selection count as
            // unchanged. Choosing "19,00" over a stored 16.00 compares 1900 with 1600 and counts.
            const double stored = contracts_.fieldGet(field).asNumber();
            return rt::toCents(rate(box, stored)) != rt::toCents(stored);
        }
    const AmountField* f = amountField(name);
    return f != nullptr && rt::toCents(number(f->edit).VALUE()) !=
                               rt::toCents(contracts_.fieldGet(f->field).asNumber());
}

// Keeps five things in step: netEntry_, the two check boxes, which are always opposites, and the
// two amounts, of which exactly one can be typed. Change the direction only through here, since
// computedBlock(), premiumBlock() and PSHSPEICHERN all go by netEntry_.
void DLGVBEITRAG::setEntryMode(bool net, bool focus) {
    netEntry_ = net;
    control<gui::CheckBox>("CHKNETTO")->setChecked(net);
    control<gui::CheckBox>("CHKBRUTTO")->setChecked(!net);
    control("SLEBEITRAG")->setEnabled(!net);
    control("SLENETTO")->setEnabled(net);
    // Comes after the enabling, because the edit that receives the focus may have been disabled
    // until then.
    if (focus) control(net ? "SLENETTO" : "SLEBEITRAG")->setFocus();
}

// The form for commands and events, which have no use for the result. PSHOK calls recompute()
// itself, because it must stop when the result does not fit.
void DLGVBEITRAG::BEITRAGBERECHNEN() {
    recompute();
}

// Works only from what the controls show and changes nothing, so recompute() can try a block
// before showing it. The first surcharge goes in as a percentage, the second and the fee as
// amounts.
fw::PremiumBlock DLGVBEITRAG::computedBlock() const {
    fw::PremiumRates rates;
    rates.discountRates = {number("SLENACHPRO1").VALUE(), number("SLENACHPRO2").VALUE(),
                           number("SLENACHPRO3").VALUE()};
    rates.surchargeRate = number("SLEZUPRO1").VALUE();
    rates.surcharge2 = number("SLEZUSCHLAG2").VALUE();
    rates.fee = number("SLEGEBUEHR").VALUE();
    rates.instalmentRate = rate("CMBRATENPRO", storedInstalmentRate_);
    rates.taxRate = rate("CMBVSTEUER", storedTaxRate_);
    rates.paymentsPerYear = fw::paymentsPerYear(chosenText(list("CMBZAHLWEISE")));
    // The typed amount is the starting point and the other one comes out of the block, net to
    // gross or gross to net.
    return netEntry_ ? fw::premiumFromNet(number("SLENETTO").VALUE(), rates)
                     : fw::premiumFromGross(number("SLEBEITRAG").VALUE(), rates);
}

// The one list of results: unfitAmount() checks it and showBlock() shows it, so what is checked is
// what appears. It holds the counterpart of the typed amount, gross in net entry and net in gross
// entry, never the typed amount itself, so showing the block does not overwrite what is being
// typed.
std::vector<std::pair<const char*, double>> DLGVBEITRAG::computedAmounts(
    const fw::PremiumBlock& b) const {
    return {{"SLENACHLASS1", b.discounts[0]},
            {"SLENACHLASS2", b.discounts[1]},
            {"SLENACHLASS3", b.discounts[2]},
            {"SLENACHLASSSU", b.discountSum},
            {"SLEZUSCHLAG1", b.surcharge1},
            {"SLEZUSCHLAGSU", b.surchargeSum},
            {"SLERATENZU", b.instalment},
            {"SLEVSTEUERDM", b.tax},
            {netEntry_ ? "SLEBEITRAG" : "SLENETTO", netEntry_ ? b.gross : b.net},
            {"SLEJAHRNETTO", b.yearlyNet}};
}

// Returns the first amount too wide for its contract field, with the edit's name for the focus and
// the text for the notice, or nothing when all fit. With computed the wording speaks of a result,
// otherwise of an entry. Edits without a contract field, and fields that are not numeric, pass.
std::optional<DLGVBEITRAG::Unfit> DLGVBEITRAG::unfitAmount(
    const std::vector<std::pair<const char*, double>>& amounts, bool computed) const {
    for (const auto& [edit, value] : amounts) {
        const AmountField* f = amountField(edit);
        if (f == nullptr) continue;
        const std::optional<dbf::FieldSpec> spec =
            contracts_.fieldInfo(contracts_.fieldPos(f->field));
        // Rounded to the field's decimals before the test, because rounding can add a digit: with
        // two decimals 999.996 becomes 1000.00.
        if (!spec || spec->type != 'N' ||
            rt::fitsWidth(rt::round(value, spec->decimals), spec->length, spec->decimals))
            continue;
        // The decimal point takes one place of the field. Length 9 with 2 decimals leaves 9 - 2 -
        // 1 = 6 places, so 999999.99 fits, and a negative amount has only five digits. Without
        // decimals there is no point and the whole length counts.
        const int integers = spec->decimals > 0 ? spec->length - spec->decimals - 1 : spec->length;
        return Unfit{edit,
                     std::string(computed ? "Der errechnete Betrag für „" : "Der Betrag für „") +
                         f->label + "“ (" + rt::germanNumber(value, spec->decimals, true) +
                         ") ist zu groß für sein Feld.\r\nEs sind höchstens " +
                         std::to_string(integers) +
                         " Stellen vor dem Komma möglich, ein Minuszeichen mitgezählt."};
    }
    return std::nullopt;
}

// Called only from recompute() while computing_ is set, so change events raised by these edits do
// not start another computation.
void DLGVBEITRAG::showBlock(const fw::PremiumBlock& b) {
    for (const auto& [edit, value] : computedAmounts(b)) number(edit).VALUE(value);
}

// Called only after a block has fitted, so the recorded inputs are always ones with storable
// results. The texts are kept rather than the numbers, to put back exactly what stood there.
void DLGVBEITRAG::rememberInputs() {
    for (const char* name : kInputEdits) acceptedTexts_[name] = control(name)->text();
    for (const char* name : kInputLists) acceptedItems_[name] = list(name).currentItem();
}

// Puts back the inputs recorded last. Edits that still show the recorded text are left alone, so
// their selection does not jump. Before the first recording both maps are empty and nothing
// happens.
void DLGVBEITRAG::restoreInputs() {
    for (const char* name : kInputEdits) {
        const auto it = acceptedTexts_.find(name);
        if (it == acceptedTexts_.end() || control(name)->text() == it->second) continue;
        fw::SLENUMERIC& edit = number(name);
        edit.setText(it->second);
        // What is typed next replaces the number put back.
        edit.setSelection(0, int(it->second.size()));
    }
    for (const char* name : kInputLists) {
        const auto it = acceptedItems_.find(name);
        if (it != acceptedItems_.end()) list(name).setCurrentItem(it->second);
    }
}

// False means only that a result did not fit and the inputs were put back. True is also returned
// when nothing was computed: during loading, in a nested call, or with an unreadable input. PSHOK
// therefore checks the unreadable inputs separately afterwards.
bool DLGVBEITRAG::recompute() {
    // A figure that could not be read is no 0: nothing is worked out from it, and the amounts
    // stay as read until the clerk types it anew.
    if (!ready_ || computing_ || inputUnreadable()) return true;
    // Setting the edits below may raise events that lead back here. The flag lets those calls
    // return at once, so no block is computed from partly updated controls.
    computing_ = true;
    const fw::PremiumBlock b = computedBlock();
    const std::optional<Unfit> unfit = unfitAmount(computedAmounts(b), true);
    if (!unfit) {
        showBlock(b);
        rememberInputs();
        computing_ = false;
        return true;
    }
    // Nothing of it is shown: the inputs go back to the last ones whose results fit.
    restoreInputs();
    // Worked out again because the amounts on screen should belong to the inputs put back. Checked
    // again because there may have been nothing to put back; the amounts then stay as they are.
    const fw::PremiumBlock back = computedBlock();
    if (!unfitAmount(computedAmounts(back), true)) showBlock(back);
    // Each way out must clear the flag. If it stayed set, no later entry would be computed.
    computing_ = false;
    gui::infoBox(this, "Hinweis", unfit->text + "\r\nDie Eingabe wird nicht übernommen.");
    return false;
}

// Puts what the dialog shows into the contract row, field by field. It checks nothing itself:
// PSHOK has done that before calling it. It neither commits nor unlocks the row; that is left to
// whoever holds the contract server.
void DLGVBEITRAG::PSHSPEICHERN() {
    dbf::DbServer& c = contracts_;
    auto put = [&](const char* field, const rt::Value& v) { c.fieldPut(field, v); };
    // A value still shown as unreadable stays as stored.
    auto putShown = [&](const char* field, const char* edit) {
        if (!shownUnreadable(edit)) put(field, control(edit)->value());
    };
    auto putNumber = [&](const char* field, const char* edit) {
        if (!shownUnreadable(edit)) put(field, rt::Value(number(edit).VALUE()));
    };
    // A rate whose box is still listed as unreadable is left as stored. Otherwise rate() would
    // supply the fallback and it would be written over the field's bytes.
    auto putRate = [&](const char* field, const char* box, double stored) {
        if (std::find(unreadRates_.begin(), unreadRates_.end(), box) == unreadRates_.end())
            put(field, rt::Value(rate(box, stored)));
    };
    putShown("NETTODAT", "SLENETTODAT");
    putNumber("NETTO", "SLENETTO");
    put("ZAHLWEISE", rt::Value(chosenText(list("CMBZAHLWEISE"))));
    putRate("RATENPRO", "CMBRATENPRO", storedInstalmentRate_);
    putNumber("RATENZU", "SLERATENZU");
    for (const char* k : {"1", "2", "3"}) {
        const std::string n(k);
        putNumber(("NACHPRO" + n).c_str(), ("SLENACHPRO" + n).c_str());
        put(("NACHTEXT" + n).c_str(), rt::Value(chosenText(list(("CMBNACHTEXT" + n).c_str()))));
        putNumber(("NACHLASS" + n).c_str(), ("SLENACHLASS" + n).c_str());
    }
    putNumber("NACHLASSSU", "SLENACHLASSSU");
    putNumber("ZUPRO1", "SLEZUPRO1");
    gui::putTiedText(*this, c, "SLEZUTEXT1");
    putNumber("ZUSCHLAG1", "SLEZUSCHLAG1");
    gui::putTiedText(*this, c, "SLEZUTEXT2");
    putNumber("ZUSCHLAG2", "SLEZUSCHLAG2");
    putNumber("ZUSCHLAGSU", "SLEZUSCHLAGSU");
    putNumber("GEBUEHR", "SLEGEBUEHR");
    putRate("VSTEUER", "CMBVSTEUER", storedTaxRate_);
    putNumber("VSTEUERDM", "SLEVSTEUERDM");
    putNumber("BEITRAG", "SLEBEITRAG");
    putNumber("JAHRNETTO", "SLEJAHRNETTO");

    put("ZAHLART", rt::Value(chosenText(list("CMBZAHLART"))));
    // Read back after the put, so that KONTOPG follows the kind just chosen and not the one stored
    // before.
    const rt::Value payment = c.fieldGet("ZAHLART");
    // With a direct debit the account kind is stored as a word, "privat" also when neither button
    // is checked. For the other kinds the field is blanked, so that no account choice of an
    // earlier kind remains.
    if (storedIs(payment, "Abbuchung") || storedIs(payment, "Einzug"))
        put("KONTOPG",
            rt::Value(control<gui::RadioButton>("RDBG")->isChecked() ? "gesch." : "privat"));
    else
        put("KONTOPG", rt::Value(" "));
    // With neither button checked the field is left as it is.
    if (control<gui::RadioButton>("RDBINKASSOZ")->isChecked())
        put("INKASSO", rt::Value("Zentrale"));
    else if (control<gui::RadioButton>("RDBINKASSOV")->isChecked())
        put("INKASSO", rt::Value("Vermittler"));
    putShown("DATHAUPT", "SLEDATHAUPT");
    putShown("DATNAECHST", "SLEDATNAECHST");
    put("PROVSTATUS", rt::Value(chosenText(list("CMBPROVSTATUS"))));
    // Read again by PSHEINLESEN, so the contract reopens in the same direction.
    put("ERFNETTO", rt::Value(netEntry_));
    putNumber("BEWSUMME", "SLEBEWSUMME");
    putNumber("STORESERVE", "SLESTORESERVE");
}

// The percentages and the typed amount are followed with each change. The fee and the second
// surcharge are not listed here: they take effect when the focus changes, or at the latest in
// PSHOK. The computed one of SLENETTO and SLEBEITRAG is excluded, since its changes come from the
// computation.
void DLGVBEITRAG::EDITCHANGE(const gui::ControlEvent& event) {
    DLGVBEITRAG_VO::EDITCHANGE(event);
    const std::string name = event.name();
    if (name == "SLENACHPRO1" || name == "SLENACHPRO2" || name == "SLENACHPRO3" ||
        name == "SLEZUPRO1" || (name == "SLENETTO" && netEntry_) ||
        (name == "SLEBEITRAG" && !netEntry_))
        BEITRAGBERECHNEN();
}

// Picks up the inputs that EDITCHANGE leaves out, such as the fee. It runs on any focus change,
// whichever edit is concerned.
void DLGVBEITRAG::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGVBEITRAG_VO::EDITFOCUSCHANGE(event);
    BEITRAGBERECHNEN();
}

void DLGVBEITRAG::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGVBEITRAG_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    // A rate chosen anew replaces the one that could not be read.
    std::erase(unreadRates_, name);
    if (name == "CMBZAHLWEISE") {
        // Payment once a year has no instalment surcharge, so the rate goes to "0,00" and its box
        // is closed. This is done before the computation below, which would otherwise still use
        // the old rate.
        if (chosenText(list("CMBZAHLWEISE")) == "1/1 ") {
            // The rate is now known to be 0. If the name stayed in the list, the computation would
            // remain blocked and PSHSPEICHERN would not write RATENPRO.
            std::erase(unreadRates_, "CMBRATENPRO");
            list("CMBRATENPRO").setCurrentItem(0);
            number("SLERATENZU").VALUE(0);
            control("CMBRATENPRO")->disable();
        } else {
            // Only opens the box again. After a change from "1/1 " to "1/12" the rate stands at
            // "0,00" until the clerk chooses one.
            control("CMBRATENPRO")->enable();
        }
        BEITRAGBERECHNEN();
    } else if (name == "CMBRATENPRO" || name == "CMBVSTEUER") {
        BEITRAGBERECHNEN();
    } else if (name == "CMBZAHLART") {
        const std::string kind = chosenText(list("CMBZAHLART"));
        const bool account = kind == "Abbuchung" || kind == "Einzug";
        // Only the buttons are switched here. KONTOPG itself is settled in PSHSPEICHERN from the
        // kind chosen last.
        control("RDBP")->setEnabled(account);
        control("RDBG")->setEnabled(account);
    }
}

void DLGVBEITRAG::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGVBEITRAG_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    // Each box sets the mode from its own new state, and setEntryMode() turns the other one round.
    // Unchecking CHKNETTO therefore checks CHKBRUTTO, and the two can be neither both on nor both
    // off.
    if (name == "CHKNETTO")
        setEntryMode(control<gui::CheckBox>("CHKNETTO")->isChecked(), true);
    else if (name == "CHKBRUTTO")
        setEntryMode(!control<gui::CheckBox>("CHKBRUTTO")->isChecked(), true);
    // The click may have ended the dialog, as PSHOK does. Its controls are then not touched any
    // more.
    if (isEnded()) return;
    control("GRPNACHZU")->setText(netEntry_ ? kNetCaption : kGrossCaption);
    // The amounts follow the new direction at once.
    if (name == "CHKNETTO" || name == "CHKBRUTTO") BEITRAGBERECHNEN();
}

// Returns the full path of the first calculator found, or an empty string. The programs form the
// outer loop, so their order in kCalculators decides before the order of the folders:
// gnome-calculator in the last folder wins over kcalc in the first.
std::string findCalculator() {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return {};
    for (const char* program : kCalculators) {
        for (const std::string& folder : rt::string2Array(path, ":")) {
            // By convention an empty PATH element means the current folder. It is skipped, so a
            // program is not picked up from wherever the dialog happens to run.
            if (folder.empty()) continue;
            const std::filesystem::path candidate = std::filesystem::path(folder) / program;
            // With the error code, a folder that is missing or cannot be read is passed over
            // instead of throwing. status() follows symbolic links, so a linked program counts as
            // a regular file.
            std::error_code ec;
            const auto status = std::filesystem::status(candidate, ec);
            if (ec || !std::filesystem::is_regular_file(status)) continue;
            // A file without the execute bit for its owner is not taken, and the search goes on
            // with the next folder.
            if ((status.permissions() & std::filesystem::perms::owner_exec) ==
                std::filesystem::perms::none)
                continue;
            return candidate.string();
        }
    }
    return {};
}

void DLGVBEITRAG::PSHCALC() {
    // The program is started directly, never through a shell, and only once it is found.
    const std::string calculator = findCalculator();
    if (calculator.empty()) {
        gui::infoBox(this, "Hinweis",
                     "Es wurde kein Taschenrechner gefunden. Bitte installieren Sie ein "
                     "Rechnerprogramm, zum Beispiel gnome-calculator oder kcalc.");
        return;
    }
    if (!os::startProgram(calculator, {}))
        gui::infoBox(this, "Hinweis",
                     "Der Taschenrechner " + calculator + " konnte nicht gestartet werden.");
}

void DLGVBEITRAG::PSHSOFTWARE() {
    // The constructor leaves the button enabled for these lines even where the path dialog is
    // missing, so that a click gives this answer.
    if (statutory(line_)) {
        gui::infoBox(this, "HINWEIS", "Keine Gesellschaftssoftware möglich!");
        return;
    }
    // The path dialog of the insurer window, on the agency record of the insurer and category.
    shell::runDialog("DLGSOFTWARE", this,
                     {rt::Value(insurer_), rt::Value(contracts::insurerCategory(line_))});
}

// Saves the yearly net for this line, insurer and risk in the table of saved premiums, from which
// PSHEINLESEN proposes it. The contract row is only read, for its currency. The row is written at
// once and does not wait for PSHOK, so it stays saved however the dialog is left.
void DLGVBEITRAG::PSHSPEICHERNB() {
    if (!saved_->used()) return;
    // The saved yearly net has a narrower field than the contract's: what does not fit is said,
    // and no row is touched.
    const double yearly = number("SLEJAHRNETTO").VALUE();
    // Only tested when there is a net premium, because without one NETTO is not written below. The
    // limit in the notice is the field's length less decimals and point: length 8 with 2 decimals
    // would give 5 places.
    if (const std::optional<dbf::FieldSpec> spec = saved_->fieldInfo(saved_->fieldPos("NETTO"));
        number("SLENETTO").VALUE() != 0 && spec &&
        !rt::fitsWidth(rt::round(yearly, 2), spec->length, spec->decimals)) {
        gui::infoBox(this, "Hinweis",
                     "Das Jahresnetto " + rt::germanNumber(yearly, 2, true) +
                         " ist zu groß für die gespeicherten Jahresnettos.\r\nEs sind höchstens " +
                         std::to_string(spec->length - spec->decimals - 1) +
                         " Stellen vor dem Komma möglich; es wird nicht gespeichert.");
        return;
    }
    // Search the row again: the list dialog may have left the table elsewhere, and another
    // workstation may have saved a yearly net for the risk meanwhile.
    const bool found = findSavedRow();
    // A risk saved for the first time gets a new row, which the writes below fill. If none can be
    // added, nothing is saved.
    if (!found && !saved_->append()) return;
    dbf::DbServer& s = *saved_;
    // With a net of 0 or an unreadable yearly net the row's NETTO stays as it is; the other fields
    // are still written.
    const bool withNet = number("SLENETTO").VALUE() != 0 && !shownUnreadable("SLEJAHRNETTO");
    // A yearly net another workstation saved first stays; the clerk is told which one was not.
    std::vector<fw::LostInput> lost;
    // Must run before NETTO is put, because it compares with the value the row holds now. A row
    // just appended has nothing to compare.
    if (found && withNet) lost = savedRowChangedElsewhere(yearly);
    s.fieldPut("VERSSPARTE", rt::Value(line_));
    s.fieldPut("GESELL", rt::Value(insurer_));
    if (withNet && lost.empty()) s.fieldPut("NETTO", rt::Value(yearly));
    s.fieldPut("RISIKONR", rt::Value(riskKey_));
    s.fieldPut("RISIKOBEZ", rt::Value(riskName_));
    const bool euro = storedIs(contracts_.fieldGet("WAEHRUNG"), "EUR");
    s.fieldPut("WAEHRUNG", rt::Value(euro ? "EUR" : "DEM"));
    // The result is kept and the row unlocked before it is looked at, so that a failed write does
    // not leave the row locked for other workstations.
    const bool written = s.commit();
    s.unlock();
    if (!written) return;
    // The row's other fields are the risk's own: only the yearly net is an input.
    std::vector<dbf::WriteConflict> conflicts = s.takeWriteConflicts();
    std::erase_if(conflicts,
                  [](const dbf::WriteConflict& c) { return rt::upper(c.field) != "NETTO"; });
    for (const fw::LostInput& input :
         fw::lostInputs(conflicts, [](std::string_view) { return std::string("Jahresnetto"); }))
        lost.push_back(input);
    // Makes the value now in the row the new basis. If the dialog had read 100.00, another
    // workstation saved 120.00 and 110.00 was refused, 120.00 is now noted. A second click finds
    // it unchanged and writes 110.00, so the clerk can insist after having been told.
    noteSavedNet(true);
    if (!lost.empty()) {
        fw::reportChangedElsewhere(this, "Hinweis", "Das gespeicherte Jahresnetto", lost);
        return;
    }
    // Taken from the row and not from the edit, so the message names what is really stored.
    const std::string amount = rt::germanAmount(s.fieldGet("NETTO").asNumber(), 2);
    gui::infoBox(this, "QUENDOR",
                 std::string(euro ? "Das Jahresnetto von EUR " : "Das Jahresnetto von ") + amount +
                     " der " + rt::rtrim(insurer_) + " und dem Risiko " + rt::rtrim(riskName_) +
                     " wurde gespeichert. Beim Anlegen eines Vertrags mit gleichem Risiko wird "
                     "der Betrag automatisch eingefügt.");
}

// The list works on the same server object as this dialog, so it may leave saved_ on a different
// row.
void DLGVBEITRAG::PSHLISTEBEITRAG() {
    if (!saved_->used()) return;
    DLGLISTEBEITRAG listDialog(this, *saved_);
    listDialog.show();
}

// Checks first, writes last. Each refusal returns with the dialog open and the contract row
// untouched, so a new check belongs before PSHSPEICHERN. recompute() comes first because the later
// checks judge the amounts it shows.
void DLGVBEITRAG::PSHOK() {
    // The amounts follow what was typed last (a fee typed just before the click); a number that
    // does not fit its field is said and nothing is written.
    if (!recompute()) return;
    std::vector<std::pair<const char*, double>> shown;
    // Includes the entries recompute() does not check, such as the typed premium, the percentages
    // and the valuation sum.
    for (const AmountField& f : kAmountFields) shown.emplace_back(f.edit, number(f.edit).VALUE());
    if (const std::optional<Unfit> unfit = unfitAmount(shown, false)) {
        gui::infoBox(this, "Hinweis", unfit->text + "\r\nDer Vertrag wird nicht gespeichert.");
        control(unfit->edit)->setFocus();
        return;
    }
    // A rate or amount changed while the block cannot be worked out would stand beside amounts
    // of the old one: refused, with the box to type anew.
    const gui::DerivedValue block = premiumBlock();
    // Takes the block, what counts as changed, what counts as unreadable and how an input is
    // called. While all inputs can be read there is nothing to refuse. With an unreadable one left
    // alone the contract can still be closed, and its stored amounts stay.
    if (!gui::acceptDerivedValues(
            *this, std::span(&block, 1), [this](const gui::Control& c) { return inputChanged(c); },
            [this](const gui::Control& c) { return unread(c); },
            [](const gui::Control& c) {
                // The lists are not in the table and go by an empty label.
                const AmountField* f = amountField(c.name());
                return std::string(f != nullptr ? f->label : "");
            }))
        return;
    // A fee or deductions above the gross premium leave a negative net: asked, never stored
    // unnoticed.
    const double net = number("SLENETTO").VALUE();
    // Judged in cents, so a remainder such as -0.001 counts as 0 and raises no question. Any
    // answer but yes keeps the dialog open.
    if (rt::toCents(net) < 0 &&
        gui::questionBoxNo(this, "Hinweis",
                           "Der Nettozahlbeitrag ist negativ: " + rt::germanNumber(net, 2, true) +
                               ".\r\nGebühr, Nachlässe und Ratenzahlungszuschlag sind höher als "
                               "der Beitrag ohne Steuer.\r\nSoll der Vertrag mit diesem "
                               "Nettozahlbeitrag gespeichert werden?") != gui::BoxAnswer::Yes) {
        // The focus goes to the amount that can be typed. In gross entry SLENETTO is disabled
        // although it is the negative one.
        control(netEntry_ ? "SLENETTO" : "SLEBEITRAG")->setFocus();
        return;
    }
    // The texts typed are stored as shown or refused in words before anything is written.
    if (!gui::acceptTiedTexts(*this, contracts_)) return;
    // Nothing after this line can refuse any more: the row is written, the saved premiums are
    // closed and the dialog ends.
    PSHSPEICHERN();
    saved_->close();
    endDialog(1);
}

}  // namespace contracts
