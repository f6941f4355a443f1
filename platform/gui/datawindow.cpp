// Binding a window's controls to a table server's fields, showing records and writing back.
#include "platform/gui/datawindow.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QString>

#include <algorithm>

#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/editrules.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/typingnotice.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/windowparts.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

bool bindable(ControlKind kind) {
    switch (kind) {
        case ControlKind::FixedText:
        case ControlKind::SingleLineEdit:
        case ControlKind::MultiLineEdit:
        case ControlKind::CheckBox:
        case ControlKind::RadioButtonGroup:
        case ControlKind::ComboBox:
        case ControlKind::ListBox:
        case ControlKind::RichEdit:
            return true;
        default:
            return false;
    }
}

// A control's value as the field's type wants it.
rt::Value asFieldType(const rt::Value& v, char type) {
    switch (type) {
        case 'N':
            return v.isNumber() ? v : rt::Value(rt::germanVal(v.isString() ? v.asString() : ""));
        case 'D':
            if (v.isDate()) return v;
            return rt::Value(v.isString() ? rt::ctod(v.asString()) : rt::Date());
        case 'L': {
            if (v.isLogic()) return v;
            const std::string s = rt::upper(rt::alltrim(v.isString() ? v.asString() : ""));
            return rt::Value(!s.empty() && (s[0] == 'T' || s[0] == 'Y' || s[0] == 'J'));
        }
        default:
            if (v.isString()) return v;
            // A number put into a text field is stored with its point, as the table writes it.
            if (v.isNumber()) return rt::Value(rt::ntrim(v.asNumber()));
            return rt::Value(v.isNil() ? std::string() : rt::transform(v, ""));
    }
}

// The text in composed form (NFC): "u" followed by a combining diaeresis becomes "ü".
std::string composedText(const std::string& text) {
    if (rt::isAscii(text)) return text;
    return QString::fromUtf8(text.data(), qsizetype(text.size()))
        .normalized(QString::NormalizationForm_C)
        .toStdString();
}

// While a refusal was told and the user has not acted since: the same action (a page switch
// that first took the focus from the field, a command that writes the controls before it
// runs) refuses again without a box of its own.
bool datawindowRefusalTold = false;

// Why a number field cannot take the control's entry: a typed text that is no number as the
// user means it ("abc", "12,5,5"), with more decimals than the field, or wider than the field;
// the words are those of every number edit and grid cell. An edit with a picture shows its
// number in the picture's form and is read by its value.
std::optional<std::string> numberRefusal(const Control& control, const dbf::FieldSpec& spec) {
    if (const auto* edit = dynamic_cast<const SingleLineEdit*>(&control);
        edit != nullptr && !edit->rules().hasTemplate())
        return typedNumberNotice(edit->text(), spec.length, spec.decimals, controlLabel(control));
    const rt::Value value = asFieldType(control.value(), 'N');
    if (!value.isNumber() || rt::fitsWidth(value.asNumber(), spec.length, spec.decimals))
        return std::nullopt;
    const int integers = (spec.decimals > 0 ? spec.length - spec.decimals - 1 : spec.length) -
                         (value.asNumber() < 0 ? 1 : 0);
    return numberTooWideNotice(std::max(integers, 0), spec.decimals, controlLabel(control));
}

}  // namespace

const CommandTable& DataWindow::classCommands() {
    static const CommandTable table =
        CommandTable::of<DataWindow>("DATAWINDOW", &Window::classCommands(),
                                     {{"GOTOP", &DataWindow::GOTOP},
                                      {"GOBOTTOM", &DataWindow::GOBOTTOM},
                                      {"SKIPNEXT", &DataWindow::SKIPNEXT},
                                      {"SKIPPREVIOUS", &DataWindow::SKIPPREVIOUS}});
    return table;
}

DataWindow::DataWindow(Window* owner, Placement placement) : Window(owner, placement) {}

DataWindow::~DataWindow() {
    if (server_ != nullptr) server_->unregisterClient(&client_);
}

QWidget* DataWindow::browser() const {
    QStackedLayout* pages = parts().host ? parts().host->pages() : nullptr;
    return pages != nullptr && pages->count() > 1 ? pages->widget(1) : nullptr;
}

