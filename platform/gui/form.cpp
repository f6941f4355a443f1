// Building a window's controls from its form rows, placed in dialog units of the form's font.
#include "platform/gui/form.h"

#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/customcontrol.h"
#include "platform/gui/fixedimage.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/listview.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/progressbar.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/radiobuttongroup.h"
#include "platform/gui/richedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/tabcontrol.h"
#include "platform/gui/treeview.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

// Turns a form's table of rows into controls on a window. buildForm measures the form's font into
// dialog units, sizes the window, then takes the rows in id order: makeControl creates each
// control, pixelRect places it and applyRow sets its content and style. A row's class name is
// looked up first in a registry shared by all windows, which registerControlClass fills, so a
// class has to be registered before a form naming it is built; otherwise the row's kind decides
// which control is made.
std::map<std::string, ControlFactory>& controlClasses() {
    // A function-local static is constructed on first use, so a registration made while other
    // files' globals are still being initialised finds the map ready.
    static std::map<std::string, ControlFactory> classes;
    return classes;
}

// v * mul / div rounded to the nearest whole number, halves away from zero.
int scale(int v, int mul, int div) {
    const long long p = static_cast<long long>(v) * mul;
    const long long half = div / 2;
    // Integer division cuts towards zero, so a negative product is negated, rounded and negated
    // back: with mul 6 and div 4, 3 gives (18 + 2) / 4 = 5 and -3 gives -5.
    return static_cast<int>(p >= 0 ? (p + half) / div : -((-p + half) / div));
}

std::unique_ptr<Control> makeOfKind(Window& w, const ControlRow& row) {
    const std::string_view name = row.name != nullptr ? row.name : "";
    const int id = row.id;
    switch (row.kind) {
        case ControlKind::FixedText:
            return std::make_unique<FixedText>(w, id, name);
        case ControlKind::SingleLineEdit:
            return std::make_unique<SingleLineEdit>(w, id, name);
        case ControlKind::MultiLineEdit:
            return std::make_unique<MultiLineEdit>(w, id, name);
        case ControlKind::PushButton:
            return std::make_unique<PushButton>(w, id, name);
        case ControlKind::CheckBox:
            // The toggle, editable and multi-select flags go in through the constructors; applyRow
            // does not set them later.
            return std::make_unique<CheckBox>(w, id, name, (row.style & style::ToggleButton) != 0);
        case ControlKind::RadioButton:
            return std::make_unique<RadioButton>(w, id, name);
        case ControlKind::RadioButtonGroup:
            return std::make_unique<RadioButtonGroup>(w, id, name);
        case ControlKind::GroupBox:
            return std::make_unique<GroupBox>(w, id, name);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBox>(w, id, name, (row.style & style::Editable) != 0);
        case ControlKind::ListBox:
            return std::make_unique<ListBox>(w, id, name, (row.style & style::MultiSelect) != 0);
        case ControlKind::ListView:
            return std::make_unique<ListView>(w, id, name);
        case ControlKind::TreeView:
            return std::make_unique<TreeView>(w, id, name);
        case ControlKind::TabControl:
            return std::make_unique<TabControl>(w, id, name);
        case ControlKind::ProgressBar:
            return std::make_unique<ProgressBar>(w, id, name);
        case ControlKind::FixedIcon:
            return std::make_unique<FixedIcon>(w, id, name);
        case ControlKind::FixedBitmap:
            return std::make_unique<FixedBitmap>(w, id, name);
        case ControlKind::CustomControl:
            return std::make_unique<CustomControl>(w, id, name,
                                                   row.className != nullptr ? row.className : "");
        case ControlKind::RichEdit:
            return std::make_unique<RichEdit>(w, id, name);
    }
    return std::make_unique<CustomControl>(w, id, name);
}

// What a row says beyond place and size.
void applyRow(Control& c, const ControlRow& row) {
    const std::uint32_t s = row.style;
    // The tests go by the object's real type, not by row.kind, so a control from a registered
    // factory that derives from one of these types gets that type's settings. The first match ends
    // the chain.
    if (auto* edit = dynamic_cast<SingleLineEdit*>(&c)) {
        if (row.picture != nullptr) edit->setPicture(row.picture);
        if (row.maxLength > 0) edit->setMaxLength(row.maxLength);
        edit->setPassword((s & style::Password) != 0);
        edit->setOverwrite((s & style::Overwrite) != 0);
        edit->setReadOnly((s & style::ReadOnly) != 0);
    } else if (auto* mle = dynamic_cast<MultiLineEdit*>(&c)) {
        mle->setReadOnly((s & style::ReadOnly) != 0);
    } else if (auto* rich = dynamic_cast<RichEdit*>(&c)) {
        rich->setReadOnly((s & style::ReadOnly) != 0);
    } else if (auto* button = dynamic_cast<PushButton*>(&c)) {
        button->setDefault((s & style::DefaultButton) != 0);
        if (row.bitmap != nullptr) button->setBitmap(row.bitmap);
    } else if (auto* combo = dynamic_cast<ComboBox*>(&c)) {
        combo->setSorted((s & style::Sorted) != 0);
    } else if (auto* list = dynamic_cast<ListBox*>(&c)) {
        list->setSorted((s & style::Sorted) != 0);
    } else if (auto* label = dynamic_cast<FixedText*>(&c)) {
        // With neither flag the label keeps the alignment it was constructed with; with both, the
        // second call wins and it is centred.
        if (s & style::AlignRight) label->setAlignment(Alignment::Right);
        if (s & style::AlignCenter) label->setAlignment(Alignment::Center);
    } else if (auto* image = dynamic_cast<FixedImage*>(&c)) {
        if (row.bitmap != nullptr) image->setPicture(row.bitmap);
    } else if (auto* check = dynamic_cast<CheckBox*>(&c)) {
        check->setTextLeft((s & style::TextLeft) != 0);
    }
    if (row.text != nullptr) {
        if (auto* label = dynamic_cast<FixedText*>(&c))
            label->setCaption(row.text);
        else
            c.setText(row.text);
        c.hyperLabel().caption = row.text;
    }
    if (row.tooltip != nullptr) c.setToolTip(row.tooltip);
    if (s & style::Disabled) c.disable();
    if (s & style::Hidden) c.hide();
    // Has to stay last: the texts set above must not leave a freshly built control marked as
    // changed.
    c.setValueChanged(false);
}

}  // namespace

