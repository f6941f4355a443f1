// The landscape lists of the reminder pages: the page's rows under its choices, then the totals.
#include "main/reports/rptmemolisten.h"

#include <utility>

#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Prints landscape reminder lists from a description instead of separate drawing code for each
// list. A list's constructor has a layout function fill a MemoListLayout with the selection block,
// the columns with their value functions and the totals, then passes it with the page's rows to
// MemoList, which starts the job. During the job pageTop draws the selection and headings from
// that layout, while build queues one block per row and a last one for the totals. Missing totals
// are summed while the layout is made, from a separate MemoRows, because rows_ is filled only in
// build. Columns are placed between 0 and the right edge set here.
constexpr double kRptmemolistenRightEdge = 25;

using Value = std::function<std::string(const MemoRows&, std::size_t)>;

// Cells by kind: a field as stored, trimmed, a date, an amount, a field cut to a width.
Value stored(const char* field) {
    // The function keeps the pointer and not a copy of the name, so the field name must outlive
    // the layout. The string literals used below do.
    return [field](const MemoRows& r, std::size_t i) { return r.text(i, field); };
}
Value trimmed(const char* field) {
    return [field](const MemoRows& r, std::size_t i) { return r.trimmed(i, field); };
}
Value date(const char* field) {
    return [field](const MemoRows& r, std::size_t i) { return r.date(i, field); };
}
Value amount(const char* field) {
    // The value goes through amountCell as a number, so the field has to be numeric; stored would
    // print the field's own text instead.
    return [field](const MemoRows& r, std::size_t i) { return amountCell(r.number(i, field)); };
}
Value cut(const char* field, long width) {
    return [field, width](const MemoRows& r, std::size_t i) {
        // Limits the text by characters and not by printed width, so the column spacing must still
        // leave room for wide letters.
        return rt::left(r.text(i, field), width);
    };
}

// The last value is the bold flag: labels print regular and choices bold, which sets the page's
// choices apart from the fixed words.
MemoSelectionItem label(double column, std::string text) {
    return {column, std::move(text), false};
}
// Trailing blanks of the box text are dropped; leading ones stay, so a choice that may start with
// blanks has to be trimmed by its caller.
MemoSelectionItem choice(double column, const std::string& text) {
    return {column, rt::rtrim(text), true};
}

// "Gesellschaft = ..., <broker label>..., Sparte = ..." on one row.
MemoSelectionLine contractChoices(const MemoListArgs& a, double gap, const char* brokerLabel) {
    // Three label and choice pairs, each choice 3 to the right of its label: 0 and 3, 8 and 11, 16
    // and 19. The broker label must therefore fit in 3, and a choice has 5 before the next label
    // begins.
    return {gap,
            {label(0, "Gesellschaft = "), choice(3.0, a.gesell), label(8.0, brokerLabel),
             choice(11.0, a.vermittler), label(16.0, "Sparte = "), choice(19.0, a.sparte)}};
}

double premiumOf(const MemoListArgs& a, const MemoRows& rows) {
    // The test is whether a sum was handed over, not whether it is zero: a given 0.0 is printed as
    // it is, and the BEITRAG column is added up only when the page passed none.
    return a.premiumSum ? *a.premiumSum : rows.sum("BEITRAG");
}

std::string todayText() {
    return dateText(rt::clock().today());
}

JobFrame landscape(const char* job, std::string title) {
    // Members of the job frame that are not named here keep their defaults.
    return {.jobName = job, .title = std::move(title), .landscape = true};
}

// The layouts read the rows for the totals that were left out, so they are built from the rows.
MemoListLayout withTotals(MemoListLayout layout,
                          std::vector<std::pair<std::string, double>> totals) {
    // Totals print in the order of this vector, one below the other.
    layout.totals = std::move(totals);
    return layout;
}

}  // namespace

// "<Alle>" wins over any other tick. Otherwise the ticked states are joined in array order: with
// elements 1 and 2 set, text starts as "Eigen " and becomes "Eigen , Fremd"; with element 5 alone
// it is "Stornogefahr". With nothing ticked the result is empty.
std::string contractStateText(const std::array<bool, 6>& states) {
    if (states[0]) return "<Alle>";
    std::string text;
    if (states[1]) text = "Eigen ";
    static const char* const names[] = {"Fremd", "ruht-Anwartschaft", "ruht-beitragsfrei",
                                        "Stornogefahr"};
    for (int i = 0; i < 4; ++i) {
        // names starts at "Fremd", which is element 2 of the states, since element 0 is "<Alle>"
        // and element 1 "Eigen" was handled above. A new state must be added to both in the same
        // place.
        if (!states[std::size_t(i) + 2]) continue;
        // The comma is set only when an earlier state has already been written, so the text never
        // begins with one.
        if (!rt::alltrim(text).empty())
            text += std::string(", ") + names[i];
        else
            text = names[i];
    }
    return text;
}