void DataWindow::setBrowser(QWidget* browser) {
    QStackedLayout* pages = parts().host ? parts().host->pages() : nullptr;
    if (pages == nullptr) return;
    if (QWidget* old = this->browser()) {
        pages->removeWidget(old);
        delete old;
    }
    if (browser != nullptr) pages->insertWidget(1, browser);
    pages->setCurrentIndex(view_ == View::Browse && browser != nullptr ? 1 : 0);
    if (browser == nullptr) view_ = View::Form;
}

bool DataWindow::viewAs(View view) {
    QStackedLayout* pages = parts().host ? parts().host->pages() : nullptr;
    if (pages == nullptr) return false;
    if (view == View::Browse && browser() == nullptr) return false;
    view_ = view;
    pages->setCurrentIndex(view == View::Browse ? 1 : 0);
    return true;
}

// --- binding ---------------------------------------------------------------------------------

void DataWindow::use(dbf::DbServer* server) {
    attach(server);
    refreshControls();
}

void DataWindow::attach(dbf::DbServer* server) {
    if (server == server_) return;
    if (server_ != nullptr) server_->unregisterClient(&client_);
    server_ = server;
    if (server_ != nullptr) server_->registerClient(&client_);
}

int DataWindow::boundField(const Control& control) const {
    if (server_ == nullptr || !server_->used() || control.name().empty() ||
        !bindable(control.kind()))
        return 0;
    return server_->fieldPos(control.name());
}

bool DataWindow::showField(Control& control, int field) {
    const std::optional<dbf::FieldSpec> spec = server_->fieldInfo(field);
    const char type = spec ? spec->type : 'C';
    rt::Value v = server_->fieldGet(field);
    if (v.isString()) v = rt::Value(rt::rtrim(v.asString()));
    if (spec) limitToField(control, *spec);
    auto* edit = dynamic_cast<SingleLineEdit*>(&control);
    if (edit != nullptr) edit->setValueType(type);
    // Bytes that are no number or date are no 0 and no empty date: shown as unreadable, and
    // left as stored unless the user types a new value.
    if (!server_->fieldReadable(field)) {
        showUnreadable(control);
        return false;
    }
    if (edit != nullptr) {
        if (type == 'N' && edit->picture().empty() && spec)
            edit->setText(rt::alltrim(rt::germanStr(v.asNumber(), spec->length, spec->decimals)));
        else
            edit->setValue(v);
    } else {
        control.setValue(v);
    }
    control.setValueChanged(false);
    return true;
}

void DataWindow::refreshControls() {
    if (server_ == nullptr || !server_->used()) return;
    std::vector<UnreadableField> unreadable;
    for (Control* c : controls())
        if (const int field = boundField(*c); field != 0 && !showField(*c, field))
            unreadable.push_back({server_->fieldName(field), c});
    // The pages and panels of a window tell through the window that holds them: a field two
    // of them show is named once.
    DataWindow* teller = this;
    for (Window* w = this; w->placement() == Placement::Embedded && w->owner() != nullptr;) {
        w = w->owner();
        if (auto* data = dynamic_cast<DataWindow*>(w)) teller = data;
    }
    teller->unreadableTold_.tell(*this, *server_, unreadable);
}

