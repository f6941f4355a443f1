// The drop-down list over QComboBox: items, the current item, the editable text.
#include "platform/gui/combobox.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>

#include <memory>
#include <optional>

#include "platform/gui/controllabel.h"
#include "platform/gui/editrules.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/typedtext.h"

#include "platform/gui/qtconvert.h"
#include "platform/runtime/error.h"
#include "platform/runtime/picture.h"
#include "platform/runtime/strings.h"

namespace gui {

namespace {

QComboBox& combo(QWidget* w) {
    return *static_cast<QComboBox*>(w);
}

class ComboItems : public ItemControl::WidgetItems {
public:
    explicit ComboItems(const Control& control) : control_(control) {}
    int count() const override { return box().count(); }
    std::string text(int position) const override { return detail::str(box().itemText(position)); }
    void insert(int position, std::string_view text) override {
        box().insertItem(position, detail::qs(text));
    }
    void remove(int position) override { box().removeItem(position); }
    // The edit of an editable combo box keeps what it shows, as in the forms.
    void clear() override {
        QComboBox& c = box();
        const QString edit = c.currentText();
        c.clear();
        if (c.isEditable()) c.setEditText(edit);
    }

private:
    QComboBox& box() const { return combo(control_.widget()); }
    const Control& control_;
};

}  // namespace

// Sees the keys, pastes and context menu of the box's edit before Qt does (the box hands its
// keys on to the edit).
class ComboBox::TextRoad : public QObject {
public:
    TextRoad(ComboBox* box, QLineEdit* line) : QObject(box->context()), box_(box), line_(line) {
        box->widget()->installEventFilter(this);
        line->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            case QEvent::KeyPress:
                return key(*static_cast<QKeyEvent*>(event));
            case QEvent::InputMethod:
                // The box has the focus and hands an input method's text to its edit.
                return committed(*static_cast<QInputMethodEvent*>(event));
            case QEvent::Drop: {
                if (watched != line_ || !takesInput()) return false;
                const std::optional<QString> dropped =
                    takeDrop(*static_cast<QDropEvent*>(event), *line_);
                if (dropped) paste(*dropped);
                return dropped.has_value();
            }
            case QEvent::ContextMenu:
                if (watched != line_) return false;
                menu(*static_cast<QContextMenuEvent*>(event));
                return true;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                // A pop-up (the box's own list) or another window for a while is no leaving.
                if (changesStay(*static_cast<QFocusEvent*>(event))) told_ = false;
                return false;
            default:
                return false;
        }
    }

private:
    bool takesInput() const { return !line_->isReadOnly() && line_->isEnabled(); }

    std::size_t width() const { return std::size_t(box_->maxLength()); }

    EditState state() const {
        EditState s;
        s.text = line_->text().toStdU32String();
        s.cursor = std::size_t(line_->cursorPosition());
        if (line_->hasSelectedText()) {
            s.selectionStart = std::size_t(line_->selectionStart());
            s.selectionLength = std::size_t(line_->selectedText().size());
        }
        return s;
    }

    void show(const EditState& s) {
        line_->setText(QString::fromStdU32String(s.text));
        line_->setCursorPosition(int(s.cursor));
        rt::runFromLoop([this] { box_->notifyEditChange(true); });
    }

    void tell(const std::string& notice) {
        rt::runFromLoop([&] { infoBox(&box_->owner(), "Hinweis", notice); });
    }

    bool key(const QKeyEvent& e) {
        if (!takesInput()) return false;
        if (e.matches(QKeySequence::Paste)) {
            paste(QGuiApplication::clipboard()->text());
            return true;
        }
        // Whatever modifier made the character (AltGr of a German keyboard too).
        const QString text = keyTypedText(e);
        return !text.isEmpty() && typed(text, true);
    }

    // What an input method commits is typed as a key's text, whole or refused.
    bool committed(QInputMethodEvent& e) {
        return takesInput() &&
               takeInputCommit(
                   e, *line_, [this](const QString& text) { typed(text, false); },
                   [this](QInputMethodEvent& rest) { QCoreApplication::sendEvent(line_, &rest); });
    }

    // A key's text at the caret: true when the road took care of it; false leaves a plain key
    // that fits to the edit (when it may: byKey), which types it itself, completing it from the
    // list as it does.
    bool typed(const QString& text, bool byKey) {
        EditRules rules;
        rules.setMaxLength(width());
        EditState s = state();
        const TextInput in = typeText(rules, s, text, width(), *box_);
        if (in.changed) {
            if (byKey && typedText(text, true) == text) return false;
            show(s);
        } else if (in.notice && !told_) {
            told_ = true;
            tell(*in.notice);
        }
        return true;
    }