// For a birth on 15 March 1960 and a today of 20 March 2024, this year's birthday has passed, so
// the result is 2024 + 1 - 1960 = 65. On 10 March 2024 it would be 64. An empty date on either
// side gives 0.
int ageAtListedBirthday(rt::Date birth, rt::Date today) {
    if (birth.isEmpty() || today.isEmpty()) return 0;
    // The day comparison is strict, so a birthday that falls on today still counts as this year's
    // and gives the age reached today.
    const bool passed = birth.month() < today.month() ||
                        (birth.month() == today.month() && birth.day() < today.day());
    return today.year() + (passed ? 1 : 0) - birth.year();
}

// --- the list ----------------------------------------------------------------------------------

MemoList::MemoList(gui::Window* owner, int mode, JobFrame job, std::string headerTitle,
                   grid::ArrayServer* rows, MemoListLayout layout)
    : MemoReport(owner, std::move(job),
                 {.headerTitle = std::move(headerTitle),
                  .rightEdge = kRptmemolistenRightEdge,
                  .footerWidth = kRptmemolistenRightEdge}),
      server_(rows),
      layout_(std::move(layout)) {
    // Has to come after the members are set, because the job works from server_ and layout_. While
    // this constructor runs, virtual calls reach the versions of MemoList and not those of a
    // derived list, so a list varies its output through the layout rather than by overriding build
    // or pageTop.
    start(mode);
}

// The flag for the first page is ignored, so every page gets the same selection block and
// headings.
void MemoList::pageTop(fw::RPPRINTER& d, bool) {
    d.SETFONT("Arial", 9, true);
    d.TEXTOUT(d.NEXTPROW() + 0.1, 0, "aktuelle Selektion:");
    for (const MemoSelectionLine& line : layout_.selection) {
        d.SETFONT("Arial", 9);
        // The row is taken once per selection line, before the items are drawn, so that labels and
        // choices stay on one row although the font changes between them.
        const double row = d.NEXTPROW() + line.gap;
        for (const MemoSelectionItem& item : line.items) {
            d.SETFONT("Arial", 9, item.bold);
            d.TEXTOUT(row, item.column, item.text);
        }
    }
    d.SETFONT("Arial", 11, true);
    // The empty text moves the current row down by the heading gap; the rule below is then placed
    // relative to that new row through PROW.
    d.TEXTOUT(d.NEXTPROW() + layout_.headingGap, 0, "");
    d.DRAWLINE(d.PROW() + 0.5, 0, d.PROW() + 0.5, kRptmemolistenRightEdge);
    for (int line = 1; line <= layout_.lines; ++line) {
        const double row = d.NEXTPROW() + (line == 1 ? 0.1 : 0.0);
        // Sets the row even when no column belongs to this line, so the following line and the
        // closing rule still move down.
        d.TEXTOUT(row, 0, "");
        for (const MemoListColumn& column : layout_.columns)
            if (column.line == line) d.TEXTOUT(row, column.column, column.heading);
    }
    d.DRAWLINE(d.PROW() + 0.5, 0, d.PROW() + 0.5, kRptmemolistenRightEdge);
    // Ends the bold type of the headings.
    d.SETFONT("Arial", 11);
}

