// The letter choice shared by the customer and broker windows, with their text templates.
#include "main/documents/templatechoice.h"

#include <QFontMetrics>
#include <QWidget>

#include <memory>

#include "framework/mailchoiceowner.h"
#include "framework/mendata.h"
#include "framework/namedplaces.h"
#include "main/documents/dlgdokrename.h"
#include "main/documents/listcells.h"
#include "main/documents/register.h"
#include "main/documents/shippedtemplates.h"
#include "main/documents/wordprocessor.h"
#include "main/shell/globalstore.h"
#include "main/shell/livstyle.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

// The list's columns: field, caption, width in digits of the list's font.
struct Column {
    const char* field;
    const char* caption;
    int width;
};
// The position in this table is the column index everywhere: in the view, in the value array kept
// with each row and in columnOf(). Reordering the entries therefore moves all three together.
constexpr Column kColumns[] = {
    {"VORTYP", "VTyp", 6},
    {"DATUM", "Datum", 10},
    {"TXTVLTITEL", "Vorlagetitel", 60},
    {"TXTVLDATEI", "Dateiname", 60},
    {"ABLAGE", "Dateiablage", 60},
    {"VORNR", "VNR", 5},
};
// Must equal the number of entries in kColumns, because columnOf() searches only this many while
// open() adds a column for every entry.
constexpr int kColumnCount = 6;

// Gives the index of a field in kColumns, so "DATUM" yields 1 and "VORNR" yields 5. The callers
// use the result untested, so the name passed must be in the table.
int columnOf(std::string_view field) {
    for (int i = 0; i < kColumnCount; ++i)
        if (field == kColumns[i].field) return i;
    return -1;
}

constexpr const char* kTemplateButtons[] = {"GRPVORLAGEBUTTON", "PSHVORBEARBEITEN", "PSHUMBENENNEN",
                                            "PSHVORLOESCHEN"};
constexpr const char* kNoTemplate = "Bitte klicken Sie zuerst eine Textvorlage an!";

// Has the same three elements as the array confirm() builds, so an owner can read a cancelled
// choice by the same positions.
rt::Value cancelChoice() {
    return rt::Value::array({rt::Value(false), rt::Value(false), rt::Value("")});
}

}  // namespace

TemplateChoice::TemplateChoice(gui::DialogWindow& dialog, std::string templateType,
                               std::string countControl)
    : dialog_(dialog),
      templateType_(std::move(templateType)),
      countControl_(std::move(countControl)) {}

// The register may never have been opened, so it is closed only when in use.
TemplateChoice::~TemplateChoice() {
    if (templates_.used()) templates_.close();
}

