// The desktop modal driver with the real message boxes and standard dialogs, and its switch.
#include "platform/gui/modaldriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"
#include "platform/os/programlog.h"

namespace gui {

namespace {

// makeMessageBox stores each button's BoxAnswer under this property as an int, and answerOfButton
// casts it back, so both have to use the same name and the same conversion.
constexpr char kAnswerProperty[] = "tarvik.answer";

// Gives the top-level widget around the owner's frame, so that a dialog is modal to the whole
// window and not to an inner part. Without an owner, or with one that has no frame widget yet, the
// result is null and the dialog has no parent.
QWidget* parentOf(Window* owner) {
    return owner != nullptr && owner->frameWidget() != nullptr ? owner->frameWidget()->window()
                                                               : nullptr;
}

// Cancelling and accepting with an empty name both come back as nullopt, so a caller that gets a
// value can rely on it being non-empty.
std::optional<std::string> runFileDialog(Window* owner, const FileRequest& request, bool save) {
    const std::unique_ptr<QFileDialog> dialog =
        detail::makeFileDialog(parentOf(owner), request, save);
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    std::string file = detail::chosenFile(*dialog);
    if (file.empty()) return std::nullopt;
    return file;
}

// The items of a box in a read-only list between its text and its buttons, as wide as its
// longest line and as high as its lines, but never wider than 880 pixels nor higher than a third
// of the screen: beyond that it scrolls, and the buttons stay in reach.
void addItemList(QMessageBox& box, const std::vector<std::string>& items) {
    auto* list = new QPlainTextEdit(&box);
    list->setObjectName(QStringLiteral("items"));
    list->setReadOnly(true);
    list->setLineWrapMode(QPlainTextEdit::NoWrap);
    QStringList lines;
    lines.reserve(qsizetype(items.size()));
    for (const std::string& item : items) lines << detail::qs(item);
    list->setPlainText(lines.join(QLatin1Char('\n')));
    const QFontMetrics metrics(list->font());
    int longest = 0;
    for (const QString& line : lines) longest = std::max(longest, metrics.horizontalAdvance(line));
    const QScreen* screen = QGuiApplication::primaryScreen();
    // 768 stands in for the height when there is no primary screen, which then limits the list to
    // 256 pixels.
    const int screenHeight = screen != nullptr ? screen->availableGeometry().height() : 768;
    const int frame = 2 * list->frameWidth() + 2 * int(list->document()->documentMargin()) + 4;
    // An estimate from the font height. It is added to the width for the vertical scroll bar and
    // to the height for the horizontal one, so that neither covers text when it appears.
    const int scrollBar = metrics.height() + 4;
    // With a frame of 14 and a scroll bar of 20, a longest line of 200 makes 234 and is raised to
    // 320, while one of 1000 makes 1034 and is cut to 880.
    const int width = std::clamp(longest + frame + scrollBar, 320, 880);
    const int height =
        std::min(int(lines.size()) * metrics.lineSpacing() + frame + scrollBar, screenHeight / 3);
    // Minimum and maximum height are equal, so the list's height is fixed. The width is only a
    // minimum, and the list may grow with the box.
    list->setMinimumSize(width, height);
    list->setMaximumHeight(height);
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) return;
    auto* buttons = box.findChild<QDialogButtonBox*>();
    // The buttons are taken out and put back below the list, since new rows can only be appended
    // at the end of the grid. Rows count from 0: with a row count of 3 the list goes into row 3
    // and the buttons into row 4, both across all columns.
    if (buttons != nullptr) grid->removeWidget(buttons);
    const int row = grid->rowCount();
    grid->addWidget(list, row, 0, 1, grid->columnCount());
    if (buttons != nullptr) grid->addWidget(buttons, row + 1, 0, 1, grid->columnCount());
}

// The desktop's driver: the real dialogs.
class DesktopModalDriver : public ModalDriver {
public:
    BoxAnswer messageBox(Window* owner, const MessageBoxRequest& request) override {
        // Remembered before the box opens and takes the activation. The QPointer turns null if
        // that window is destroyed while the box is up.
        const QPointer<QWidget> active = QApplication::activeWindow();
        std::unique_ptr<QMessageBox> box = detail::makeMessageBox(parentOf(owner), request);
        box->exec();
        // The answer is read before the reset below, because the clicked button belongs to the box
        // and is destroyed with it.
        const BoxAnswer answer = detail::answerOfButton(*box);
        box.reset();
        // Without a window manager to hand it back, the activation would stay with the closed
        // box, and what the clerk types next would reach no window at all.
        if (QApplication::activeWindow() == nullptr && active != nullptr && active->isVisible())
            active->activateWindow();
        return answer;
    }

