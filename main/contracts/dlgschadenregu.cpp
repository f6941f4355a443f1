// The settlement of one claim: reported amounts, payments, deductible, and the running difference.
#include "main/contracts/dlgschadenregu.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include "framework/aatarvik.h"
#include "framework/editclasses.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/derivedvalues.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/unreadablefield.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
namespace st = gui::style;
// Keeps the settlement of a claim: dated reports of damage, up to four payments, a deductible, and
// the totals over them. One table, kBound, drives reading, saving and labelling, so a box and its
// field are joined in one place. settle() does the arithmetic for two callers: the dialog, which
// feeds it the edits after each change of an amount, and putSettlementTotals, which works on the
// stored row without a dialog. The OK button runs its checks first, then saves the changed boxes
// and the totals, then closes. An amount that cannot be read as a number blocks the totals it
// belongs to, and these keep their stored values.
constexpr gui::FontSpec kDlgschadenreguBold{"MS Sans Serif", 8, true};

// Set 2 lower than the given row, so that a text of height 8 is centred beside an edit of height
// 12: row 27 gives 29 to 37 within 27 to 39.
constexpr gui::ControlRow reguText(int i, const char* n, const char* t, int xx, int yy, int w) {
    return {.id = i,
            .kind = ControlKind::FixedText,
            .name = n,
            .text = t,
            .x = xx,
            .y = yy + 2,
            .width = w,
            .height = 8};
}
// The class decides whether a box takes dates or numbers; the four read-only totals pass nullptr
// and hold plain text.
constexpr gui::ControlRow reguEdit(int i, const char* n, int xx, int yy, int w, const char* cls,
                                   std::uint32_t s) {
    return {.id = i,
            .kind = ControlKind::SingleLineEdit,
            .name = n,
            .x = xx,
            .y = yy,
            .width = w,
            .height = 12,
            .style = s,
            .className = cls};
}
// Editable lets the clerk enter a text that is not in the list. Sorted means that the order of the
// addItem calls is not the order shown.
constexpr gui::ControlRow reguCombo(int i, const char* n, int xx, int yy, int w) {
    return {.id = i,
            .kind = ControlKind::ComboBox,
            .name = n,
            .x = xx,
            .y = yy,
            .width = w,
            .height = 12,
            .style = st::Sorted | st::Editable};
}
constexpr gui::ControlRow reguGroup(int i, const char* n, const char* t, int yy, int h) {
    return {.id = i,
            .kind = ControlKind::GroupBox,
            .name = n,
            .text = t,
            .x = 4,
            .y = yy,
            .width = 352,
            .height = h,
            .font = &kDlgschadenreguBold};
}

constexpr const char* kDlgschadenreguDate = "PEDATESLE";
// The code that reads and fills amounts looks for fw::SLENUMERIC behind the edits of this class.
constexpr const char* kDlgschadenreguNumber = "SLENUMERIC";

