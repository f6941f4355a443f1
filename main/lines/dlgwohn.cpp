// The residential building line page, its insured value worked out from the 1914 value.
#include "main/lines/dlgwohn.h"

#include "main/contracts/dlgtabvertraege.h"

#include <QWidget>

#include <cstdio>

#include "framework/inifile.h"
#include "framework/slenumeric.h"
#include "main/lines/buildingvalue.h"
#include "main/lines/formrows.h"
#include "main/shell/settingsfiles.h"
#include "main/shell/settingspage.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/derivedvalues.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"

namespace lines {

namespace {

using namespace formrows;

// Labels at the left (5), their fields at 112; the waiver block at the right (230).
constexpr int kDlgwohnL = 5, kDlgwohnLW = 105, kDlgwohnF = 112, kDlgwohnR = 230;

// The 1997 in TXTNEUWERTFAKTOR and TXTVERSICHERUNGSWERT is only a starting text; the constructor
// replaces it with the current year, which is why these two labels have names. The sentence of
// CHKMEHRKOSTEN continues in label 133, set in by 14 to run on under the check box text, so the
// two must be moved together.
constexpr gui::ControlRow kDlgwohnRows[] = {
    label(100, nullptr, "Bauartklasse/Tarifzone:", kDlgwohnL, 5, kDlgwohnLW),
    choice(101, "CMBBAUART", kDlgwohnF, 5, 72),
    choice(102, "CMBTARIFZONE", kDlgwohnF + 76, 5, 34),
    label(103, nullptr, "Dacheindeckung:", kDlgwohnL, 19, kDlgwohnLW),
    choice(104, "CMBDACH", kDlgwohnF, 19, 44),
    label(105, nullptr, "Versicherungswert 1914:", kDlgwohnL, 33, kDlgwohnLW),
    number(106, "SLEWERT1914", kDlgwohnF, 33, 62),
    label(107, "TXTNEUWERTFAKTOR", "gleitender Neuwertfaktor 1997:", kDlgwohnL, 47, kDlgwohnLW),
    readOnlyNumber(108, "SLEFAKTOR", kDlgwohnF, 47, 30),
    label(109, "TXTVERSICHERUNGSWERT", "Versicherungswert 1997:", kDlgwohnL, 61, kDlgwohnLW),
    readOnlyNumber(110, "SLEWERT", kDlgwohnF, 61, 66),
    leftCheck(111, "CHKUVERZICHT", "Unterversicherungsverzicht ?", kDlgwohnR, 5, 120),
    label(112, nullptr, "' '   Grundlage:", kDlgwohnR, 19, 56),
    choice(113, "CMBUVERZICHT2", kDlgwohnR + 58, 19, 92),
    label(114, nullptr, "SB pro Versicherungsfall %", kDlgwohnR, 33, 96),
    number(115, "SLESBPRO", kDlgwohnR + 98, 33, 16),
    label(116, nullptr, "bis", kDlgwohnR + 116, 33, 12),
    number(117, "SLESB", kDlgwohnR + 130, 33, 44),
    label(118, nullptr, "Gast und Unterhaltungsstation in Meter Entfernung:", kDlgwohnL, 79, 180),
    number(119, "SLEGASTM", 188, 79, 24),
    label(120, nullptr, "Rohbauschutz beitragsfrei für Monate:", kDlgwohnL, 93, 180),
    number(121, "SLEROHBAU", 188, 93, 16),
    leftCheck(122, "CHKUBERSPANN", "Überspannungsschäden ?", kDlgwohnR, 93, 110),
    label(123, nullptr, "Neubaurabatt % / bis / Kriterien", kDlgwohnL, 107, kDlgwohnLW),
    number(124, "SLERABATTPRO", kDlgwohnF, 107, 16),
    label(125, nullptr, "bis", kDlgwohnF + 19, 107, 12),
    date(126, "SLERABATTDAT", kDlgwohnF + 32, 107),
    plainText(127, "SLEKRITERIEN", kDlgwohnF + 86, 107, 150, kX35),
    label(128, nullptr, "Entschädigungsgrenze für Aufräumungs- und Abbruchkosten %", kDlgwohnL, 121,
          210),
    number(129, "SLEABBRUCHPRO", 218, 121, 16),
    leftCheck(130, "CHKUNBEFUGTE", "Gebäudebeschädigung durch unbefugte Dritte ?", kDlgwohnL, 135,
              200),
    wrappedCheck(131, "CHKZUBEHOER",
                 "Weiteres Zubehör u. sonst. Grundstücksbestandteile wie Zäune o.Beleuchtung, die\n"
                 "nicht Teil d. Gebäudes sind ?",
                 kDlgwohnL, 149, 396, 2),
    wrappedCheck(132, "CHKMEHRKOSTEN",
                 "Mehrkost., die entstehen, daß techn. wiederverwertbare Reste infolge behördl.\n"
                 "Wiederherstellungsbeschränkung",
                 kDlgwohnL, 170, 396, 2),
    label(133, nullptr, "nicht mehr verwertet werden dürfen ?", kDlgwohnL + 14, 189, 200),
    wrappedCheck(134, "CHKROHRE",
                 "Versicherung von Ableitungsrohren auf d.Grundstück, die der Entsorgung des\n"
                 "versicherten Grundstücks dienen ?",
                 kDlgwohnL, 203, 396, 2),
    leftCheck(135, "CHKZUSTIMMUNG", "Zustimmung aller Kreditgeber zur Kündigung ?", kDlgwohnL, 224,
              200),
    label(136, nullptr, "Grundbuchauszug angefordert am", kDlgwohnL, 238, 116),
    date(137, "SLEGRUNDDAT", kDlgwohnF + 12, 238),
    leftCheck(138, "CHKGRUNDBUCH", "liegt vor", kDlgwohnF + 68, 238, 50),
    group(139, "GRP1", "Vorversicherung", kDlgwohnL, 251, 396, 26),
    label(140, "TXT17", "Gesellschaft:", kDlgwohnL + 5, 262, 46),
    text(141, "SLEVORGES", kDlgwohnL + 52, 262, 62, kX15),
    label(142, "TXT18", "Vers. #:", kDlgwohnL + 118, 262, 28),
    text(143, "SLEVORVERSNR", kDlgwohnL + 148, 262, 88, kX25),
    label(144, "TXT19", "Schäden Zahl/Art/Höhe:", kDlgwohnL + 240, 262, 80),
    text(145, "SLEVORSCHAD", kDlgwohnL + 322, 262, 70, kX30),
};

constexpr gui::FormSpec kDlgwohnForm{.name = "dlgWohn_vo",
                                     .caption = nullptr,
                                     .width = 406,
                                     .height = 284,
                                     .font = {"MS Sans Serif", 8},
                                     .controls = kDlgwohnRows};

// Everything but factor and value, which the page computes.
constexpr FieldBinding kDlgwohnFields[] = {
    {"CMBBAUART", "BAUART", Bind::Choice},
    {"CMBTARIFZONE", "TARIFZONE", Bind::Choice},
    {"CMBDACH", "DACH", Bind::Choice},
    {"SLEWERT1914", "WERT1914", Bind::Number, 12, 2},
    {"CHKUVERZICHT", "UVERZICHT", Bind::Check},
    {"CMBUVERZICHT2", "UVERZICHT2", Bind::Choice},
    {"SLESBPRO", "SBPRO", Bind::Number, 2, 0},
    {"SLESB", "SB", Bind::Number, 9, 2},
    {"SLEGASTM", "GASTM", Bind::Number, 4, 0},
    {"SLEROHBAU", "ROHBAU", Bind::Number, 2, 0},
    {"CHKUBERSPANN", "UBERSPANN", Bind::Check},
    {"SLERABATTPRO", "RABATTPRO", Bind::Number, 2, 0},
    {"SLERABATTDAT", "RABATTDAT", Bind::Date},
    {"SLEKRITERIEN", "KRITERIEN", Bind::Text},
    {"SLEABBRUCHPRO", "ABBRUCHPRO", Bind::Number, 2, 0},
    {"CHKUNBEFUGTE", "UNBEFUGTE", Bind::Check},
    {"CHKZUBEHOER", "ZUBEHOER", Bind::Check},
    {"CHKMEHRKOSTEN", "MEHRKOSTEN", Bind::Check},
    {"CHKROHRE", "ROHRE", Bind::Check},
    {"CHKZUSTIMMUNG", "ZUSTIMMUNG", Bind::Check},
    {"SLEGRUNDDAT", "GRUNDDAT", Bind::Date},
    {"CHKGRUNDBUCH", "GRUNDBUCH", Bind::Check},
    {"SLEVORGES", "VORGES", Bind::Text},
    {"SLEVORVERSNR", "VORVERSNR", Bind::Text},
    {"SLEVORSCHAD", "VORSCHAD", Bind::Text},
};

// WERT is listed although it is missing from kDlgwohnFields: it is computed, but still an amount
// of money in the contract's currency. FAKTOR is a plain multiplier and stays out.
constexpr const char* kDlgwohnAmounts[] = {"WERT1914", "WERT", "SB"};

// Both are used with 2 decimals. kValueLength sets the length of SLEWERT and is also the limit for
// fitsField in showValue and saveExtras, so that display and saving refuse the same values.
constexpr unsigned kFactorLength = 5, kValueLength = 13;

}  // namespace

TARVIK_COMMAND_TABLE(DLGWOHN_VO, LinePage)

const gui::FormSpec& DLGWOHN_VO::form() {
    return kDlgwohnForm;
}

DLGWOHN_VO::DLGWOHN_VO(gui::Window* owner)
    : LinePage(owner, kDlgwohnForm, {"VWohn.dbf", kDlgwohnFields}) {}

TARVIK_COMMAND_TABLE(DLGWOHN, DLGWOHN_VO)

DLGWOHN::DLGWOHN(const contracts::LinePageContext& context) : DLGWOHN_VO(&context.dialog) {
    // The year is taken once, when the page is made.
    char year[8];
    // The remainder keeps the year to four digits, so 2005 gives "2005", which with its end mark
    // takes 5 of the 8 characters.
    std::snprintf(year, sizeof year, "%04d", rt::today().year() % 10000);
    control("TXTNEUWERTFAKTOR")->setText(std::string("gleitender Neuwertfaktor ") + year + ":");
    control("TXTVERSICHERUNGSWERT")->setText(std::string("Versicherungswert ") + year + ":");
    auto* factor = control<fw::SLENUMERIC>("SLEFAKTOR");
    // SLEFAKTOR and SLEWERT have no row in kDlgwohnFields, which gives the other number boxes
    // their lengths, so theirs are set by hand.
    factor->SETLEN(kFactorLength, 2);
    control<fw::SLENUMERIC>("SLEWERT")->SETLEN(kValueLength, 2);
    // Shown, not typed in: no tab stops.
    factor->widget()->setFocusPolicy(Qt::ClickFocus);
    control("SLEWERT")->widget()->setFocusPolicy(Qt::ClickFocus);
    // Comes last, when labels and lengths are ready for the values. It also belongs in this
    // constructor rather than the base's, since virtual calls made during base construction would
    // not reach the overrides of this class.
    start(context, {.indexes = {"VWohn.ntx"}, .line = "Wohngebäude", .amounts = kDlgwohnAmounts});
}

// One list for each Bind::Choice row of kDlgwohnFields. A further choice box needs its control in
// the form, its binding and its entries here.
void DLGWOHN::fillLists() {
    fillList("CMBBAUART", {"Fertighaus I", "Fertighaus II", "Fertighaus III", "massiv"});
    fillList("CMBTARIFZONE", {"I", "II", "III", "IV", "V", "VI"});
    fillList("CMBDACH", {"hart", "weich"});
    fillList("CMBUVERZICHT2", {"Ermittlungen", "umbauter Raum", "Baukosten", "Gutachten"});
}

// Fills what the field bindings leave out. The order matters: SLEFAKTOR first, because both taken_
// and showValue read it, then the insured value, and the message about a lacking factor last, when
// the page is complete. Without a row the stored factor counts as 0, and a factor can then come
// only from the settings.
void DLGWOHN::afterRead() {
    dbf::DbServer* table = detail();
    const bool onRow = table != nullptr && !table->eof();
    const double stored = onRow ? table->fieldGet("FAKTOR").asNumber() : 0.0;
    const fw::INIFILE ini(shell::programSettingsFile(shell::kTarvikIni));
    const ReplacementFactor factor =
        replacementFactor(ini.GETSTRING("Werte", "Neuwertfaktor"), stored);
    control<fw::SLENUMERIC>("SLEFAKTOR")->VALUE(factor.factor);
    // A stored factor that could not be read is no factor of 0: it shows so, unless the
    // settings give one.
    if (onRow && !factor.fromSettings && !table->fieldReadable("FAKTOR"))
        gui::showUnreadable(*control("SLEFAKTOR"));
    // Notes the state of the two source boxes as loaded; EDITFOCUSCHANGE has later entries judged
    // through the same object. Taken before SLEFAKTOR was filled, it would note the wrong state.
    taken_.take(insuredValueOf1997());
    showValue();
    const bool hasValue = onRow && table->fieldGet("WERT1914").asNumber() != 0;
    // Told only where a factor is really needed, that is when the row has a 1914 value other than
    // 0. warned_ keeps the message to one showing per page, even if rows are read again.
    if (!factor.fromSettings && hasValue && !warned_) {
        warned_ = true;
        gui::infoBox(this, kNoFactorTitle, kNoFactorText);
    }
}

// Fills SLEWERT from the two source boxes and writes nothing to the table. Called after reading,
// on each edit of the 1914 value, and when a refused entry has been put back.
void DLGWOHN::showValue() {
    // Nothing is worked out from a value that could not be read: the insured value shows as
    // stored.
    if (unreadableShown(*this, {"SLEWERT1914", "SLEFAKTOR"})) {
        // Three outcomes: a readable WERT is shown as stored, an unreadable one is marked so, and
        // the same mark appears when there is no row to read from.
        dbf::DbServer* table = detail();
        if (table != nullptr && !table->eof() && table->fieldReadable("WERT"))
            control<fw::SLENUMERIC>("SLEWERT")->VALUE(table->fieldGet("WERT").asNumber());
        else
            gui::showUnreadable(*control("SLEWERT"));
        return;
    }
    const double value = insuredValue(control<fw::SLENUMERIC>("SLEWERT1914")->VALUE(),
                                      control<fw::SLENUMERIC>("SLEFAKTOR")->VALUE());
    // A value the field cannot hold is not shown cut; saving reports it.
    control<fw::SLENUMERIC>("SLEWERT")->VALUE(fitsField(value, kValueLength, 2) ? value : 0.0);
}

// Keeps the insured value in step while the clerk types. Setting SLEWERT from here cannot start a
// loop, because only SLEWERT1914 passes the test.
void DLGWOHN::EDITCHANGE(const gui::ControlEvent& event) {
    DLGWOHN_VO::EDITCHANGE(event);
    if (event.control != nullptr && event.control == control("SLEWERT1914")) showValue();
}

// Complements EDITCHANGE, which already follows each keystroke: here the finished entry is judged
// once, on leaving the box. When accept refuses it, the old 1914 value is back in the box, so the
// insured value must be shown anew to match.
void DLGWOHN::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGWOHN_VO::EDITFOCUSCHANGE(event);
    if (event.gotFocus || event.control == nullptr || event.control != control("SLEWERT1914"))
        return;
    // A value of 1914 typed while the factor cannot be read would be stored beside the insured
    // value of the old one: refused when the clerk leaves it, and put back.
    if (!taken_.accept(*this, insuredValueOf1997(), *event.control,
                       [](const gui::Control& c) { return gui::showsUnreadable(c); }))
        showValue();
}