    std::optional<std::string> openFile(Window* owner, const FileRequest& r) override {
        return runFileDialog(owner, r, false);
    }

    std::optional<std::string> saveFile(Window* owner, const FileRequest& r) override {
        return runFileDialog(owner, r, true);
    }

    std::optional<std::string> chooseFolder(Window* owner, const os::FolderRequest& r) override {
        std::unique_ptr<QDialog> dialog = detail::makeFolderDialog(parentOf(owner), r);
        if (dialog->exec() != QDialog::Accepted) return std::nullopt;
        const std::string folder = detail::chosenFolder(*dialog);
        if (folder.empty()) return std::nullopt;
        return folder;
    }

    using ModalDriver::printerSetup;
    // The dialog works on the caller's printer, so the accepted settings end up there and only the
    // acceptance is returned. The using declaration above keeps this override from hiding other
    // overloads of the same name in the base class.
    bool printerSetup(Window* owner, QPrinter& printer, const std::string& pdfFile) override {
        std::unique_ptr<QPrintDialog> dialog =
            detail::makePrintDialog(parentOf(owner), printer, pdfFile);
        return dialog->exec() == QDialog::Accepted;
    }

    std::optional<Color> chooseColor(Window* owner, Color initial) override {
        // Qt returns an invalid colour on cancel. That keeps a cancelled choice (nullopt) apart
        // from one that confirms the initial colour.
        const QColor c = QColorDialog::getColor(detail::toQColor(initial), parentOf(owner));
        if (!c.isValid()) return std::nullopt;
        return detail::fromQColor(c);
    }

    int runDialog(DialogWindow& dialog) override { return dialog.execModal(); }
};

// The driver in force, not owned; null means the desktop's own. ScopedModalDriver sets and
// restores it.
ModalDriver* installed = nullptr;

// Looks up the driver at each call, so the chooser registered once with the os layer follows later
// switches of the driver. There is no owner to pass on, so the desktop's dialog opens without a
// parent.
std::optional<std::string> chooseFolderThroughDriver(const os::FolderRequest& request) {
    return modalDriver().chooseFolder(nullptr, request);
}

}  // namespace

ModalDriver::~ModalDriver() = default;

void ModalDriver::programFault(const std::string& what) {
    // Nothing the clerk could do about it: kept for whoever looks into the program's faults.
    os::logNote("Programmfehler: " + what);
}

// Made at the first call and kept until the program ends, so the reference stays valid.
ModalDriver& desktopModalDriver() {
    static DesktopModalDriver driver;
    return driver;
}

// Every call releases the read gates, even when no box follows, as with programFault. Ask for the
// driver at the moment of use: a kept reference would skip that release and miss a switch of the
// driver.
ModalDriver& modalDriver() {
    // No gate of a batch of reads is held across a box or dialog the clerk answers.
    dbf::releaseReadGates();
    return installed != nullptr ? *installed : desktopModalDriver();
}

// previous_ takes the old pointer before the body overwrites it, which lets scopes nest: with A
// and then B installed, the end of B brings A back. Scopes must therefore end in reverse order,
// and the driver must outlive its scope.
ScopedModalDriver::ScopedModalDriver(ModalDriver& driver) : previous_(installed) {
    installed = &driver;
    connectDesktop();
}

ScopedModalDriver::~ScopedModalDriver() {
    // Only the pointer goes back. The hooks set by connectDesktop stay and from now on reach the
    // previous driver.
    installed = previous_;
}

// Both hooks ask for the driver when they are called and hold none themselves, so calling this
// again merely sets the same hooks once more.
void connectDesktop() {
    os::setFolderChooser(&chooseFolderThroughDriver);
    dbf::dbSettings().programFault = [](const std::string& what) {
        modalDriver().programFault(what);
    };
}

BoxAnswer messageBox(Window* owner, BoxKind kind, std::string_view title, std::string_view text,
                     BoxButtons buttons) {
    // defaultButton stays unset, so makeMessageBox makes the first answer of the set the default.
    MessageBoxRequest r;
    r.kind = kind;
    r.title = std::string(title);
    r.text = std::string(text);
    r.buttons = buttons;
    return modalDriver().messageBox(owner, r);
}

void infoBox(Window* owner, std::string_view title, std::string_view text) {
    messageBox(owner, BoxKind::Information, title, text);
}

void warningBox(Window* owner, std::string_view title, std::string_view text) {
    messageBox(owner, BoxKind::Warning, title, text);
}