// The names are looked up as strings by kBound, kClaims and kPayments, and the constructor builds
// CMBZAHLTEXT1 to CMBZAHLAN4 from a number, so the digits at the end matter.
constexpr gui::ControlRow kDlgschadenreguRows[] = {
    reguGroup(100, "GRP1", "Schadenhöhe", 2, 88),
    reguText(101, "TXTERST", "Erstmeldung", 10, 12, 50),
    reguEdit(102, "SLEMELDUNG", 84, 12, 54, kDlgschadenreguDate, 0),
    reguEdit(103, "SLESCHADEN", 160, 12, 60, kDlgschadenreguNumber, 0),
    reguText(104, "TXTAM", "am:", 66, 12, 16),
    reguText(105, "TXTNACH1", "1.Nachmeldung", 10, 27, 54),
    reguEdit(106, "SLEMELDUNG1", 84, 27, 54, kDlgschadenreguDate, 0),
    reguEdit(107, "SLESCHADEN1", 160, 27, 60, kDlgschadenreguNumber, 0),
    reguText(108, "TXTVON", "von:", 142, 12, 16),
    reguText(109, "TXTNACH2", "2.Nachmeldung", 10, 42, 54),
    reguEdit(110, "SLEMELDUNG2", 84, 42, 54, kDlgschadenreguDate, 0),
    reguEdit(111, "SLESCHADEN2", 160, 42, 60, kDlgschadenreguNumber, 0),
    reguText(113, "TXTNACH3", "3.Nachmeldung", 10, 57, 54),
    reguEdit(114, "SLEMELDUNG3", 84, 57, 54, kDlgschadenreguDate, 0),
    reguEdit(115, "SLESCHADEN3", 160, 57, 60, kDlgschadenreguNumber, 0),
    reguText(117, "TXTNACH4", "4.Nachmeldung", 10, 72, 54),
    reguEdit(118, "SLEMELDUNG4", 84, 72, 54, kDlgschadenreguDate, 0),
    reguEdit(119, "SLESCHADEN4", 160, 72, 60, kDlgschadenreguNumber, 0),
    reguGroup(120, "GRP2", "Zahlungen", 94, 78),
    reguText(121, "TXTZ1", "1.", 10, 104, 8),
    reguCombo(122, "CMBZAHLTEXT1", 20, 104, 80),
    reguText(123, "TXTZAM", "am:", 104, 104, 14),
    reguEdit(124, "SLEREGU_DATUM", 120, 104, 54, kDlgschadenreguDate, 0),
    reguText(125, "TXTZVON", "von:", 178, 104, 16),
    reguEdit(126, "SLEREGUBETRAG", 196, 104, 60, kDlgschadenreguNumber, 0),
    reguCombo(127, "CMBZAHLAN1", 274, 104, 76),
    reguText(128, "TXTZ2", "2.", 10, 119, 8),
    reguCombo(129, "CMBZAHLTEXT2", 20, 119, 80),
    reguEdit(131, "SLEREGUDATU2", 120, 119, 54, kDlgschadenreguDate, 0),
    reguEdit(132, "SLEREGUBETR2", 196, 119, 60, kDlgschadenreguNumber, 0),
    reguCombo(133, "CMBZAHLAN2", 274, 119, 76),
    reguText(134, "TXTZ3", "3.", 10, 134, 8),
    reguCombo(135, "CMBZAHLTEXT3", 20, 134, 80),
    reguEdit(137, "SLEREGUDATU3", 120, 134, 54, kDlgschadenreguDate, 0),
    reguEdit(138, "SLEREGUBETR3", 196, 134, 60, kDlgschadenreguNumber, 0),
    reguCombo(139, "CMBZAHLAN3", 274, 134, 76),
    reguText(140, "TXTZ4", "4.", 10, 149, 8),
    reguCombo(141, "CMBZAHLTEXT4", 20, 149, 80),
    reguEdit(143, "SLEREGUDATU4", 120, 149, 54, kDlgschadenreguDate, 0),
    reguEdit(144, "SLEREGUBETR4", 196, 149, 60, kDlgschadenreguNumber, 0),
    reguCombo(145, "CMBZAHLAN4", 274, 149, 76),
    reguEdit(146, "SLESBVERRDAT", 84, 186, 54, kDlgschadenreguDate, 0),
    reguEdit(147, "SLESBVERRBETR", 160, 186, 60, kDlgschadenreguNumber, 0),
    reguText(148, "TXT20", "Anspruchsteller ist zu", 10, 240, 80),
    reguGroup(149, "GROUPBOX2", "Selbstbehalt", 176, 28),
    reguEdit(150, "SLEMWST_ANTEI", 92, 240, 24, kDlgschadenreguNumber, 0),
    {.id = 151,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 296,
     .y = 258,
     .width = 60,
     .height = 14},
    reguEdit(152, "SLEGESSCHADEN", 10, 218, 60, nullptr, st::ReadOnly),
    reguText(153, "TXTMINUS1", "-", 74, 218, 6),
    reguEdit(154, "SLEGESREGUBET", 84, 218, 60, nullptr, st::ReadOnly),
    reguText(155, "TXTMINUS2", "-", 148, 218, 6),
    reguEdit(156, "SLEGESSBVERR", 158, 218, 60, nullptr, st::ReadOnly),
    reguEdit(157, "SLEDIFFERENZ", 282, 218, 68, nullptr, st::ReadOnly),
    reguText(158, "TXTSBAM", "verrechnet am:", 10, 186, 54),
    reguText(159, "TXTSBVON", "von:", 142, 186, 16),
    reguText(160, "TXTGLEICH", "= Differenz", 224, 218, 54),
    reguText(161, "TXTMWST", "% MwSt abzugsfähig", 120, 240, 80),
    reguText(162, "TXTSUMMEN", "Schaden - Zahlungen - Selbstbehalt", 10, 206, 160),
};