void MemoList::build(PageFlow& flow) {
    // The rows are bound here, before the blocks are queued. Each block holds only its index and
    // reads rows_ when it is drawn, so rows_ and layout_ must stay unchanged and this object must
    // live until the flow has been printed.
    rows_ = MemoRows(server_);
    // Local copies let the measuring function below work without the report object.
    const int lines = layout_.lines;
    const double offset = layout_.rowOffset;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        // Each row is added as a pair: a function that draws it and one that tells the room it
        // needs. The two must agree, so a change to the spacing in one belongs in the other as
        // well.
        flow.add(
            [this, i, lines, offset](fw::RPPRINTER& d) {
                d.SETFONT("Arial", 11);
                for (int line = 1; line <= lines; ++line) {
                    // Only the first line of a row gets the extra offset; the further lines follow
                    // directly below it.
                    const double row = d.NEXTPROW() + (line == 1 ? offset : 0.0);
                    d.TEXTOUT(row, 0, "");
                    for (const MemoListColumn& column : layout_.columns)
                        if (column.line == line)
                            d.TEXTOUT(row, column.column, column.value(rows_, i));
                }
                // The rule lies one character height and 0.1 below the last line, so it does not
                // cut through the text.
                const double rule = d.PROW() + d.AVGCHARHEIGHT() + 0.1;
                d.DRAWLINE(rule, 0, rule, kRptmemolistenRightEdge);
            },
            // The whole row with the rule under it, so no row runs past the print area.
            [lines, offset](fw::RPPRINTER& d) {
                // The character height depends on the selected font, so the drawing font has to be
                // set before measuring.
                d.SETFONT("Arial", 11);
                // With two lines and an offset of 0.3 this is 0.3 + 3 character heights + 0.1: one
                // height for each line and one more down to the rule.
                return offset + (lines + 1) * d.AVGCHARHEIGHT() + 0.1;
            });
    }
    // Lists without totals, such as the birthdays, end with their last row.
    if (layout_.totals.empty()) return;
    const std::size_t count = layout_.totals.size();
    // All totals form one block, so premium and arrears sums are not split between two pages.
    flow.add(
        [this](fw::RPPRINTER& d) {
            d.SETFONT("Arial", 11, true);
            bool first = true;
            // A big office's sum takes what the room to the right edge holds.
            for (const auto& [text, sum] : layout_.totals) {
                // Label and amount are put out as one text in a field from 18 to the right edge,
                // which is 25 - 18 = 7 wide. Only the first total has the 0.3 gap above it.
                d.FIGUREOUT(d.NEXTPROW() + (first ? 0.3 : 0.0), 18.0,
                            rt::alltrim(text + amountText(sum)), kRptmemolistenRightEdge - 18.0, 0);
                first = false;
            }
            d.SETFONT("Arial", 11);
        },
        [count](fw::RPPRINTER& d) {
            // Measured in the bold font the totals are drawn in, then set back to regular. Two
            // totals need 0.3 + 3 character heights.
            d.SETFONT("Arial", 11, true);
            const double room = 0.3 + double(count + 1) * d.AVGCHARHEIGHT();
            d.SETFONT("Arial", 11);
            return room;
        });
}

// --- the lists ---------------------------------------------------------------------------------