void errorBox(Window* owner, std::string_view title, std::string_view text) {
    messageBox(owner, BoxKind::Error, title, text);
}

BoxAnswer questionBox(Window* owner, std::string_view title, std::string_view text,
                      BoxButtons buttons) {
    return messageBox(owner, BoxKind::Question, title, text, buttons);
}

// Fills the request itself because messageBox takes no default button. Enter answers No here, and
// so does Escape, since escapeAnswer picks No for YesNo.
BoxAnswer questionBoxNo(Window* owner, std::string_view title, std::string_view text) {
    MessageBoxRequest r;
    r.kind = BoxKind::Question;
    r.title = std::string(title);
    r.text = std::string(text);
    r.buttons = BoxButtons::YesNo;
    r.defaultButton = BoxAnswer::No;
    return modalDriver().messageBox(owner, r);
}

// The order matters: the first answer is the default button when the request names none, and
// escapeAnswer falls back on it. The list must therefore never be empty.
std::vector<BoxAnswer> answersOf(BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            return {BoxAnswer::Ok};
        case BoxButtons::OkCancel:
            return {BoxAnswer::Ok, BoxAnswer::Cancel};
        case BoxButtons::YesNo:
            return {BoxAnswer::Yes, BoxAnswer::No};
        case BoxButtons::YesNoCancel:
            return {BoxAnswer::Yes, BoxAnswer::No, BoxAnswer::Cancel};
        case BoxButtons::RetryCancel:
            return {BoxAnswer::Retry, BoxAnswer::Cancel};
        case BoxButtons::AbortRetryIgnore:
            return {BoxAnswer::Abort, BoxAnswer::Retry, BoxAnswer::Ignore};
    }
    // Reached only by a value outside the cases above; it keeps the list non-empty for the calls
    // of front().
    return {BoxAnswer::Ok};
}

// Cancel and Abort share one label, so a button's text cannot tell the answer; the property set in
// makeMessageBox does.
std::string buttonText(BoxAnswer answer) {
    switch (answer) {
        case BoxAnswer::Ok:
            return "OK";
        case BoxAnswer::Cancel:
        case BoxAnswer::Abort:
            return "Abbrechen";
        case BoxAnswer::Yes:
            return "Ja";
        case BoxAnswer::No:
            return "Nein";
        case BoxAnswer::Retry:
            return "Wiederholen";
        case BoxAnswer::Ignore:
            return "Ignorieren";
    }
    return "OK";
}

BoxAnswer escapeAnswer(BoxButtons buttons) {
    const std::vector<BoxAnswer> answers = answersOf(buttons);
    // The preference is the outer loop, so it outranks the order of the buttons: YesNoCancel lists
    // No before Cancel but gives Cancel. AbortRetryIgnore gives Ignore, and Ok alone matches
    // nothing and falls through to the first answer.
    for (BoxAnswer preferred : {BoxAnswer::Cancel, BoxAnswer::No, BoxAnswer::Ignore})
        for (BoxAnswer a : answers)
            if (a == preferred) return a;
    return answers.front();
}