// Controls and fields in the order they are saved, with the label the clerk sees.
struct Bound {
    const char* control;
    const char* field;
    // Reading and saving treat a letter other than 'D' and 'N' as text, but the ties below take
    // 'C' alone, so a new letter needs a branch in each place.
    char type;  // 'D' date, 'N' amount, 'C' text
    // Names the box in messages to the clerk, and is what boundLabel and settlementLabel return.
    const char* label;
};
// The order is also the order of writing. The rows for SCHADEN4 and SBVERRBETR trigger the saving
// of the totals, so removing or renaming one of them would leave totals unwritten.
constexpr Bound kBound[] = {
    {"SLEMELDUNG", "MELDUNG", 'D', "Erstmeldung am"},
    {"SLESCHADEN", "SCHADEN", 'N', "Erstmeldung"},
    {"SLEMELDUNG1", "MELDUNG1", 'D', "1.Nachmeldung am"},
    {"SLESCHADEN1", "SCHADEN1", 'N', "1.Nachmeldung"},
    {"SLEMELDUNG2", "MELDUNG2", 'D', "2.Nachmeldung am"},
    {"SLESCHADEN2", "SCHADEN2", 'N', "2.Nachmeldung"},
    {"SLEMELDUNG3", "MELDUNG3", 'D', "3.Nachmeldung am"},
    {"SLESCHADEN3", "SCHADEN3", 'N', "3.Nachmeldung"},
    {"SLEMELDUNG4", "MELDUNG4", 'D', "4.Nachmeldung am"},
    {"SLESCHADEN4", "SCHADEN4", 'N', "4.Nachmeldung"},
    {"CMBZAHLTEXT1", "ZAHLTEXT1", 'C', "1. Zahlung"},
    {"SLEREGU_DATUM", "REGU_DATUM", 'D', "1. Zahlung am"},
    {"SLEREGUBETRAG", "REGUBETRAG", 'N', "1. Zahlung Betrag"},
    {"CMBZAHLTEXT2", "ZAHLTEXT2", 'C', "2. Zahlung"},
    {"SLEREGUDATU2", "REGUDATU2", 'D', "2. Zahlung am"},
    {"SLEREGUBETR2", "REGUBETR2", 'N', "2. Zahlung Betrag"},
    {"CMBZAHLTEXT3", "ZAHLTEXT3", 'C', "3. Zahlung"},
    {"SLEREGUDATU3", "REGUDATU3", 'D', "3. Zahlung am"},
    {"SLEREGUBETR3", "REGUBETR3", 'N', "3. Zahlung Betrag"},
    {"CMBZAHLTEXT4", "ZAHLTEXT4", 'C', "4. Zahlung"},
    {"SLEREGUDATU4", "REGUDATU4", 'D', "4. Zahlung am"},
    {"SLEREGUBETR4", "REGUBETR4", 'N', "4. Zahlung Betrag"},
    {"CMBZAHLAN1", "ZAHLAN1", 'C', "1. Zahlung an"},
    {"CMBZAHLAN2", "ZAHLAN2", 'C', "2. Zahlung an"},
    {"CMBZAHLAN3", "ZAHLAN3", 'C', "3. Zahlung an"},
    {"CMBZAHLAN4", "ZAHLAN4", 'C', "4. Zahlung an"},
    {"SLESBVERRDAT", "SBVERRDAT", 'D', "Selbstbehalt verrechnet am"},
    {"SLESBVERRBETR", "SBVERRBETR", 'N', "Selbstbehalt"},
    {"SLEMWST_ANTEI", "MWST_ANTEI", 'N', "% MwSt abzugsfähig"},
};

// The texts among them, which the settlement stores as the clerk typed or chose them: the form's
// ties to their fields.
constexpr std::size_t kDlgschadenreguTextCount = [] {
    // Counted at compile time because the size of a std::array must be a constant. With four
    // ZAHLTEXT and four ZAHLAN rows the result is 8.
    std::size_t n = 0;
    for (const Bound& b : kBound) n += b.type == 'C';
    return n;
}();
// Uses the same test as the count, so the array is filled exactly. A looser test would run past
// its end, a stricter one would leave ties with null names.
constexpr auto kDlgschadenreguTies = [] {
    std::array<gui::FieldTie, kDlgschadenreguTextCount> ties{};
    std::size_t i = 0;
    for (const Bound& b : kBound)
        if (b.type == 'C') ties[i++] = {b.control, "Schaden.dbf", b.field};
    return ties;
}();