// The register has to be open before the shipped templates are offered from it, and the columns
// have to exist before REFRESH could add rows. With the box unticked here, that first REFRESH only
// empties the list.
void TemplateChoice::open(int count) {
    documents::openTemplateRegister(templates_, documents::programFolders());
    documents::offerShippedTemplates(templates_, templateType_, documents::programFolders());
    dialog_.control<gui::RadioButton>("RDBAKTUELL")->setChecked(true);
    dialog_.control(countControl_)->setText("( " + std::to_string(count) + " )");
    dialog_.control<gui::CheckBox>("CHKVORLAGE")->setChecked(false);
    showTemplatePart(false);

    gui::ListView& view = list();
    view.setContextMenu(std::make_unique<fw::MENDATA>());
    // One width unit is one digit of the list's font, with a little room for the margins.
    const QFontMetrics metrics(view.widget()->font());
    const int unit = metrics.horizontalAdvance(QLatin1Char('0'));
    // With a digit 7 pixels wide and a blank of 4, the margin is 12, and the "Datum" column of 10
    // digits becomes 10 * 7 + 12 = 82 pixels.
    const int margin = metrics.horizontalAdvance(QLatin1Char(' ')) * 3;
    for (const Column& c : kColumns) view.addColumn(c.caption, c.width * unit + margin);
    ADDEXSTYLE(view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    REFRESH();
}

gui::ListView& TemplateChoice::list() const {
    return *dialog_.control<gui::ListView>("LVTEXTVORLAGEN");
}

// Switches only visibility and enabling. The rows are the business of REFRESH, which goes by
// CHKVORLAGE, so callers keep the box in step with the state passed here.
void TemplateChoice::showTemplatePart(bool shown) {
    list().setEnabled(shown);
    dialog_.control("GRPVORLAGEN")->setEnabled(shown);
    for (const char* name : kTemplateButtons) {
        if (shown)
            dialog_.control(name)->show();
        else
            dialog_.control(name)->hide();
    }
}

// The choice is kept before the owner is told, so choice() answers even when there is no owner or
// it is not a MailChoiceOwner; the cast then gives null and the call is left out.
void TemplateChoice::handOver(const rt::Value& choice) {
    choice_ = choice;
    if (auto* target = dynamic_cast<fw::MailChoiceOwner*>(dialog_.owner()))
        target->ADRUCKAUSWAHLMAIL(choice);
}

void TemplateChoice::cancel() {
    handOver(cancelChoice());
    dialog_.endDialog(0);
}

// A nil choice_ means that neither confirm() nor cancel() has handed anything over. Testing it
// keeps the owner from getting a second, cancelling array after a real choice.
void TemplateChoice::closing() {
    if (choice_.isNil()) handOver(cancelChoice());
}

// --- the list -----------------------------------------------------------------------------------

void TemplateChoice::DELETELISTVIEWITEMS() {
    list().clear();
}

// Appends to what the list holds, so DELETELISTVIEWITEMS has to run first, as it does in REFRESH;
// otherwise each template would show twice. The walk leaves the register at its end, so code that
// needs a certain row must seek it afterwards.
void TemplateChoice::BUILDLISTVIEWITEMS() {
    if (!templates_.used()) return;
    gui::ListView& view = list();
    for (templates_.goTop(); !templates_.eof(); templates_.skip()) {
        // The field is trimmed and the type is not, so templateType_ has to come without padding
        // to match.
        if (rt::trim(templates_.fieldGet("VORTYP").asString()) != templateType_) continue;
        rt::Array values;
        std::vector<std::string> texts;
        for (const Column& c : kColumns) {
            values.push_back(templates_.fieldGet(c.field));
            texts.push_back(documents::listCellText(values.back()));
        }
        // The raw field values travel with the row beside the shown texts, because columnClick
        // sorts by the values and not by their display form.
        view.addRow(texts, rt::Value::array(std::move(values)));
    }
    // Each column as wide as what it shows: the title's sixty places would push the file name
    // out of sight; the room left goes to the title.
    view.fitColumnsToContent();
    view.giveRoomTo(columnOf("TXTVLTITEL"));
}

// Rows come back in register order; the sort chosen by columnClick is not applied again here.
void TemplateChoice::REFRESH() {
    DELETELISTVIEWITEMS();
    if (dialog_.control<gui::CheckBox>("CHKVORLAGE")->isChecked()) BUILDLISTVIEWITEMS();
}

// The clicked column is recognised by its caption, so the captions compared here must match those
// in kColumns. An index outside the columns gives an empty caption and thus keeps the last key.
void TemplateChoice::columnClick(const gui::ListViewEvent& event) {
    // Date, type and title sort; a click on another column sorts again by the last key.
    const std::string caption = event.column >= 0 && event.column < list().columnCount()
                                    ? list().columnCaption(event.column)
                                    : std::string();
    if (caption == "Datum")
        sortKey_ = "DATUM";
    else if (caption == "VTyp")
        sortKey_ = "VORTYP";
    else if (caption == "Vorlagetitel")
        sortKey_ = "TXTVLTITEL";
    // sortKey_ starts as "DATUM" and takes only names found in kColumns, so the index is never -1,
    // which the cast would turn into a huge number.
    const auto column = static_cast<std::size_t>(columnOf(sortKey_));
    const bool descending = documents::listSortDescending();
    // Equal values must give false in both directions, as a sort needs a strict order. That is why
    // descending tests cmp > 0 instead of negating the ascending test. Values that cannot be
    // compared count as equal.
    list().sort([=](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        if (!a.value.isArray() || !b.value.isArray()) return false;
        const int cmp =
            rt::xbaseCompare(a.value.asArray()->at(column), b.value.asArray()->at(column))
                .value_or(0);
        return descending ? cmp > 0 : cmp < 0;
    });
    // The opposite direction is stored on every click, also when the key has just changed.
    GETSETGLOBAL("SORT", rt::Value(!descending));
}

bool TemplateChoice::selectedText(const char* field, std::string& text, const char* message) {
    const int row = list().selectedRow();
    if (row < 0) {
        gui::infoBox(&dialog_, "QUENDOR", message);
        return false;
    }
    // This is the text as shown in the list, not the raw field value. When no row is selected, the
    // caller's text stays untouched.
    text = list().rowText(row, columnOf(field));
    return true;
}

// --- the enabling rules -------------------------------------------------------------------------

void TemplateChoice::buttonClick(const std::string& name) {
    // Both controls are read in their state after the click, and the closing REFRESH then fills or
    // empties the list by the box alone.
    auto* box = dialog_.control<gui::CheckBox>("CHKVORLAGE");
    if (name == "RDBAKTUELL") {
        // The box comes back unticked after a serial letter, since the RDBALLE branch removed the
        // tick before disabling it.
        box->setEnabled(true);
    } else if (name == "CHKVORLAGE") {
        // A tick counts only while RDBALLE is not pressed; otherwise it is taken back, so that
        // box, list and buttons never disagree.
        const bool withTemplate =
            box->isChecked() && !dialog_.control<gui::RadioButton>("RDBALLE")->isChecked();
        if (!withTemplate) box->setChecked(false);
        showTemplatePart(withTemplate);
    } else if (name == "RDBALLE") {
        if (box->isChecked()) {
            box->setChecked(false);
            showTemplatePart(false);
        }
        box->setEnabled(false);
    }
    REFRESH();
}

// --- the commands -------------------------------------------------------------------------------

bool TemplateChoice::VORLAGEAUSWAHL() {
    // Clearing first keeps an earlier path from surviving: if a check passed once and the box is
    // then unticked, the next confirmation hands over an empty path.
    chosenPath_.clear();
    if (!dialog_.control<gui::CheckBox>("CHKVORLAGE")->isChecked()) return true;
    std::string ablage;
    if (!selectedText("ABLAGE", ablage, kNoTemplate)) return false;
    // A letter from a template that is gone would come out without its text; the user hears
    // of it here, and nothing is handed on. A template outside the office is looked at only once
    // the clerk allowed it: the letter asks about it when it reads it.
    const fw::NamedPlace place = fw::placeNamed(ablage, fw::officeOf(documents::programFolders()));
    // A refused place brings its own reason, which is shown instead of the message about a missing
    // file.
    if (place.where == fw::NamedPlace::Where::Refused) {
        gui::infoBox(&dialog_, "QUENDOR", place.why);
        return false;
    }
    // Only a place inside the office is tested for its file here. A place of kind None has no
    // usable path, and the message then says "(ohne Dateiablage)" if the path is empty.
    if (place.where == fw::NamedPlace::Where::None ||
        (place.where == fw::NamedPlace::Where::Inside && !os::fileExists(place.path))) {
        gui::infoBox(&dialog_, "QUENDOR",
                     "Die Datei der Textvorlage ist nicht vorhanden:\r\n" +
                         (place.path.empty() ? std::string("(ohne Dateiablage)") : place.path));
        return false;
    }
    // What is handed on is the register's own ABLAGE text, not the resolved place.path. A text of
    // 25 characters gets 35 blanks behind it.
    chosenPath_ = rt::padR(ablage, 60);
    return true;
}

// When the check fails, the dialog stays open and the owner hears nothing, so the clerk can pick
// another template.
void TemplateChoice::confirm() {
    if (!VORLAGEAUSWAHL()) return;
    handOver(
        rt::Value::array({rt::Value(dialog_.control<gui::RadioButton>("RDBAKTUELL")->isChecked()),
                          rt::Value(dialog_.control<gui::RadioButton>("RDBALLE")->isChecked()),
                          rt::Value(chosenPath_)}));
    dialog_.endDialog(1);
}

// Every check comes before cancel(), so a template that cannot be opened leaves the dialog and its
// selection as they were.
void TemplateChoice::edit() {
    std::string ablage;
    if (!selectedText("ABLAGE", ablage, kNoTemplate)) return;
    if (rt::trim(ablage).empty()) {
        gui::infoBox(&dialog_, "QUENDOR",
                     "Es können nur gespeicherte Textvorlagen bearbeitet werden!");
        return;
    }
    const std::optional<std::string> place = documents::documentToUse(
        &dialog_, ablage, documents::programFolders(), kTemplateRegisterSource);
    // No place means there is nothing to open, and no further message is given here.
    if (!place) return;
    const std::string& file = *place;
    if (!os::fileExists(file)) {
        // The word processor would open an empty page under the template's name.
        gui::infoBox(&dialog_, "QUENDOR",
                     "Die Datei der Textvorlage ist nicht vorhanden:\r\n" + file);
        return;
    }
    // The caller is fetched before cancel() ends the dialog. The path is held by the local place,
    // so it also outlives that step.
    gui::Window* caller = dialog_.owner() != nullptr ? dialog_.owner() : &dialog_;
    cancel();
    documents::openInWordProcessor(*caller, file);
}

void TemplateChoice::rename() {
    std::string number;
    if (!selectedText("VORNR", number, "Bitte klicken Sie zuerst eine Vorlage an!")) return;
    if (templates_.used()) {
        // The list holds the number as text, so "17" is turned back into 17 to name the register
        // row for the dialog.
        documents::DLGVORLAGERENAME dialog(&dialog_, templates_,
                                           static_cast<std::uint32_t>(rt::val(number)));
        dialog.show();
    }
    REFRESH();
}

void TemplateChoice::remove() {
    std::string title;
    if (!selectedText("TXTVLTITEL", title, kNoTemplate)) return;
    // selectedText has just succeeded, so a row is selected and its index can be used directly.
    const double number = rt::val(list().rowText(list().selectedRow(), columnOf("VORNR")));
    if (templates_.used()) {
        // The seek looks for a template number, so the number order has to be active first.
        templates_.setOrder(documents::kTemplateNumberOrder);
        // If the row is no longer found, for instance because another workstation deleted it, no
        // question is asked and REFRESH reads the list anew.
        if (templates_.seek(rt::Value(number))) {
            gui::MessageBoxRequest ask;
            ask.kind = gui::BoxKind::Question;
            ask.title = "Löschen";
            ask.text = "Möchten Sie die markierte Vorlage\r\n'" + rt::trim(title) +
                       "'\r\n wirklich löschen?";
            ask.buttons = gui::BoxButtons::YesNo;
            ask.defaultButton = gui::BoxAnswer::No;
            if (gui::modalDriver().messageBox(&dialog_, ask) == gui::BoxAnswer::Yes) {
                if (!templates_.rlock()) {
                    // Another window or workstation works on the row: nothing is half done.
                    gui::infoBox(&dialog_, "Löschen",
                                 "Die Vorlage '" + rt::trim(title) +
                                     "' wird gerade an einem anderen Arbeitsplatz bearbeitet "
                                     "und kann jetzt nicht gelöscht werden.\r\nBitte versuchen "
                                     "Sie es später noch einmal.");
                } else {
                    // Only the register row goes; the file stays where it is.
                    templates_.deleteRecord();
                    // The deletion is written before the lock is released, so the next holder of
                    // the lock does not meet the old state. The skip then leaves the deleted row.
                    templates_.commit();
                    templates_.unlock();
                    templates_.skip();
                }
            }
            // Deleting the last row lets the skip run past the end; the register is then put back
            // on its bottom row.
            if (templates_.eof()) templates_.goBottom();
        }
    }
    REFRESH();
}

}  // namespace documents
