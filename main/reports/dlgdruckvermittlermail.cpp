#include "main/reports/dlgdruckvermittlermail.h"

#include <QFontMetrics>
#include <QWidget>

#include <memory>

#include "framework/aatarvik.h"
#include "framework/mailchoiceowner.h"
#include "framework/mendata.h"
#include "main/documents/dlgdokrename.h"
#include "main/documents/listcells.h"
#include "main/documents/register.h"
#include "main/documents/wordprocessor.h"
#include "main/reports/choiceforms.h"
#include "main/shell/globalstore.h"
#include "main/shell/livstyle.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

using namespace choiceform;

constexpr gui::ControlRow kRows[] = {
    radio(100, "RDBAKTUELL", "aktuellen Datensatz", 21, 20, 84, 11, gui::style::Group),
    radio(101, "RDBALLE", "alle Datensätze", 21, 33, 68),
    // Right of the radio button's caption and wide enough for a count of four digits.
    fixed(102, "TXTRECCOUNT", "(00)", 91, 33, 30),
    group(103, "GRP1", "Brief / Serienbrief an:", 8, 6, 376, 57),
    push(104, "PSHPREVIEW", "&Brief erstellen", 264, 217, 53),
    push(105, "PSHABBRUCH", "&Abbruch", 330, 217, 53),
    check(106, "CHKVORLAGE", "mit Textvorlage", 21, 49, 80),
    {.id = 107,
     .kind = gui::ControlKind::ListView,
     .name = "LVTEXTVORLAGEN",
     .x = 15,
     .y = 75,
     .width = 362,
     .height = 125},
    group(108, "GRPVORLAGEN", "verfügbare Textvorlagen", 8, 66, 376, 139),
    push(109, "PSHVORBEARBEITEN", "...Änd&ern", 16, 217, 53),
    push(110, "PSHVORLOESCHEN", "...&Löschen", 138, 217, 53),
    group(111, "GRPVORLAGEBUTTON", "Vorlage", 10, 208, 188, 26),
    push(112, "PSHUMBENENNEN", "...&Umbenennen", 74, 217, 60),
};