constexpr gui::FormSpec kDlgschadenreguForm{.name = "dlgSchadenRegu_vo",
                                            .caption = "Regulierung",
                                            .width = 360,
                                            .height = 276,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlgschadenreguRows,
                                            .fields = kDlgschadenreguTies};

// Runs parallel to kClaimFields: the same index means the same report. The length of 5 is repeated
// in settle() and in the loops over these names.
constexpr std::array kClaims{"SLESCHADEN", "SLESCHADEN1", "SLESCHADEN2", "SLESCHADEN3",
                             "SLESCHADEN4"};
// Parallel to kPaymentFields in the same way, with the length 4 repeated in settle() and its
// callers.
constexpr std::array kPayments{"SLEREGUBETRAG", "SLEREGUBETR2", "SLEREGUBETR3", "SLEREGUBETR4"};
// Suggestions for the kind of payment. The field stores the text itself, so rewording an entry
// does not change rows already saved.
constexpr std::array kDlgschadenreguKinds{"Gesamtregulierung", "Teilzahlung", "Kulanzzahlung",
                                          "Schlußzahlung"};
constexpr std::array kPayees{"Geschädigten", "Rechtsanwalt", "Andere"};

constexpr std::array kClaimFields{"SCHADEN", "SCHADEN1", "SCHADEN2", "SCHADEN3", "SCHADEN4"};
constexpr std::array kPaymentFields{"REGUBETRAG", "REGUBETR2", "REGUBETR3", "REGUBETR4"};

// Every amount the total sums can be read (true for a field that is no total).
bool summandsReadable(const dbf::DbServer& claims, std::string_view total) {
    // Upper case lets callers pass a field name in any spelling of its letters.
    const std::string name = rt::upper(total);
    const bool claimTotal = name == "GESSCHADEN";
    const bool paymentsTotal = name == "GESREGUBET";
    const bool difference = name == "DIFFERENZ";
    // Generic because the two lists differ in length and so in type. One unreadable field is
    // enough to stop.
    const auto readable = [&claims](const auto& fields) {
        for (const char* f : fields)
            if (!claims.fieldReadable(f)) return false;
        return true;
    };
    // The difference goes through both lists. If REGUBETR2 is unreadable, GESSCHADEN still passes,
    // while GESREGUBET and DIFFERENZ do not.
    if ((claimTotal || difference) && !readable(kClaimFields)) return false;
    if ((paymentsTotal || difference) && !readable(kPaymentFields)) return false;
    // The deductible enters the difference alone, so the other totals pass without a look at it.
    return !difference || claims.fieldReadable("SBVERRBETR");
}

// The label of a bound box ("" for another control).
std::string boundLabel(std::string_view control) {
    for (const Bound& b : kBound)
        if (control == b.control) return b.label;
    return {};
}

// Tells the edits that feed the totals from the others. SLEMWST_ANTEI is a number too but enters
// no sum, so it is not among them.
bool isAmountEdit(std::string_view name) {
    for (const char* c : kClaims)
        if (name == c) return true;
    for (const char* p : kPayments)
        if (name == p) return true;
    return name == "SLESBVERRBETR";
}

}  // namespace

// Reports of 1000.00 and 250.50, a payment of 600.00 and a deductible of 150.00 give 100000 +
// 25050 - 60000 - 15000 = 50050 cents, a difference of 500.50. The array references fix the counts
// of 5 and 4 at compile time.
Settlement settle(const double (&claims)[5], const double (&payments)[4], double deductible) {
    Settlement s;
    // In whole cents, so that long sums of amounts stay exact.
    long long claimCents = 0;
    long long paymentCents = 0;
    // Each amount is rounded before it is added. 0.29 * 100 comes out slightly below 29 in binary,
    // and cutting it off would lose a cent.
    for (double c : claims) claimCents += std::llround(c * 100);
    for (double p : payments) paymentCents += std::llround(p * 100);
    const long long deductibleCents = std::llround(deductible * 100);
    s.claimTotal = double(claimCents) / 100;
    s.paymentsTotal = double(paymentCents) / 100;
    s.deductible = double(deductibleCents) / 100;
    // Taken from the cents, not from the totals already turned back into double. It is negative
    // when payments and deductible exceed the damage.
    s.difference = double(claimCents - paymentCents - deductibleCents) / 100;
    return s;
}

