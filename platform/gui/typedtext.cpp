// Typed and pasted text as the text edits take it in.
#include "platform/gui/typedtext.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include <algorithm>
#include <vector>

#include "platform/dbf/tabletext.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/editrules.h"
#include "platform/gui/qtconvert.h"

namespace gui {

namespace {

std::string typedtextUtf8(const std::u32string& text) {
    return detail::str(QString::fromStdU32String(text));
}

// The text as a one-line edit takes it, character by character of the source: each source
// character's plain form (CR LF as one blank), so that a cut never splits one.
std::vector<std::u32string> plainPieces(const QString& text) {
    const std::u32string raw = text.toStdU32String();
    std::vector<std::u32string> pieces;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] == U'\r' && i + 1 < raw.size() && raw[i + 1] == U'\n') {
            pieces.emplace_back(U" ");
            ++i;
            continue;
        }
        pieces.push_back(
            typedText(QString::fromStdU32String(std::u32string(1, raw[i])), true).toStdU32String());
    }
    return pieces;
}

// Types the piece at the caret; false, and the state unchanged, when the edit refuses any of it.
bool typePiece(const EditRules& rules, EditState& s, const std::u32string& piece,
               std::size_t width) {
    EditState next = s;
    if (rules.active()) {
        for (const char32_t c : piece)
            if (!rules.type(next, c)) return false;
    } else {
        if (next.selectionLength > 0) {
            next.text.erase(next.selectionStart, next.selectionLength);
            next.cursor = next.selectionStart;
            next.selectionLength = 0;
        }
        if (width != 0 && next.text.size() + piece.size() > width) return false;
        next.text.insert(next.cursor, piece);
        next.cursor += piece.size();
    }
    s = std::move(next);
    return true;
}

// Whether the edit's picture takes each character of the piece at some place: when it is
// refused all the same, there is no room for it.
bool pictureTakes(const EditRules& rules, const std::u32string& piece) {
    const rt::EditPicture& picture = rules.picture();
    if (!rules.hasTemplate())
        return std::all_of(piece.begin(), piece.end(),
                           [&](char32_t c) { return picture.accept(0, c) != 0; });
    return std::all_of(piece.begin(), piece.end(), [&](char32_t c) {
        for (std::size_t p = 0; p < picture.mask.size(); ++p)
            if (picture.isEditable(p) && picture.accept(p, c) != 0) return true;
        return false;
    });
}

// The characters the edit holds besides its selection.
std::size_t keptLength(const EditState& s) {
    return s.text.size() - std::min(s.selectionLength, s.text.size());
}

}  // namespace

QString typedText(const QString& text, bool oneLine) {
    QString out = detail::qs(dbf::plainText(detail::str(text)));
    if (oneLine) {
        out.replace(QLatin1String("\r\n"), QLatin1String(" "));
        for (QChar& c : out)
            if (c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                c = QLatin1Char(' ');
    }
    return out;
}

namespace {

// "Das Feld „PLZ“" as the clerk sees the box labelled; "Dieses Feld" for a box without a label.
std::string typedtextField(const std::string& label) {
    return label.empty() ? std::string("Dieses Feld") : "Das Feld „" + label + "“";
}

}  // namespace

std::string cutPasteNotice(std::size_t width, std::size_t taken, const std::string& label) {
    const std::string limit =
        typedtextField(label) + " nimmt höchstens " + std::to_string(width) + " Zeichen auf.";
    if (taken == 0) return "Der eingefügte Text passt nicht mehr in das Feld. " + limit;
    return "Der eingefügte Text ist zu lang: übernommen wurden nur die ersten " +
           std::to_string(taken) + " Zeichen.\r\n" + limit;
}

std::string typedPastWidthNotice(std::size_t width, const std::string& label) {
    return typedtextField(label) + " nimmt höchstens " + std::to_string(width) +
           " Zeichen auf.\r\nWas darüber hinaus getippt wird, wird nicht übernommen.";
}

std::string typedRefusedNotice(char32_t refused, const std::string& label) {
    const std::string what =
        refused == U' ' ? std::string("Das Leerzeichen")
                        : "Das Zeichen „" + typedtextUtf8(std::u32string(1, refused)) + "“";
    return what + " ist " + (label.empty() ? "in diesem Feld" : "im Feld „" + label + "“") +
           " an dieser Stelle nicht möglich.\r\nEs wurde nicht übernommen.";
}

QString keyTypedText(const QKeyEvent& e) {
    QString text = e.text();
    if (text.isEmpty()) return {};
    const QChar first = text.front();
    // A joiner or a direction mark, which some desktops type with Ctrl+Shift.
    if (first.category() == QChar::Other_Format) return text;
    // Ctrl alone or with Shift gives a command; with Alt (AltGr elsewhere) a character.
    const Qt::KeyboardModifiers mods = e.modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ControlModifier | Qt::ShiftModifier)) return {};
    if (first.isPrint() || first.category() == QChar::Other_PrivateUse) return text;
    // A character beyond the first plane (an emoji a keyboard tool sends) comes in two halves.
    if (first.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate()) return text;
    return {};
}