    // A paste or a drop of that text at the caret.
    void paste(const QString& text) {
        EditRules rules;
        rules.setMaxLength(width());
        EditState s = state();
        const TextInput in = pasteText(rules, s, text, width(), *box_);
        if (in.changed) show(s);
        if (in.notice) tell(*in.notice);
    }

    // "Einfügen" of the edit's menu takes the same road as Ctrl+V.
    void menu(const QContextMenuEvent& e) {
        const std::unique_ptr<QMenu> menu(line_->createStandardContextMenu());
        if (QAction* entry = linePasteEntry(*menu)) {
            QObject::disconnect(entry, nullptr, line_, nullptr);
            QObject::connect(entry, &QAction::triggered, this, [this] {
                if (takesInput()) paste(QGuiApplication::clipboard()->text());
            });
        }
        menu->exec(e.globalPos());
    }

    ComboBox* box_;
    QLineEdit* line_;
    // A key past the width was told since the user entered the box.
    bool told_ = false;
};

ComboBox::ComboBox(Window& owner, int id, std::string_view name, bool editable)
    : ItemControl(owner, id, name, new QComboBox, std::make_unique<ComboItems>(*this)) {
    QComboBox& c = combo(widget());
    c.setEditable(editable);
    c.setInsertPolicy(QComboBox::NoInsert);
    c.setMaxVisibleItems(12);
    QObject::connect(&c, &QComboBox::currentIndexChanged, context(),
                     [this] { rt::runFromLoop([this] { notifyListBoxSelect(); }); });
    if (QLineEdit* edit = c.lineEdit()) {
        watch(edit);
        new TextRoad(this, edit);
        QObject::connect(edit, &QLineEdit::textEdited, context(), [this, edit](const QString& t) {
            // Changed the edit's own way (a road no key, commit, drop or paste takes): the text
            // as a paste would give it, and never grown past the width, which puts back the
            // text before and says so.
            const QString plain = typedText(t, true);
            const std::size_t length = plain.toStdU32String().size();
            if (maxLength_ > 0 && length > std::size_t(maxLength_) &&
                length > textBefore_.toStdU32String().size()) {
                const QString before = textBefore_;
                edit->setText(before);
                edit->setCursorPosition(int(before.size()));
                rt::runFromLoop([this] {
                    infoBox(&this->owner(), "Hinweis",
                            typedPastWidthNotice(std::size_t(maxLength_), controlLabel(*this)));
                });
                return;
            }
            if (plain != t) {
                const int caret = int(typedText(t.left(edit->cursorPosition()), true).size());
                edit->setText(plain);
                edit->setCursorPosition(caret);
            }
            rt::runFromLoop([this] { notifyEditChange(true); });
        });
        // After textEdited: the text before the change is still there to be put back.
        QObject::connect(edit, &QLineEdit::textChanged, context(),
                         [this](const QString& t) { textBefore_ = t; });
    }
}

bool ComboBox::isEditable() const {
    return combo(widget()).isEditable();
}

void ComboBox::setMaxLength(int length) {
    // Kept here, not as the line edit's limit, which would cut an item chosen or a text shown.
    if (isEditable()) maxLength_ = length > 0 ? length : 0;
}

int ComboBox::maxLength() const {
    return maxLength_;
}

std::string ComboBox::text() const {
    return detail::str(combo(widget()).currentText());
}

void ComboBox::setText(std::string_view text) {
    ProgramSet program(*this);
    QComboBox& c = combo(widget());
    if (c.isEditable()) {
        c.setEditText(detail::qs(text));
        notifyEditChange(false);
    } else {
        ItemControl::setText(text);
    }
    setValueChanged(false);
}

rt::Value ComboBox::value() const {
    if (isEditable()) {
        const int i = currentItem();
        if (i < 0 || itemText(i) != text()) return rt::Value(text());
    }
    return ItemControl::value();
}

void ComboBox::setValue(const rt::Value& value) {
    const int match = findValue(value);
    if (match >= 0 || !isEditable()) {
        setCurrentItem(match);
    } else {
        setText(value.isString() ? rt::rtrim(value.asString()) : rt::transform(value, ""));
    }
    setValueChanged(false);
}

int ComboBox::currentItem() const {
    return combo(widget()).currentIndex();
}

void ComboBox::setCurrentItem(int position) {
    ProgramSet program(*this);
    combo(widget()).setCurrentIndex(position >= 0 && position < itemCount() ? position : -1);
}

void ComboBox::chooseItem(int position) {
    QComboBox& c = combo(widget());
    if (position < 0 || position >= itemCount() || !c.isEnabled()) return;
    c.setCurrentIndex(position);
    if (QLineEdit* edit = c.lineEdit()) edit->setText(c.itemText(position));
}

}  // namespace gui