// Brings the stored totals in line with the stored amounts of the current row. The result is false
// when a total could not be written.
bool putSettlementTotals(dbf::DbServer& claims) {
    double reported[5];
    double payments[4];
    for (std::size_t i = 0; i < 5; ++i) reported[i] = claims.fieldGet(kClaimFields[i]).asNumber();
    for (std::size_t i = 0; i < 4; ++i) payments[i] = claims.fieldGet(kPaymentFields[i]).asNumber();
    const Settlement s = settle(reported, payments, claims.fieldGet("SBVERRBETR").asNumber());
    // A total over an amount whose stored bytes are no number is not worked out: it stays as
    // stored, as the amount does.
    const auto put = [&claims](const char* total, double sum) {
        // A total skipped as unreadable counts as success, so it does not keep the following ones
        // from being written.
        return !summandsReadable(claims, total) || claims.fieldPut(total, rt::Value(sum));
    };
    // A failed write ends the chain: if GESSCHADEN is refused, the other two totals are not tried.
    return put("GESSCHADEN", s.claimTotal) && put("GESREGUBET", s.paymentsTotal) &&
           put("DIFFERENZ", s.difference);
}

// A total can hold a proper number itself and still fail here, because one of the amounts under it
// is unreadable. For a field that is no total its own bytes decide.
bool claimFieldReadable(const dbf::DbServer& claims, std::string_view field) {
    return claims.fieldReadable(field) && summandsReadable(claims, field);
}

// Searches by field name in any case, where boundLabel searches by control name: "sbverrbetr"
// gives "Selbstbehalt". The totals have no row in the table and give an empty text.
std::string settlementLabel(std::string_view field) {
    for (const Bound& b : kBound)
        if (rt::upper(field) == b.field) return b.label;
    return {};
}

TARVIK_COMMAND_TABLE(DLGSCHADENREGU_VO, gui::DialogWindow)

const gui::FormSpec& DLGSCHADENREGU_VO::form() {
    return kDlgschadenreguForm;
}

DLGSCHADENREGU_VO::DLGSCHADENREGU_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    // The classes have to be known before buildForm creates edits from their names.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgschadenreguForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGSCHADENREGU, DLGSCHADENREGU_VO, {"PSHOK", &DLGSCHADENREGU::PSHOK},
                     {"PSHEINLESEN", &DLGSCHADENREGU::PSHEINLESEN},
                     {"PSHSPEICHERNSCHADENREGU", &DLGSCHADENREGU::PSHSPEICHERNSCHADENREGU},
                     {"BEITRAGBERECHNEN", &DLGSCHADENREGU::BEITRAGBERECHNEN})

DLGSCHADENREGU::DLGSCHADENREGU(gui::Window* owner, dbf::DbServer& claims)
    : DLGSCHADENREGU_VO(owner), claims_(claims) {
    gui::tieToFields(*this, claims_);
    // Holds back the calculation while the boxes are being filled, as a change event would
    // otherwise sum amounts of which some are not read yet.
    calculate_ = false;
    for (int n = 1; n <= 4; ++n) {
        auto* kind = control<gui::ComboBox>("CMBZAHLTEXT" + std::to_string(n));
        for (const char* k : kDlgschadenreguKinds) kind->addItem(k);
        auto* payee = control<gui::ComboBox>("CMBZAHLAN" + std::to_string(n));
        for (const char* p : kPayees) payee->addItem(p);
    }
    PSHEINLESEN();
    calculate_ = true;
    // The one calculation for the freshly filled dialog, possible now that calculate_ is set.
    BEITRAGBERECHNEN();
}

// A numeric edit supplies its value directly; for another control the text is read in German
// notation.
double DLGSCHADENREGU::amount(const char* edit) const {
    auto* numeric = dynamic_cast<fw::SLENUMERIC*>(control(edit));
    return numeric != nullptr ? numeric->VALUE() : rt::germanVal(control(edit)->text());
}