bool changesStay(const QFocusEvent& e) {
    return e.reason() != Qt::PopupFocusReason && e.reason() != Qt::ActiveWindowFocusReason;
}

bool takeInputCommit(QInputMethodEvent& e, QLineEdit& line,
                     const std::function<void(const QString&)>& type,
                     const std::function<void(QInputMethodEvent&)>& show) {
    if (e.commitString().isEmpty()) return false;
    // The edit ends the composition it shows; the committed text takes the typed road.
    QInputMethodEvent ended;
    show(ended);
    const QString before = line.text();
    const int caret = line.cursorPosition();
    const bool replaces = e.replacementStart() != 0 || e.replacementLength() != 0;
    if (replaces) {
        const int length = int(before.size());
        const int from = std::clamp(caret + e.replacementStart(), 0, length);
        const int count = std::clamp(e.replacementLength(), 0, length - from);
        if (count > 0)
            line.setSelection(from, count);
        else
            line.setCursorPosition(from);
    }
    type(e.commitString());
    // A refused commit replaces nothing either: the caret stays where it was.
    if (replaces && line.text() == before) line.setCursorPosition(caret);
    if (!e.preeditString().isEmpty()) {
        QInputMethodEvent composing(e.preeditString(), e.attributes());
        show(composing);
    }
    e.accept();
    return true;
}

std::optional<QString> takeDrop(QDropEvent& e, QLineEdit& line) {
    const QMimeData* data = e.mimeData();
    if (data == nullptr || !data->hasText()) return std::nullopt;
    if (e.source() == &line && e.dropAction() == Qt::MoveAction) return std::nullopt;
    // The mark the edit showed where the text would go while it was dragged over it.
    QDragLeaveEvent leave;
    QCoreApplication::sendEvent(&line, &leave);
    line.setCursorPosition(line.cursorPositionAt(e.position().toPoint()));
    e.acceptProposedAction();
    return data->text();
}

TextInput typeText(const EditRules& rules, EditState& s, const QString& key, std::size_t width,
                   const Control& field) {
    TextInput in;
    const std::u32string raw = key.toStdU32String();
    const std::vector<std::u32string> pieces = plainPieces(key);
    EditState next = s;
    for (const std::u32string& piece : pieces) {
        if (typePiece(rules, next, piece, width)) continue;
        // Only a key the width refuses is told; a picture refuses its own characters.
        if (width == 0 || !pictureTakes(rules, piece) ||
            (!rules.hasTemplate() && keptLength(next) + piece.size() <= width))
            return in;
        EditState probe = next;
        if (raw.size() == 1 && piece != raw && typePiece(rules, probe, raw, width))
            in.notice = "„" + typedtextUtf8(raw) + "“ wird als „" + typedtextUtf8(piece) +
                        "“ gespeichert und passt so nicht mehr in das Feld.\r\n" +
                        typedtextField(controlLabel(field)) + " nimmt höchstens " +
                        std::to_string(width) + " Zeichen auf.";
        else
            in.notice = typedPastWidthNotice(width, controlLabel(field));
        return in;
    }
    in.changed = !pieces.empty();
    s = std::move(next);
    return in;
}

TextInput pasteText(const EditRules& rules, EditState& s, const QString& clipboard,
                    std::size_t width, const Control& field) {
    TextInput in;
    const std::vector<std::u32string> pieces = plainPieces(clipboard);
    if (pieces.empty()) return in;
    std::size_t taken = 0;
    std::size_t takenPieces = 0;
    for (const std::u32string& piece : pieces) {
        if (!typePiece(rules, s, piece, width)) break;
        taken += piece.size();
        ++takenPieces;
        in.changed = true;
    }
    if (takenPieces < pieces.size()) in.notice = cutPasteNotice(width, taken, controlLabel(field));
    return in;
}

QAction* linePasteEntry(const QMenu& menu) {
    const QString text = QLineEdit::tr("&Paste");
    const QString key = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    for (QAction* a : menu.actions())
        if (a->objectName() == QStringLiteral("edit-paste") || a->text().startsWith(text) ||
            (!key.isEmpty() && a->text().endsWith(QLatin1Char('\t') + key)))
            return a;
    return nullptr;
}

}  // namespace gui