DialogUnits DialogUnits::of(const Font& font) {
    const QFontMetrics fm(detail::toQFont(font));
    const int alphabet = fm.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    DialogUnits u;
    // The string holds 52 letters, so dividing by 26 gives twice the average width, and adding 1
    // before halving rounds it: an advance of 290 gives 11, then 12 / 2 = 6.
    u.charWidth = (alphabet / 26 + 1) / 2;
    // The height of a line as labels lay their text out: the first line's height, or the step
    // to the next line where that is more. The layout rounds a line up (QFontMetrics::height
    // rounds to the nearest pixel: 12 where a line takes 13). Eight units down are one line of
    // text, so a text of two lines fits a control of 16 units.
    const int oneLine = fm.size(0, QStringLiteral("X")).height();
    const int twoLines = fm.size(0, QStringLiteral("X\nX")).height();
    u.charHeight = std::max(oneLine, twoLines - oneLine);
    return u;
}

int DialogUnits::x(int dlu) const {
    return scale(dlu, charWidth, 4);
}
int DialogUnits::y(int dlu) const {
    return scale(dlu, charHeight, 8);
}

Rect pixelRect(const FormSpec& form, const ControlRow& row, const DialogUnits& u) {
    // Measured from the bottom, row.y is the distance to the control's lower edge: on a form 60
    // high, y 6 and height 12 give top 42. The full row height is used even for a combo box
    // shortened below, so its closed box sits at the top of the area meant for the opened list.
    const int top = form.yFromBottom ? form.height - row.y - row.height : row.y;
    // A drop-down list's height in a form is the height of its opened list; closed it is one
    // line high, so that it neither covers the controls below it nor stretches its box.
    const int height = row.kind == ControlKind::ComboBox && row.height > kComboLineHeight
                           ? kComboBoxHeight
                           : row.height;
    return {u.x(row.x), u.y(top), u.x(row.width), u.y(height)};
}

void registerControlClass(std::string_view className, ControlFactory factory) {
    // Upper-casing here and in makeControl makes class names match regardless of case. Registering
    // a name again replaces its earlier factory.
    controlClasses()[rt::upper(className)] = std::move(factory);
}

// A factory may decline a row by returning null; the control is then made from the row's kind,
// just as when the class name is not registered.
std::unique_ptr<Control> makeControl(Window& window, const ControlRow& row) {
    if (row.className != nullptr) {
        const auto it = controlClasses().find(rt::upper(row.className));
        if (it != controlClasses().end())
            if (std::unique_ptr<Control> c = it->second(window, row)) return c;
    }
    return makeOfKind(window, row);
}

DialogUnits buildForm(Window& window, const FormSpec& form) {
    const Font font = form.font.font();
    const DialogUnits u = DialogUnits::of(font);
    window.surface()->setFont(detail::toQFont(font));
    // The surface carries the form's name, as each control's widget carries the control's.
    if (form.name != nullptr) window.surface()->setObjectName(detail::qs(form.name));
    window.setClientSize({u.x(form.width), u.y(form.height)});
    if (form.caption != nullptr) window.setCaption(form.caption);
    window.setFieldTies(form.fields);

    std::vector<const ControlRow*> rows;
    for (const ControlRow& r : form.controls) rows.push_back(&r);
    // The stable sort keeps rows with equal ids in table order. Pointers are sorted because the
    // form's rows are const.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const ControlRow* a, const ControlRow* b) { return a->id < b->id; });

    // The controls' texts are set while building; the window hears of none of it.
    const Window::QuietEvents quiet(window);
    // The first radio button of a run leads its group, and those after it join until one carries
    // style::Group or another kind of control comes between. The run follows id order, not table
    // order: radio, radio, radio with Group, label, radio makes groups of two, one and one.
    RadioButton* groupLeader = nullptr;
    for (const ControlRow* row : rows) {
        Control& c = window.addControl(makeControl(window, *row));
        c.setGeometry(pixelRect(form, *row, u));
        // A row's own font affects only its text; the rectangle was already computed in units of
        // the form's font.
        if (row->font != nullptr) c.setFont(row->font->font());
        applyRow(c, *row);
        if (auto* radio = dynamic_cast<RadioButton*>(&c)) {
            if (groupLeader != nullptr && (row->style & style::Group) == 0)
                radio->groupWith(*groupLeader);
            else
                groupLeader = radio;
        } else {
            groupLeader = nullptr;
        }
    }
    return u;
}

}  // namespace gui