// Fills the boxes in a first pass, marks the unreadable ones in a second and notes everything in a
// third. The order matters, as each pass builds on what the one before left in the boxes.
void DLGSCHADENREGU::PSHEINLESEN() {
    for (const Bound& b : kBound) {
        const rt::Value v = claims_.fieldGet(b.field);
        if (b.type == 'D') {
            // A missing or empty date leaves the box empty instead of showing a formatted blank
            // date.
            control(b.control)->setText(v.isDate() && !v.asDate().isEmpty() ? rt::dtoc(v.asDate())
                                                                            : std::string());
        } else if (b.type == 'N') {
            auto* numeric = dynamic_cast<fw::SLENUMERIC*>(control(b.control));
            const bool share = std::string_view(b.control) == "SLEMWST_ANTEI";
            if (numeric != nullptr) {
                // The percentage has length 3 and no decimals, enough for 100; amounts have length
                // 11 with 2 decimals. Set before the value, so that the value meets the right
                // format.
                numeric->SETLEN(share ? 3 : 11, share ? 0 : 2);
                numeric->VALUE(v.asNumber());
            }
        } else {
            control(b.control)->setText(v.isString() ? rt::rtrim(v.asString()) : std::string());
        }
    }
    // Bytes another program left that are no number or date show as unreadable, are named once
    // and stay as stored (a box left as shown is not written); no total is worked out from them.
    std::vector<gui::UnreadableField> unreadable;
    for (const Bound& b : kBound) {
        // Text fields are passed over, since the check is about bytes that should form a number or
        // a date.
        if (b.type == 'C' || claims_.fieldReadable(b.field)) continue;
        gui::showUnreadable(*control(b.control));
        unreadable.push_back({b.field, control(b.control), b.label});
    }
    unreadableTold_.tell(*this, claims_, unreadable);
    shown_.clear();
    // Noted after the marks are set. An unreadable box left alone thus counts as unchanged, and
    // its stored bytes are not overwritten.
    for (const Bound& b : kBound) shown_.note(*control(b.control));
}

// Works from the edits, so the totals follow what is typed before it is saved. The row is neither
// read nor written.
void DLGSCHADENREGU::BEITRAGBERECHNEN() {
    if (!calculate_) return;
    double claims[5];
    double payments[4];
    // A sum over an amount shown as unreadable is none: it shows as unreadable too.
    bool claimsRead = true;
    bool paymentsRead = true;
    for (std::size_t i = 0; i < 5; ++i) {
        claims[i] = amount(kClaims[i]);
        // Once false, the flag stays false for the rest of the loop, so a single unreadable report
        // spoils the sum.
        claimsRead = claimsRead && !gui::showsUnreadable(*control(kClaims[i]));
    }
    for (std::size_t i = 0; i < 4; ++i) {
        payments[i] = amount(kPayments[i]);
        paymentsRead = paymentsRead && !gui::showsUnreadable(*control(kPayments[i]));
    }
    const bool deductibleRead = !gui::showsUnreadable(*control("SLESBVERRBETR"));
    // Calculated even when an amount is unreadable; the flags then decide which results are shown.
    const Settlement s = settle(claims, payments, amount("SLESBVERRBETR"));
    // The number is formatted to a fixed width and then stripped of its padding.
    // PSHSPEICHERNSCHADENREGU later reads the totals back from these texts.
    const auto show = [this](const char* edit, bool read, double sum, int width) {
        if (read)
            control(edit)->setText(rt::alltrim(rt::germanAmountStr(sum, width, 2)));
        else
            gui::showUnreadable(*control(edit));
    };
    show("SLEGESSCHADEN", claimsRead, s.claimTotal, 13);
    show("SLEGESREGUBET", paymentsRead, s.paymentsTotal, 13);
    show("SLEGESSBVERR", deductibleRead, s.deductible, 11);
    // Needs all three parts. With one unreadable payment the damage total still appears, but the
    // sum of payments and the difference do not.
    show("SLEDIFFERENZ", claimsRead && paymentsRead && deductibleRead, s.difference, 13);
}