constexpr gui::FormSpec kForm{.name = "dlgDruckVermittlerMail",
                              .caption = "Vermittler",
                              .width = 396,
                              .height = 236,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

// The list's columns: field, caption, width in digits of the list's font.
struct Column {
    const char* field;
    const char* caption;
    int width;
};
constexpr Column kColumns[] = {
    {"VORTYP", "VTyp", 6},
    {"DATUM", "Datum", 10},
    {"TXTVLTITEL", "Vorlagetitel", 60},
    {"TXTVLDATEI", "Dateiname", 60},
    {"ABLAGE", "Dateiablage", 60},
    {"VORNR", "VNR", 5},
};
constexpr int kColumnCount = 6;

int columnOf(std::string_view field) {
    for (int i = 0; i < kColumnCount; ++i)
        if (field == kColumns[i].field) return i;
    return -1;
}

constexpr const char* kTemplateButtons[] = {"GRPVORLAGEBUTTON", "PSHVORBEARBEITEN", "PSHUMBENENNEN",
                                            "PSHVORLOESCHEN"};
constexpr const char* kNoTemplate = "Bitte klicken Sie zuerst eine Textvorlage an!";

rt::Value cancelChoice() {
    return rt::Value::array({rt::Value(false), rt::Value(false), rt::Value("")});
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLERMAIL_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKVERMITTLERMAIL_VO::form() {
    return kForm;
}

DLGDRUCKVERMITTLERMAIL_VO::DLGDRUCKVERMITTLERMAIL_VO(gui::Window* owner, const rt::Value&)
    : gui::DialogWindow(owner) {
    gui::buildForm(*this, kForm);
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKVERMITTLERMAIL, DLGDRUCKVERMITTLERMAIL_VO,
                     {"PSHPREVIEW", &DLGDRUCKVERMITTLERMAIL::PSHPREVIEW},
                     {"PSHDRUCKEN", &DLGDRUCKVERMITTLERMAIL::PSHDRUCKEN},
                     {"PSHABBRUCH", &DLGDRUCKVERMITTLERMAIL::PSHABBRUCH},
                     {"PSHVORBEARBEITEN", &DLGDRUCKVERMITTLERMAIL::PSHVORBEARBEITEN},
                     {"PSHUMBENENNEN", &DLGDRUCKVERMITTLERMAIL::PSHUMBENENNEN},
                     {"PSHVORLOESCHEN", &DLGDRUCKVERMITTLERMAIL::PSHVORLOESCHEN},
                     {"REFRESH", &DLGDRUCKVERMITTLERMAIL::REFRESH})

DLGDRUCKVERMITTLERMAIL::DLGDRUCKVERMITTLERMAIL(gui::Window* owner, int count,
                                               const rt::Value& extra)
    : DLGDRUCKVERMITTLERMAIL_VO(owner, extra) {
    documents::openTemplateRegister(templates_, documents::programFolders());
    control<gui::RadioButton>("RDBAKTUELL")->setChecked(true);
    control("TXTRECCOUNT")->setText("( " + std::to_string(count) + " )");
    control<gui::CheckBox>("CHKVORLAGE")->setChecked(false);
    showTemplatePart(false);

    gui::ListView& view = list();
    view.setContextMenu(std::make_unique<fw::MENDATA>());
    // One width unit is one digit of the list's font, with a little room for the margins.
    const QFontMetrics metrics(view.widget()->font());
    const int unit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int margin = metrics.horizontalAdvance(QLatin1Char(' ')) * 3;
    for (const Column& c : kColumns) view.addColumn(c.caption, c.width * unit + margin);
    ADDEXSTYLE(view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    REFRESH();
}

DLGDRUCKVERMITTLERMAIL::~DLGDRUCKVERMITTLERMAIL() {
    if (templates_.used()) templates_.close();
}

gui::ListView& DLGDRUCKVERMITTLERMAIL::list() const {
    return *control<gui::ListView>("LVTEXTVORLAGEN");
}

void DLGDRUCKVERMITTLERMAIL::showTemplatePart(bool shown) {
    list().setEnabled(shown);
    control("GRPVORLAGEN")->setEnabled(shown);
    for (const char* name : kTemplateButtons) {
        if (shown)
            control(name)->show();
        else
            control(name)->hide();
    }
}

void DLGDRUCKVERMITTLERMAIL::handOver(const rt::Value& choice) {
    choice_ = choice;
    if (auto* target = dynamic_cast<fw::MailChoiceOwner*>(owner()))
        target->ADRUCKAUSWAHLMAIL(choice);
}

void DLGDRUCKVERMITTLERMAIL::cancel() {
    handOver(cancelChoice());
    endDialog(0);
}

// --- the list -----------------------------------------------------------------------------------

void DLGDRUCKVERMITTLERMAIL::DELETELISTVIEWITEMS() {
    list().clear();
}

void DLGDRUCKVERMITTLERMAIL::BUILDLISTVIEWITEMS() {
    if (!templates_.used()) return;
    gui::ListView& view = list();
    for (templates_.goTop(); !templates_.eof(); templates_.skip()) {
        if (rt::trim(templates_.fieldGet("VORTYP").asString()) != "B") continue;
        rt::Array values;
        std::vector<std::string> texts;
        for (const Column& c : kColumns) {
            values.push_back(templates_.fieldGet(c.field));
            texts.push_back(documents::listCellText(values.back()));
        }
        view.addRow(texts, rt::Value::array(std::move(values)));
    }
}

void DLGDRUCKVERMITTLERMAIL::REFRESH() {
    DELETELISTVIEWITEMS();
    if (control<gui::CheckBox>("CHKVORLAGE")->isChecked()) BUILDLISTVIEWITEMS();
}

void DLGDRUCKVERMITTLERMAIL::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    DLGDRUCKVERMITTLERMAIL_VO::LISTVIEWCOLUMNCLICK(event);
    // Date, category and title sort; a click on another column sorts again by the last key.
    const std::string caption = event.column >= 0 && event.column < list().columnCount()
                                    ? list().columnCaption(event.column)
                                    : std::string();
    if (caption == "Datum")
        sortKey_ = "DATUM";
    else if (caption == "VTyp")
        sortKey_ = "VORTYP";
    else if (caption == "Vorlagetitel")
        sortKey_ = "TXTVLTITEL";
    const auto column = static_cast<std::size_t>(columnOf(sortKey_));
    const bool descending = documents::listSortDescending();
    list().sort([=](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        if (!a.value.isArray() || !b.value.isArray()) return false;
        const int cmp =
            rt::xbaseCompare(a.value.asArray()->at(column), b.value.asArray()->at(column))
                .value_or(0);
        return descending ? cmp > 0 : cmp < 0;
    });
    GETSETGLOBAL("SORT", rt::Value(!descending));
}

void DLGDRUCKVERMITTLERMAIL::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHVORBEARBEITEN();
    DLGDRUCKVERMITTLERMAIL_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

bool DLGDRUCKVERMITTLERMAIL::selectedText(const char* field, std::string& text,
                                          const char* message) {
    const int row = list().selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", message);
        return false;
    }
    text = list().rowText(row, columnOf(field));
    return true;
}

// --- the enabling rules -------------------------------------------------------------------------

void DLGDRUCKVERMITTLERMAIL::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKVERMITTLERMAIL_VO::BUTTONCLICK(event);
    if (isEnded()) return;
    const std::string name = event.name();
    auto* box = control<gui::CheckBox>("CHKVORLAGE");
    if (name == "RDBAKTUELL") {
        box->setEnabled(true);
    } else if (name == "CHKVORLAGE") {
        const bool withTemplate =
            box->isChecked() && !control<gui::RadioButton>("RDBALLE")->isChecked();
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

bool DLGDRUCKVERMITTLERMAIL::VORLAGEAUSWAHL() {
    chosenPath_.clear();
    checkPassed_ = 0;
    if (!control<gui::CheckBox>("CHKVORLAGE")->isChecked()) {
        checkPassed_ = 1;
        return true;
    }
    std::string ablage;
    if (!selectedText("ABLAGE", ablage, kNoTemplate)) return false;
    // A letter from a template that is gone would come out without its text; the user hears
    // of it here, and nothing is handed on.
    const std::string file = documents::documentPathOf(ablage, documents::programFolders());
    if (file.empty() || !os::fileExists(file)) {
        gui::infoBox(this, "QUENDOR",
                     "Die Datei der Textvorlage ist nicht vorhanden:\r\n" +
                         (file.empty() ? std::string("(ohne Dateiablage)") : file));
        return false;
    }
    chosenPath_ = rt::padR(ablage, 60);
    checkPassed_ = 1;
    return true;
}

void DLGDRUCKVERMITTLERMAIL::PSHPREVIEW() {
    PSHDRUCKEN();
}

void DLGDRUCKVERMITTLERMAIL::PSHDRUCKEN() {
    if (!VORLAGEAUSWAHL()) return;
    handOver(rt::Value::array({rt::Value(control<gui::RadioButton>("RDBAKTUELL")->isChecked()),
                               rt::Value(control<gui::RadioButton>("RDBALLE")->isChecked()),
                               rt::Value(chosenPath_)}));
    endDialog(1);
}

void DLGDRUCKVERMITTLERMAIL::PSHABBRUCH() {
    cancel();
}

bool DLGDRUCKVERMITTLERMAIL::QUERYCLOSE(const gui::Event& event) {
    if (!DLGDRUCKVERMITTLERMAIL_VO::QUERYCLOSE(event)) return false;
    // The close box and Escape cancel; a dialog ended by a button has handed its choice.
    if (choice_.isNil()) handOver(cancelChoice());
    return true;
}

void DLGDRUCKVERMITTLERMAIL::PSHVORBEARBEITEN() {
    std::string ablage;
    if (!selectedText("ABLAGE", ablage, kNoTemplate)) return;
    if (rt::trim(ablage).empty()) {
        gui::infoBox(this, "QUENDOR", "Es können nur gespeicherte Textvorlagen bearbeitet werden!");
        return;
    }
    const std::string file = documents::documentPathOf(ablage, documents::programFolders());
    if (!os::fileExists(file)) {
        // The word processor would open an empty page under the template's name.
        gui::infoBox(this, "QUENDOR", "Die Datei der Textvorlage ist nicht vorhanden:\r\n" + file);
        return;
    }
    cancel();
    gui::Window* caller = owner() != nullptr ? owner() : this;
    documents::openInWordProcessor(*caller, file);
}

void DLGDRUCKVERMITTLERMAIL::PSHUMBENENNEN() {
    std::string number;
    if (!selectedText("VORNR", number, "Bitte klicken Sie zuerst eine Vorlage an!")) return;
    if (templates_.used()) {
        documents::DLGVORLAGERENAME rename(this, templates_,
                                           static_cast<std::uint32_t>(rt::val(number)));
        rename.show();
    }
    REFRESH();
}

void DLGDRUCKVERMITTLERMAIL::PSHVORLOESCHEN() {
    std::string title;
    if (!selectedText("TXTVLTITEL", title, kNoTemplate)) return;
    const double number = rt::val(list().rowText(list().selectedRow(), columnOf("VORNR")));
    if (templates_.used()) {
        templates_.setOrder(documents::kTemplateNumberOrder);
        if (templates_.seek(rt::Value(number))) {
            gui::MessageBoxRequest ask;
            ask.kind = gui::BoxKind::Question;
            ask.title = "Löschen";
            ask.text = "Möchten Sie die markierte Vorlage\r\n'" + rt::trim(title) +
                       "'\r\n wirklich löschen?";
            ask.buttons = gui::BoxButtons::YesNo;
            ask.defaultButton = gui::BoxAnswer::No;
            if (gui::modalDriver().messageBox(this, ask) == gui::BoxAnswer::Yes) {
                // Only the register row goes; the file stays where it is.
                templates_.deleteRecord();
                templates_.commit();
                templates_.skip();
            }
            if (templates_.eof()) templates_.goBottom();
        }
    }
    REFRESH();
}

void registerBrokerLetterDialog() {
    shell::registerDialog(
        "DLGDRUCKVERMITTLERMAIL", [](gui::Window* owner, const shell::Arguments& a) {
            const int count = !a.empty() && a[0].isNumber() ? int(a[0].asNumber()) : 0;
            DLGDRUCKVERMITTLERMAIL dialog(owner, count, a.size() > 1 ? a[1] : rt::Value());
            dialog.show();
            return dialog.result();
        });
}

}  // namespace reports