bool DataWindow::writeControl(Control& control) {
    const int field = boundField(control);
    if (field == 0 || !control.valueChanged() || !takesEntries()) return true;
    // A date that does not exist is said so, never written as the empty date.
    if (auto* edit = dynamic_cast<SingleLineEdit*>(&control);
        edit != nullptr && edit->refuseWrongDate())
        return false;
    RT_ACTIVATION("DATAWINDOW:WRITECONTROL");
    const std::optional<dbf::FieldSpec> spec = server_->fieldInfo(field);
    if (spec && spec->type == 'N') {
        // Refused before the table would: the user is told in words and may correct the entry.
        if (const std::optional<std::string> why = numberRefusal(control, *spec)) {
            refuse(control, *why);
            return false;
        }
    }
    rt::Value value = asFieldType(control.value(), spec ? spec->type : 'C');
    if (const auto* edit = dynamic_cast<const SingleLineEdit*>(&control);
        spec && spec->type == 'N' && edit != nullptr && !edit->rules().hasTemplate()) {
        // Read with the field's decimals, as the refusal above read it: "1.234" is a thousand and
        // more in an amount.
        if (const std::optional<rt::TypedNumber> n = readFieldNumber(edit->text(), spec->decimals))
            value = rt::Value(n->value);
    }
    if (spec && (spec->type == 'C' || spec->type == 'M') && value.isString()) {
        // An umlaut typed or pasted as a letter with a combining mark is stored as the one
        // character the table holds; any other character the table lacks is refused here, as
        // the table would refuse it, and the typed text stays for the user to correct.
        value = rt::Value(composedText(value.asString()));
        // A text longer than its field is refused in words naming the box, never stored cut.
        if (const std::string why =
                fieldTextRefusal(*spec, value.asString(), controlLabel(control), server_->path());
            !why.empty()) {
            refuse(control, why);
            return false;
        }
    }
    if (const std::string why = entryRefusal(control, value); !why.empty()) {
        refuse(control, why);
        return false;
    }
    if (!server_->fieldPut(field, value)) return false;
    control.setValueChanged(false);
    return true;
}

std::string DataWindow::entryRefusal(const Control&, const rt::Value&) {
    return {};
}

void DataWindow::refuse(Control& control, const std::string& text) {
    if (!datawindowRefusalTold) {
        datawindowRefusalTold = true;
        infoBox(this, "Hinweis", text);
        // The user's next action is a new one: its refusal is told again.
        later(QCoreApplication::instance(), [] { datawindowRefusalTold = false; });
    }
    control.setFocus();
}

bool DataWindow::writeControls() {
    bool all = true;
    for (Control* c : controls()) all = writeControl(*c) && all;
    return all;
}

bool DataWindow::save() {
    RT_ACTIVATION("DATAWINDOW:SAVE");
    if (!writeControls()) return false;
    return server_ == nullptr || server_->commit();
}

void DataWindow::controlFocusLost(Control& control) {
    Window::controlFocusLost(control);
    writeControl(control);
}

bool DataWindow::goTop() {
    if (server_ == nullptr) return false;
    RT_ACTIVATION("DATAWINDOW:GOTOP");
    if (!writeControls()) return false;
    return server_->goTop();
}

bool DataWindow::goBottom() {
    if (server_ == nullptr) return false;
    RT_ACTIVATION("DATAWINDOW:GOBOTTOM");
    if (!writeControls()) return false;
    return server_->goBottom();
}

bool DataWindow::skip(int count) {
    if (server_ == nullptr) return false;
    RT_ACTIVATION("DATAWINDOW:SKIP");
    // A refused entry (a character the table lacks, a number too large) stays on the record
    // with its text, and the user was told once: the record is not left.
    if (!writeControls()) return false;
    const bool moved = server_->skip(count);
    if (moved && server_->eof()) return server_->goBottom();
    return moved;
}

bool DataWindow::NOTIFY(dbf::Notification code, const rt::Value&) {
    switch (code) {
        case dbf::Notification::IntentToMove:
            // An entry refused on its way into the record keeps the record, and the user with it.
            return writeControls();
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoBottom:
        case dbf::Notification::GoTop:
        case dbf::Notification::Append:
            refreshControls();
            break;
        case dbf::Notification::Close:
            if (server_ != nullptr) server_->unregisterClient(&client_);
            server_ = nullptr;
            break;
        default:
            break;
    }
    return true;
}

bool writeEdits(Window& window) {
    bool all = true;
    if (auto* data = dynamic_cast<DataWindow*>(&window)) all = data->writeControls();
    for (Window* w : window.children())
        if (!w->isDestroyed() && w->placement() == Placement::Embedded) all = writeEdits(*w) && all;
    return all;
}

dbf::DbServer* serverOf(Window* window) {
    auto* data = dynamic_cast<DataWindow*>(window);
    return data != nullptr ? data->server() : nullptr;
}

}  // namespace gui