void DLGSCHADENREGU::EDITCHANGE(const gui::ControlEvent& event) {
    DLGSCHADENREGU_VO::EDITCHANGE(event);
    // The control's name is needed below, so an event without a control ends here.
    if (event.control == nullptr) return;
    const std::string name = event.control->name();
    // The totals are not amount edits, so writing them does not start another calculation.
    if (isAmountEdit(name)) BEITRAGBERECHNEN();
    // 100 is accepted and 101 brings the message. It informs only: the number stays in the box.
    if (name == "SLEMWST_ANTEI" && amount("SLEMWST_ANTEI") > 100)
        gui::infoBox(this, "Hinweis",
                     "Der Anspruchsteller kann max. zu 100% MWST-abzugsfähig sein!");
}

// Writes straight into the row without checks of its own; PSHOK makes them beforehand. The totals
// are put whether or not an amount was changed.
void DLGSCHADENREGU::PSHSPEICHERNSCHADENREGU() {
    for (const Bound& b : kBound) {
        // A box left as shown is not written: what another workstation saved in it stays.
        const bool changed = shown_.changed(*control(b.control));
        if (changed && b.type == 'D') {
            // Turns the text into a date without asking whether that day exists, which is why
            // PSHOK has the dates accepted first. An emptied box stores an empty date.
            const rt::Date date = rt::ctod(control(b.control)->text());
            claims_.fieldPut(b.field, rt::Value(date));
        } else if (changed && b.type == 'N') {
            claims_.fieldPut(b.field, rt::Value(amount(b.control)));
        } else if (changed) {
            gui::putControlText(*control(b.control), claims_, b.field);
        }
        // The totals stand in the order of the fields: after the claims, after the payments.
        // A total shown as unreadable was not worked out: it stays as stored.
        const auto putTotal = [this](const char* total, const char* edit) {
            // Takes the sum from the text on display instead of working it out again, so the row
            // receives what the clerk saw.
            if (!gui::showsUnreadable(*control(edit)))
                claims_.fieldPut(total, rt::Value(rt::germanVal(control(edit)->text())));
        };
        const std::string_view field = b.field;
        if (field == "SCHADEN4") putTotal("GESSCHADEN", "SLEGESSCHADEN");
        // By this row the payments and the deductible have been dealt with, so the two totals that
        // depend on them can follow.
        if (field == "SBVERRBETR") {
            putTotal("GESREGUBET", "SLEGESREGUBET");
            putTotal("DIFFERENZ", "SLEDIFFERENZ");
        }
    }
}

// Each check that fails returns at once, which leaves the dialog open with its entries and the row
// untouched.
void DLGSCHADENREGU::PSHOK() {
    // A date that does not exist is said so and stays in its field, never stored as no date;
    // a text the row cannot take likewise, and nothing is written before both are corrected.
    if (!gui::acceptDates(*this)) return;
    // Checks the same kind of selection that is saved: with false, the texts changed since they
    // were noted.
    if (!gui::acceptTiedTexts(*this, claims_, shown_.toStore(*this, false))) return;
    // A total that cannot be worked out stays as stored: an amount of it changed beside it would
    // leave the row with a total of other amounts.
    std::vector<const gui::Control*> claims;
    std::vector<const gui::Control*> payments;
    claims.reserve(kClaims.size());
    payments.reserve(kPayments.size());
    for (const char* edit : kClaims) claims.push_back(control(edit));
    for (const char* edit : kPayments) payments.push_back(control(edit));
    // A copy, so the list for the damage total keeps its five edits while this one grows to 5 + 4
    // + 1 = 10 for the difference.
    std::vector<const gui::Control*> all = claims;
    all.insert(all.end(), payments.begin(), payments.end());
    all.push_back(control("SLESBVERRBETR"));
    // Pairs each total with the edits it sums. If the second payment is unreadable and a report
    // was changed, the damage total is unaffected, but the difference contains both.
    const gui::DerivedValue totals[] = {{"Der Schaden gesamt", claims},
                                        {"Die Summe der Zahlungen", payments},
                                        {"Die Differenz", all}};
    // The callbacks answer for a single edit whether it was changed, whether it shows as
    // unreadable and what the clerk knows it as.
    if (!gui::acceptDerivedValues(
            *this, totals, [this](const gui::Control& c) { return shown_.changed(c); },
            [](const gui::Control& c) { return gui::showsUnreadable(c); },
            [](const gui::Control& c) { return boundLabel(c.name()); }))
        return;
    // Saved while the dialog is still open, because the values are taken from its controls.
    PSHSPEICHERNSCHADENREGU();
    endDialog(1);
}

}  // namespace contracts