namespace {

// The cancellation lists (kinds 6 and 14) share their layout.
MemoListLayout cancellationLayout(const MemoListArgs& a, const MemoRows& rows) {
    // Fetched once, so the column heading and the label of the total name the same currency.
    const std::string w = displayCurrencyWord();
    MemoListLayout l;
    // The state text is trimmed here, so "Eigen " alone loses its blank, while the blank inside
    // "Eigen , Fremd" stays.
    l.selection = {
        contractChoices(a, 0.1, "Betreuer = "),
        {0, {label(0, "Vertrag = "), choice(3.0, rt::alltrim(contractStateText(a.states)))}}};
    // Each entry gives line, column, heading and value. Heading and value share one position, so
    // moving a column moves both, and the room for a text ends where the next column of the same
    // line begins.
    l.columns = {{1, 0, "Datum", date("DATUM")},
                 {1, 2.5, "AdressNr", stored("ADRESSNR")},
                 {1, 9.0, "Versicherungssparte", stored("VERSSPARTE")},
                 {1, 17.5, "Versicherungs-Nr.", stored("VERSNR")},
                 {1, 22.0, "Gesellschaft", stored("GESELL")},
                 {2, 2.5, "Nachname", stored("NNAME")},
                 {2, 9.0, "Risikobezeichnung", stored("RISIKOBEZ")},
                 {2, 17.5, "Beitrag in " + w, amount("BEITRAG")},
                 {2, 22.0, "Vermittler", stored("VERMITTLER")}};
    // The rows serve only the sum here; the columns get their rows later, when they are drawn.
    return withTotals(std::move(l), {{"Summe Beiträge in " + w + ": ", premiumOf(a, rows)}});
}

// Contracts at risk of lapse.
MemoListLayout stornoLayout(const MemoListArgs& a, const MemoRows& rows) {
    const std::string w = displayCurrencyWord();
    MemoListLayout l;
    l.selection = {contractChoices(a, 0.1, "Betreuer = ")};
    // Without a date column the address number starts at 0 and the other columns have their own
    // positions, so this table cannot be swapped with the one of the cancellation lists.
    l.columns = {{1, 0, "AdressNr", stored("ADRESSNR")},
                 {1, 7.0, "Versicherungssparte", stored("VERSSPARTE")},
                 {1, 15.0, "Versicherungs-Nr.", stored("VERSNR")},
                 {1, 20.0, "Gesellschaft", stored("GESELL")},
                 {2, 0, "Nachname", stored("NNAME")},
                 {2, 7.0, "Risikobezeichnung", stored("RISIKOBEZ")},
                 {2, 15.0, "Beitrag in " + w, amount("BEITRAG")},
                 {2, 20.0, "Vermittler", stored("VERMITTLER")}};
    return withTotals(std::move(l), {{"Summe Beitrag in " + w + ": ", premiumOf(a, rows)}});
}

// Running applications and running cover orders.
MemoListLayout runningLayout(const MemoListArgs& a, const MemoRows& rows) {
    const std::string w = displayCurrencyWord();
    MemoListLayout l;
    l.selection = {contractChoices(a, 0.1, "Betreuer = ")};
    // The start date and the premium share column 7.0, one above the other, which leaves 4 for
    // either before the next column at 11.0.
    l.columns = {{1, 0, "AdressNr", stored("ADRESSNR")},
                 {1, 7.0, "Beginn", date("BEGINN")},
                 {1, 11.0, "Versicherungssparte", trimmed("VERSSPARTE")},
                 {1, 20.5, "Gesellschaft", trimmed("GESELL")},
                 {2, 0, "Nachname", stored("NNAME")},
                 {2, 7.0, "Beitrag in " + w, amount("BEITRAG")},
                 {2, 11.0, "Risikobezeichnung", trimmed("RISIKOBEZ")},
                 {2, 20.5, "Vermittler", trimmed("VERMITTLER")}};
    return withTotals(std::move(l), {{"Summe Beitrag in " + w + ": ", premiumOf(a, rows)}});
}

MemoListLayout arrearsLayout(const MemoListArgs& a, const MemoRows& rows) {
    const std::string w = displayCurrencyWord();
    MemoListLayout l;
    l.selection = {contractChoices(a, 0.1, "Betreuer = ")};
    l.lines = 3;
    l.columns = {{1, 0, "AdressNr", stored("ADRESSNR")},
                 {1, 2.5, "Nachname", stored("NNAME")},
                 {1, 9.0, "Versicherungssparte", stored("VERSSPARTE")},
                 {1, 18.0, "Versicherungs-Nr.", stored("VERSNR")},
                 {2, 2.5, "Vorname", stored("VNAME")},
                 {2, 9.0, "Risikobezeichnung", stored("RISIKOBEZ")},
                 {2, 18.0, "Beitrag in " + w, amount("BEITRAG")},
                 {2, 21.5, "Rückstand seit", date("RUECKDAT")},
                 {3, 2.5, "Ort", stored("ORT")},
                 {3, 9.0, "Gesellschaft", stored("GESELL")},
                 {3, 18.0, "Vermittler", stored("VERMITTLER")},
                 {3, 21.5, "Rückstand in " + w, amount("RUECKSTAND")}};
    // As with the premium, a sum handed over is used even when it is zero.
    const double arrears = a.arrearsSum ? *a.arrearsSum : rows.sum("RUECKSTAND");
    return withTotals(std::move(l), {{"Summe Beitrag in " + w + ":", premiumOf(a, rows)},
                                     {"Summe Rückstand in " + w + ": ", arrears}});
}

// Takes no rows, because this list has no totals to add up.
MemoListLayout coverNoteLayout(const MemoListArgs& a) {
    MemoListLayout l;
    l.selection = {contractChoices(a, 0, "Vermittler = ")};
    l.headingGap = 0.7;
    l.columns = {{1, 0, "Ablaufdatum", date("VORLDECKB")},
                 {1, 2.5, "Deckung ab", date("VORLDECKV")},
                 {1, 5.5, "Kunde", stored("ADRESSNR")},
                 {1, 10.5, "Versicherungssparte", stored("VERSSPARTE")},
                 {1, 20.5, "Gesellschaft", stored("GESELL")},
                 {2, 2.5, "erteilt am", date("VORLDECKAM")},
                 {2, 5.5, "Nachname", stored("NNAME")},
                 {2, 10.5, "Risikobezeichnung", stored("RISIKOBEZ")},
                 {2, 20.5, "Vermittler", stored("VERMITTLER")}};
    return l;
}

// A birthday choice of "<Alle>" reads "alle".
std::string birthdayChoice(const std::string& text) {
    // The comparison ignores blanks around the text; any other choice is passed on unchanged.
    return rt::alltrim(text) == "<Alle>" ? "alle" : text;
}

MemoListLayout birthdayLayout(const MemoListArgs& a) {
    MemoListLayout l;
    l.selection = {{0, {label(0, "Betreuer = "), choice(3.0, birthdayChoice(a.vermittler))}},
                   {0, {label(0, "Funktion = "), choice(3.0, birthdayChoice(a.funktion))}}};
    l.rowOffset = 0.1;
    // Read once for the whole list, so all ages refer to the same day even if printing runs past
    // midnight.
    const rt::Date today = rt::clock().today();
    // The first column keeps six characters of the birth date; where that text is day.month.year,
    // "15.03.1960" becomes "15.03.". The full date with its year follows on the second line.
    l.columns = {
        {1, 0, "Datum",
         [](const MemoRows& r, std::size_t i) { return rt::left(r.date(i, "GEBDAT"), 6); }},
        {1, 2.5, "AdressNr", stored("ADRESSNR")},
        {1, 6.5, "Titel", stored("TITEL")},
        {1, 10.0, "VName", stored("VNAME")},
        {1, 16.0, "NName", stored("NNAME")},
        {1, 22.0, "Ort", stored("ORT")},
        {2, 2.5, "geb. am", date("GEBDAT")},
        // The age reached at the birthday listed, from the birth date; the page's own column
        // only where the row has no birth date.
        {2, 5.0, "Alter",
         [today](const MemoRows& r, std::size_t i) {
             const rt::Date birth = r.value(i, "GEBDAT").asDate();
             // This check must come before the calculation, which returns 0 for an empty birth
             // date and would print that as an age.
             if (birth.isEmpty()) return rt::alltrim(r.text(i, "ALTER"));
             return std::to_string(ageAtListedBirthday(birth, today));
         }},
        {2, 6.5, "Telefon", stored("TELEFON")},
        {2, 10.0, "Funktion", stored("FUNKTION")},
        {2, 16.0, "Firmenname", trimmed("FIRMA")}};
    return l;
}

MemoListLayout mandateLayout(const MemoListArgs& a) {
    MemoListLayout l;
    l.selection = {{0.1, {label(0, "Betreuer = "), choice(3.0, a.vermittler)}}};
    l.lines = 1;
    // Names are cut to 25 characters because each has only 4.5 before the next column. The keeper
    // of the contact comes from BETREUNR here, while the protocol list reads VERMITTNR for the
    // same heading.
    l.columns = {{1, 0, "AdressNr", stored("ADRESSNR")},   {1, 2.0, "Nachname", cut("NNAME", 25)},
                 {1, 6.5, "Vorname", cut("VNAME", 25)},    {1, 11.0, "Strasse", stored("STRASSE")},
                 {1, 16.0, "PLZ", stored("PLZ")},          {1, 18.0, "Ort", stored("ORT")},
                 {1, 23.0, "Betreuer", stored("BETREUNR")}};
    return l;
}

MemoListLayout protocolLayout(const MemoListArgs& a) {
    MemoListLayout l;
    l.selection = {{0.1, {label(0, "Betreuer = "), choice(3.0, a.vermittler)}}};
    l.headingGap = 0.7;
    l.lines = 1;
    l.columns = {{1, 0, "Datum", date("DATUM")},        {1, 4.0, "AdressNr", stored("ADRESSNR")},
                 {1, 7.0, "Nachname", stored("NNAME")}, {1, 12.5, "Vorname", stored("VNAME")},
                 {1, 18.0, "Ort", stored("ORT")},       {1, 23.0, "Betreuer", stored("VERMITTNR")}};
    return l;
}

MemoListLayout claimLayout(const MemoListArgs& a) {
    MemoListLayout l;
    l.selection = {contractChoices(a, 0.1, "Betreuer = ")};
    l.headingGap = 0.7;
    // The second line uses the positions 0, 8.0, 15.0 and 21.5 of the first; only 4.0 has nothing
    // below it, which leaves the kind of damage the width up to 8.0.
    l.columns = {{1, 0, "AdressNr", stored("ADRESSNR")},
                 {1, 4.0, "Nachname", stored("NNAME")},
                 {1, 8.0, "Vorname", stored("VNAME")},
                 {1, 15.0, "Ort", stored("ORT")},
                 {1, 21.5, "Betreuer", stored("VERMITTLER")},
                 {2, 0, "Art des Schadens", stored("SCHADENART")},
                 {2, 8.0, "Versicherungssparte", trimmed("VERSSPARTE")},
                 {2, 15.0, "Gesellschaft", stored("GESELL")},
                 {2, 21.5, "zuständig", stored("ZUSTAENDIG")}};
    return l;
}

}  // namespace