namespace detail {

std::unique_ptr<QMessageBox> makeMessageBox(QWidget* parent, const MessageBoxRequest& request) {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (request.kind) {
        case BoxKind::Warning:
            icon = QMessageBox::Warning;
            break;
        case BoxKind::Error:
            icon = QMessageBox::Critical;
            break;
        case BoxKind::Question:
            icon = QMessageBox::Question;
            break;
        case BoxKind::Information:
            break;
    }
    auto box = std::make_unique<QMessageBox>(icon, qs(request.title), qs(request.text),
                                             QMessageBox::NoButton, parent);
    const std::vector<BoxAnswer> answers = answersOf(request.buttons);
    const BoxAnswer escape = escapeAnswer(request.buttons);
    for (BoxAnswer a : answers) {
        // Later tests override earlier ones: No is first given RejectRole and ends with NoRole.
        // Ok, Retry and Ignore keep AcceptRole. The roles guide how Qt arranges the buttons, while
        // the answer comes from the property.
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        if (a == BoxAnswer::No || a == BoxAnswer::Cancel || a == BoxAnswer::Abort)
            role = QMessageBox::RejectRole;
        if (a == BoxAnswer::Yes) role = QMessageBox::YesRole;
        if (a == BoxAnswer::No) role = QMessageBox::NoRole;
        QPushButton* b = box->addButton(qs(buttonText(a)), role);
        b->setProperty(kAnswerProperty, int(a));
        if (request.defaultButton ? *request.defaultButton == a : a == answers.front())
            box->setDefaultButton(b);
        // Set explicitly because Qt, left to itself, would take the only button with RejectRole,
        // which for AbortRetryIgnore is Abort and not Ignore.
        if (a == escape) box->setEscapeButton(b);
    }
    if (!request.items.empty()) addItemList(*box, request.items);
    return box;
}

std::unique_ptr<QDialog> makeFolderDialog(QWidget* parent, const os::FolderRequest& request) {
    auto dialog = std::make_unique<QDialog>(parent);
    dialog->setWindowTitle(request.caption.empty() ? QStringLiteral("Ordner suchen")
                                                   : qs(request.caption));
    auto* layout = new QVBoxLayout(dialog.get());

    auto* instruction = new QLabel(qs(request.instruction));
    instruction->setObjectName(QStringLiteral("instruction"));
    instruction->setWordWrap(true);
    instruction->setVisible(!request.instruction.empty());
    layout->addWidget(instruction);

    // The file dialog's own widgets as part of this dialog: its accept and cancel end it.
    auto* folders = new QFileDialog(nullptr, QString(), qs(request.startFolder));
    // chosenFolder finds the embedded dialog by this name, so the two must change together.
    folders->setObjectName(QStringLiteral("folders"));
    // As a plain widget the file dialog sits inside the layout and opens no window of its own.
    // This needs Qt's own dialog, since a native one cannot be embedded.
    folders->setWindowFlags(Qt::Widget);
    folders->setOption(QFileDialog::DontUseNativeDialog, true);
    folders->setFileMode(QFileDialog::Directory);
    folders->setOption(QFileDialog::ShowDirsOnly, true);
    showGermanFileColumns(*folders);
    layout->addWidget(folders, 1);
    QObject::connect(folders, &QDialog::accepted, dialog.get(), &QDialog::accept);
    QObject::connect(folders, &QDialog::rejected, dialog.get(), &QDialog::reject);

    if ((request.options & os::folderoption::StatusText) != 0) {
        // Shows the start folder until the first signal, then follows both the highlighted entry
        // and the folder entered.
        auto* status = new QLabel(qs(request.startFolder));
        status->setObjectName(QStringLiteral("status"));
        layout->addWidget(status);
        QObject::connect(folders, &QFileDialog::currentChanged, status, &QLabel::setText);
        QObject::connect(folders, &QFileDialog::directoryEntered, status, &QLabel::setText);
    }
    return dialog;
}

// Works on a dialog from makeFolderDialog while it still exists; without the embedded file dialog
// or a selection the result is empty, which chooseFolder turns into nullopt.
std::string chosenFolder(const QDialog& dialog) {
    const auto* folders = dialog.findChild<QFileDialog*>(QStringLiteral("folders"));
    if (folders == nullptr) return {};
    const QStringList files = folders->selectedFiles();
    return files.isEmpty() ? std::string() : str(files.front());
}

// Qt's print dialog names the edit of its output file "filename"; that name is the only hold
// on it. Should a Qt release rename it, the dialog keeps its own proposal.
QLineEdit* printFileEdit(const QPrintDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("filename"));
}

// The dialog keeps a pointer to the printer, so the printer must outlive it.
std::unique_ptr<QPrintDialog> makePrintDialog(QWidget* parent, QPrinter& printer,
                                              const std::string& pdfFile) {
    auto dialog = std::make_unique<QPrintDialog>(&printer, parent);
    // The proposal goes into the dialog, not onto the printer: a file name on the printer would
    // make it a PDF printer and turn the user's own printer out of the dialog's first place.
    if (!pdfFile.empty())
        if (QLineEdit* edit = printFileEdit(*dialog)) edit->setText(qs(pdfFile));
    return dialog;
}

// Returns what the edit holds at that moment, be it the proposal, the user's change or Qt's own
// text, and an empty string if the edit is not found.
std::string offeredPdfFile(const QPrintDialog& dialog) {
    const QLineEdit* edit = printFileEdit(dialog);
    return edit != nullptr ? str(edit->text()) : std::string();
}

BoxAnswer answerOfButton(const QMessageBox& box) {
    const QAbstractButton* b = box.clickedButton();
    // Without a clicked button the escape button answers, and Cancel is the last resort, even for
    // a set of buttons that has no Cancel.
    if (b == nullptr) b = box.escapeButton();
    if (b == nullptr) return BoxAnswer::Cancel;
    return BoxAnswer(b->property(kAnswerProperty).toInt());
}

}  // namespace detail

}  // namespace gui