// The sources must be the same two boxes from which showValue and saveExtras compute. If a third
// value ever enters the computation, it has to be added here too, or entries beside an unreadable
// one would no longer be refused.
gui::DerivedValue DLGWOHN::insuredValueOf1997() const {
    // Named as its label names it, with the year of the factor.
    return {"Der " + gui::controlLabel(*control("SLEWERT")),
            {control("SLEWERT1914"), control("SLEFAKTOR")}};
}

// Writes the two computed fields that kDlgwohnFields omits. It needs detail() to be open on the
// contract's row, as it does not check. An unreadable factor leaves FAKTOR and WERT as stored; an
// unreadable 1914 value still lets FAKTOR be written but keeps WERT.
void DLGWOHN::saveExtras() {
    dbf::DbServer& table = *detail();
    if (unreadableShown(*this, {"SLEFAKTOR"})) return;
    table.fieldPut("FAKTOR", rt::Value(control<fw::SLENUMERIC>("SLEFAKTOR")->VALUE()));
    if (unreadableShown(*this, {"SLEWERT1914"})) return;
    // Computed again from the sources instead of being read from SLEWERT, because that box shows 0
    // for a value that is too large, and the 0 would be stored as if it were the result.
    const double value = insuredValue(control<fw::SLENUMERIC>("SLEWERT1914")->VALUE(),
                                      control<fw::SLENUMERIC>("SLEFAKTOR")->VALUE());
    // When the value does not fit, the clerk is told and WERT keeps its former content, while
    // FAKTOR has already been put into the row above.
    if (fitsField(value, kValueLength, 2))
        table.fieldPut("WERT", rt::Value(value));
    else
        gui::warningBox(this, kNoFactorTitle, kTooLargeText);
}

}  // namespace lines