// The end date only appears in the titles; the rows are printed as handed over and are not
// filtered by it.
RPTMEMOABLDECK::RPTMEMOABLDECK(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode,
               landscape("rptMemoAblDeck",
                         "Report Ablauf vorl. Deckungszusagen bis " + dateText(a.endDate)),
               "Memo Ablauf vorläufige Deckungszusagen bis " + dateText(a.endDate), a.rows,
               coverNoteLayout(a)) {}

// The header names the span from today to the end date, while the job title carries no dates.
RPTMEMOGEBURT::RPTMEMOGEBURT(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoGeburt", "Report Geburtstage "),
               "Memo Geburtstage vom " + todayText() + " bis " + dateText(a.endDate), a.rows,
               birthdayLayout(a)) {}

// The temporary MemoRows lasts until the layout has been built. The layout keeps the finished sum
// and no reference to these rows, so nothing in it dangles afterwards.
RPTMEMOKUEND::RPTMEMOKUEND(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoKuend", "Report anstehende Kündigungen "),
               "Memo anstehende Kündigungen", a.rows, cancellationLayout(a, MemoRows(a.rows))) {}

// Shares its layout with the upcoming cancellations, so a change to cancellationLayout alters both
// lists.
RPTMEMOABLKUEND::RPTMEMOABLKUEND(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode,
               landscape("rptMemoAblKuend", "Report nicht gekündigte/nicht verlängerte Verträge"),
               "Memo nicht gekündigte/nicht verlängerte Verträge", a.rows,
               cancellationLayout(a, MemoRows(a.rows))) {}

RPTMEMOSTORNO::RPTMEMOSTORNO(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoStorno", "Report stornogefährdete Verträge "),
               "Memo stornogefährdete Verträge ", a.rows, stornoLayout(a, MemoRows(a.rows))) {}

// Uses the same layout as the running cover orders; only the job name and the titles tell the two
// apart.
RPTMEMOLFDANTRAG::RPTMEMOLFDANTRAG(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoLfdAntrag", "Report lfd. Antragsvorgänge "),
               "Memo Lfd. Antragsvorgänge ", a.rows, runningLayout(a, MemoRows(a.rows))) {}

RPTMEMOLFDDECK::RPTMEMOLFDDECK(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoLfdDeck", "Report lfd. Deckungsaufträge "),
               "Memo Lfd. Deckungsaufträge ", a.rows, runningLayout(a, MemoRows(a.rows))) {}

RPTMEMOPRAEMIE::RPTMEMOPRAEMIE(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoPraemie", "Report Prämienrückstände "),
               "Memo Prämienrückstände ", a.rows, arrearsLayout(a, MemoRows(a.rows))) {}

RPTMEMOFEHLMAKLER::RPTMEMOFEHLMAKLER(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoFehlMakler", "Report Fehlende Makleraufträge "),
               "Memo Fehlende Makleraufträge ", a.rows, mandateLayout(a)) {}

RPTMEMOFEHLPROT::RPTMEMOFEHLPROT(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoFehlProt", "Report Fehlende Protokolle "),
               "Memo Fehlende Protokolle ", a.rows, protocolLayout(a)) {}

RPTMEMOSCHADEN::RPTMEMOSCHADEN(gui::Window* owner, int mode, const MemoListArgs& a)
    : MemoList(owner, mode, landscape("rptMemoSchaden", "Report unerledigte Schadenfälle "),
               "Memo unerledigte Schadenfälle ", a.rows, claimLayout(a)) {}

}  // namespace reports
