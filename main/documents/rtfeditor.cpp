// The word processor window: one RTF document with its format bar, file and format commands.
#include "main/documents/rtfeditor.h"

#include <QAbstractTextDocumentLayout>
#include <QFontDatabase>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>
#include <QTextLayout>
#include <QTextList>
#include <QToolBar>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "framework/officefolder.h"
#include "framework/rtf.h"
#include "framework/shellhooks.h"
#include "main/documents/childmenu.h"
#include "main/documents/dlgdateiinfo.h"
#include "main/documents/dlgmargins.h"
#include "main/documents/documentnumber.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/rtfreport.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/combobox.h"
#include "platform/gui/menu.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/statusbar.h"
#include "platform/gui/toolbar.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

// RTFDOC, the editor window's icon: a white page with a folded corner and lines of text.
const QPixmap& documentIcon() {
    // The lambda runs on the first call and the static keeps its result, so the drawing and the
    // registration under "RTFDOC" happen once. A QPixmap needs a running GUI application, so this
    // must not be called before one exists.
    static const QPixmap picture = [] {
        QImage image(32, 32, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        const QPoint page[] = {{6, 2}, {20, 2}, {26, 8}, {26, 29}, {6, 29}};
        p.drawPolygon(page, 5);
        p.drawLine(20, 2, 20, 8);
        p.drawLine(20, 8, 26, 8);
        p.setPen(QPen(QColor(0, 0, 128), 1));
        for (int y = 12; y <= 26; y += 3) p.drawLine(9, y, y == 26 ? 17 : 23, y);
        // The painter has to let go of the image before the image is converted.
        p.end();
        QPixmap pixmap = QPixmap::fromImage(image);
        gui::registerBitmap("RTFDOC", pixmap);
        return pixmap;
    }();
    return picture;
}

// Lengths in the editor's document are pixels at 96 per inch: 15 twips each.
constexpr double kTwipsPerPixel = 15.0;
// At 15 twips per pixel one step is 360 / 15 = 24 pixels of left margin.
constexpr int kIndentStep = 360;  // twips, a quarter inch
// An inch has 1440 twips and 2.54 cm, which gives 566.9, rounded to 567.
constexpr double kRtfeditorTwipsPerCm = 567.0;
// faceOf, BUILDFONTLIST and CHANGEFONTFACENAME cut names to the same length, so a face read from
// the text still matches its entry in the font box.
constexpr int kFaceLength = 31;
constexpr const char* kPositionArea = "POSITIONAREA";
// The blank before the one-digit sizes makes them sort as text ahead of "10". sizeText must build
// the same form, or findItem would miss the entry.
constexpr const char* kSizes[] = {" 8", " 9", "10", "12", "14", "16", "18", "20",
                                  "22", "24", "26", "28", "36", "48", "72"};

// The layout of the format bar, pixels.
constexpr int kBarHeight = 28;
// The boxes and the buttons share one row: font box from 2 to 182, size box from 190 to 260,
// buttons from 266 to the right edge. Widening one means moving those after it.
constexpr int kFontBoxLeft = 2;
constexpr int kFontBoxWidth = 180;
constexpr int kSizeBoxLeft = 190;
constexpr int kSizeBoxWidth = 70;
constexpr int kButtonsLeft = 266;
constexpr int kEditorWidth = 640;

// The TrueType families of the system, in the order the font system lists them, each name cut
// to what a face name holds.
std::vector<std::string> BUILDFONTLIST() {
    std::vector<std::string> names;
    for (const QString& family : QFontDatabase::families()) {
        if (!QFontDatabase::isSmoothlyScalable(family)) continue;
        names.push_back(family.left(kFaceLength).toStdString());
    }
    return names;
}

// A size as the size box lists it: digits, one leading blank below 10.
std::string sizeText(double points) {
    // Fractions are cut off, not rounded: 8.0 gives " 8" and 10.5 gives "10".
    const int whole = int(points);
    return (whole < 10 ? " " : "") + std::to_string(whole);
}

// The first family set on the format wins. A format without one falls back to the family of its
// resolved font.
std::string faceOf(const QTextCharFormat& f) {
    const QStringList families = f.fontFamilies().toStringList();
    const QString face = !families.isEmpty() ? families.first() : f.font().family();
    return face.left(kFaceLength).toStdString();
}

// The codes are 1 left, 2 right and 3 centred, and anything that is neither centred nor right
// counts as left. setAlignment, setParagraphValues and TOGGLEBUTTONS use the same numbers, so a
// change here has to be made there too.
int alignmentCode(Qt::Alignment a) {
    if (a & Qt::AlignHCenter) return 3;
    if (a & Qt::AlignRight) return 2;
    return 1;
}

}  // namespace

// --- EditorControl -----------------------------------------------------------------------------

EditorControl::EditorControl(gui::Window& owner, int id, std::string_view name)
    : gui::RichEdit(owner, id, name) {
    QTextEdit& e = edit();
    // A scroll bar that is there from the start keeps the text width constant. Otherwise lines
    // would wrap anew when the text outgrows the window.
    e.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    e.setLineWrapMode(QTextEdit::WidgetWidth);
    // This replaces the standard popup of QTextEdit with a signal, which the RTFEDITOR constructor
    // connects to the window's own menu.
    e.setContextMenuPolicy(Qt::CustomContextMenu);
}

// The cast is unchecked and relies on the base class having created a QTextEdit as its widget.
QTextEdit& EditorControl::edit() const {
    return *static_cast<QTextEdit*>(widget());
}

int EditorControl::lineOfSelectionEnd() const {
    const QTextCursor c = edit().textCursor();
    const QTextBlock block = c.document()->findBlock(c.selectionEnd());
    const QTextLayout* layout = block.layout();
    int line = block.firstLineNumber();
    if (layout != nullptr && layout->lineCount() > 0) {
        // The layout counts characters from the start of its paragraph, so the document position
        // has to be made relative first.
        const QTextLine l = layout->lineForTextPosition(c.selectionEnd() - block.position());
        if (l.isValid()) line += l.lineNumber();
    }
    return line;
}

// Gives the document position of the first character of a line counted from 0. A negative line
// stands for the one in which the selection ends, and a line the document does not have gives -1.
int EditorControl::LINEINDEX(int line) const {
    QTextDocument* doc = edit().document();
    if (line < 0) line = lineOfSelectionEnd();
    const QTextBlock block = doc->findBlockByLineNumber(line);
    if (!block.isValid()) return -1;
    const QTextLayout* layout = block.layout();
    const int inBlock = line - block.firstLineNumber();
    // Without a layout line to ask, the start of the paragraph is the nearest answer.
    if (layout == nullptr || inBlock >= layout->lineCount()) return block.position();
    return block.position() + layout->lineAt(inBlock).textStart();
}

// --- RTFEDITOR ---------------------------------------------------------------------------------

const gui::CommandTable& RTFEDITOR::classCommands() {
    using W = RTFEDITOR;
    // Wraps a void method as a table entry. The static_cast is valid because the table belongs to
    // this class. SAVE and SAVEAS return bool and so don't fit the pointer type, which is why they
    // have lambdas of their own that drop the result.
    auto call = [](void (W::*m)()) { return [m](gui::Window& w) { (static_cast<W&>(w).*m)(); }; };
    static const gui::CommandTable table(
        "RTFEDITOR", &gui::ChildAppWindow::classCommands(),
        {
            {"SAVE", [](gui::Window& w) { static_cast<W&>(w).SAVE(); }},
            {"SAVEAS", [](gui::Window& w) { static_cast<W&>(w).SAVEAS(); }},
            {"FILECLOSE", call(&W::FILECLOSE)},
            {"DATEIOEFFNEN", call(&W::DATEIOEFFNEN)},
            {"DATEIDRUCKEN", call(&W::DATEIDRUCKEN)},
            {"DATEIVORSCHAU", call(&W::DATEIVORSCHAU)},
            {"CUT", call(&W::CUT)},
            {"COPY", call(&W::COPY)},
            {"PASTE", call(&W::PASTE)},
            {"CHECKCOPYCUTPASTE", call(&W::CHECKCOPYCUTPASTE)},
            {"FIND", call(&W::FIND)},
            {"OPTIONS", call(&W::OPTIONS)},
            {"SHOWSETTINGS", call(&W::SHOWSETTINGS)},
            {"INDENTTEXT", call(&W::INDENTTEXT)},
            {"OUTDENTTEXT", call(&W::OUTDENTTEXT)},
            {"PARAGRAPH", call(&W::PARAGRAPH)},
            {"RTFNOTIFY", call(&W::RTFNOTIFY)},
        });
    return table;
}

// The order matters here: the menu, the format bar and both boxes must exist before the closing
// calls that set their states, and the document is loaded before the signals are connected, so
// that loading does not run the slots.
RTFEDITOR::RTFEDITOR(gui::Window* owner, const std::string& file, bool readOnly,
                     const std::string& title)
    : gui::ChildAppWindow(owner), signals_(std::make_unique<QObject>()), title_(title) {
    QuietEvents quiet(*this);
    path_ = GETSETGLOBAL("PATH").asString();
    // The folder and name drawn here are kept for later: SAVEAS proposes them, and pdfFolder falls
    // back on the folder.
    const DocumentNumber number = drawDocumentNumber(path_, GETSETGLOBAL("DOKNAMENEU").asString());
    docFolder_ = number.folder;
    docName_ = number.name;

    if (gui::ShellWindow* main = shell()) {
        // This adds the status bar field that setPositionText fills later under the same name.
        if (main->statusBar() != nullptr) main->statusBar()->addItem(kPositionArea, 120);
        const gui::Size area = main->clientSize();
        setOrigin({0, 0});
        setSize({kEditorWidth, std::max(200, area.height - 60)});
    } else {
        setClientSize({kEditorWidth, 480});
    }

    // The window takes over the control, and editor_ merely points to it. The same holds for
    // fontBox_ and sizeBox_.
    editor_ = static_cast<EditorControl*>(
        &addControl(std::make_unique<EditorControl>(*this, 1001, "ORICHEDIT")));

    auto childMenu = std::make_unique<CHILDMENU>();
    childMenu->setToolBar(BUILDTOOLBAR("MENSHELL_VO"));
    childMenu->setHelpHandler([this](int, const std::string& context) { HELPREQUEST(context); });
    setMenu(std::move(childMenu));
    formatBar_ = BUILDTOOLBAR("CHILDMENU");
    formatBar_->setWindow(this);
    formatBar_->widget()->setParent(surface());
    // Giving a Qt widget a new parent hides it, so it has to be shown again. ADJUSTFORMATBAR gives
    // a hidden bar no height.
    formatBar_->widget()->show();

    fonts_ = BUILDFONTLIST();
    fontBox_ = static_cast<gui::ComboBox*>(
        &addControl(std::make_unique<gui::ComboBox>(*this, 5000, "FONTCB", true)));
    fontBox_->setSorted(true);
    // Sorting changes the order of the entries, so every entry carries its index in fonts_ as its
    // value.
    for (std::size_t i = 0; i < fonts_.size(); ++i)
        fontBox_->addItem(fonts_[i], rt::Value(double(i)));
    sizeBox_ = static_cast<gui::ComboBox*>(
        &addControl(std::make_unique<gui::ComboBox>(*this, 5001, "POINTSIZECB", true)));
    sizeBox_->setSorted(true);
    for (const char* s : kSizes) sizeBox_->addItem(s);

    if (QWidget* frame = frameWidget()) frame->setWindowIcon(QIcon(documentIcon()));

    readOnly_ = readOnly;
    const std::string caption = file.empty() ? std::string("Unbenannt") : file;
    setCaption(caption);
    QTextDocument& doc = *editor_->document();
    bool loaded = false;
    // The first nine letters decide: a name such as "Unbenannt2" also stands for a new text and is
    // not looked for on the disk. SAVE and pdfFolder make the same test on fileName_.
    if (rt::left(caption, 9) != "Unbenannt") {
        // A path as the register stores it (backslashes, any letter case) names the file on
        // the disk.
        const std::string path = os::resolvePath(os::nativePath(file));
        std::string error;
        loaded = fw::readRtfDocument(path, doc, &error);
        if (loaded) {
            // The name must be set before the caption, because documentTitle derives the title
            // from it.
            fileName_ = path;
            setCaption(documentTitle());
        } else {
            // The window opens empty as a new text, so that saving it can never overwrite the
            // file that could not be read.
            gui::errorBox(this, "Datei öffnen",
                          "Die Datei " + file + " kann nicht geöffnet werden.\r\n" + error);
            fileName_ = "Unbenannt";
            title_.clear();
            setCaption(fileName_);
            readOnly_ = false;
        }
    } else {
        fileName_ = caption;
    }
    // This also covers a file that could not be read, which goes on as a new text.
    if (!loaded) {
        QTextCharFormat f;
        f.setFontFamilies({QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")});
        f.setFontPointSize(12);
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        // The current format governs what is typed next, while the default font below serves text
        // that carries no font of its own. Both are set so that they agree.
        editor_->edit().setCurrentCharFormat(f);
        doc.setDefaultFont(QFont(QStringLiteral("Courier New"), 12));
        // A new text starts with half a centimetre on either side.
        ParagraphValues p;
        // Half a centimetre is 283.5 twips, which setParagraphValues turns into 18.9 pixels.
        p.leftIndent = p.rightIndent = 0.5 * kRtfeditorTwipsPerCm;
        setParagraphValues(p);
    }
    editor_->setReadOnly(readOnly_);
    // Loading and the starting format count as changes to the document. Without this reset,
    // closing an untouched window would ask about saving, and without clearing the stacks, undo
    // could take the starting format away.
    doc.setModified(false);
    doc.clearUndoRedoStacks();

    QTextEdit& e = editor_->edit();
    // signals_ is the context object of these connections, so deleting it cuts them all at once.
    QObject::connect(&e, &QTextEdit::selectionChanged, signals_.get(), [this] {
        if (!closing_) CHECKCOPYCUTPASTE();
    });
    QObject::connect(&e, &QTextEdit::cursorPositionChanged, signals_.get(), [this] {
        if (closing_) return;
        showPosition();
        RTFNOTIFY();
    });
    QObject::connect(&e, &QWidget::customContextMenuRequested, signals_.get(),
                     [this](const QPoint& at) {
                         if (menu() == nullptr) return;
                         // The point arrives in viewport coordinates, while the popup is placed on
                         // the screen.
                         const QPoint global = editor_->edit().viewport()->mapToGlobal(at);
                         menu()->showPopup(*this, {global.x(), global.y()}, 2, false);
                     });

    // The slots react to later changes, so the first state of the menu, the layout and the format
    // bar is set by hand.
    commandStates();
    ADJUSTFORMATBAR();
    RTFNOTIFY();
}

RTFEDITOR::~RTFEDITOR() {
    // The flag and the cut connections come before the base class takes down the controls, so that
    // no slot runs on a window that is half gone.
    closing_ = true;
    signals_.reset();
}

// Counts the open editors among the child windows of the shell. A window without a shell uses the
// main window instead, and if there is none either, the count is 0.
int RTFEDITOR::NRTFEDITORCOUNT(const gui::Window& anyWindow) {
    const gui::ShellWindow* main = anyWindow.shell();
    if (main == nullptr) main = gui::mainWindow();
    if (main == nullptr) return 0;
    int n = 0;
    for (gui::Window* w : main->mdiChildren())
        if (w->isA("RTFEDITOR")) ++n;
    return n;
}

void RTFEDITOR::show(gui::ShowState state) {
    gui::ChildAppWindow::show(state);
    // The focus goes to the text, so that the user can type without clicking first.
    editor_->setFocus();
}

// --- layout -------------------------------------------------------------------------------------

void RTFEDITOR::RESIZE(const gui::ResizeEvent& event) {
    gui::ChildAppWindow::RESIZE(event);
    // A resize that arrives before the constructor has made the editor has nothing to arrange.
    if (editor_ != nullptr) ADJUSTFORMATBAR();
}

// The format bar takes 28 pixels at the top, the boxes in it are 24 high with 2 above and below,
// and the text gets the rest. A client area of 640 by 480 leaves 374 pixels of width for the
// buttons and 452 of height for the text.
void RTFEDITOR::ADJUSTFORMATBAR() {
    const gui::Size client = clientSize();
    const int h = formatBar_ && !formatBar_->widget()->isHidden() ? kBarHeight : 0;
    fontBox_->setGeometry({kFontBoxLeft, 2, kFontBoxWidth, h - 4});
    sizeBox_->setGeometry({kSizeBoxLeft, 2, kSizeBoxWidth, h - 4});
    formatBar_->widget()->setGeometry(kButtonsLeft, 0, std::max(0, client.width - kButtonsLeft), h);
    editor_->setGeometry({0, h, client.width, std::max(0, client.height - h)});
}

// --- command states
// -------------------------------------------------------------------------------

void RTFEDITOR::commandStates() {
    gui::Menu* m = menu();
    const bool content = !editor_->document()->isEmpty();
    m->setItemEnabled(cmd::Suchen, content);
    // unfiled_ keeps the entry available for a document that is written but whose filing was
    // cancelled, so that SAVE can offer the filing again.
    m->setItemEnabled(cmd::Speichern, changed_ || unfiled_);
    // "Speichern als..." waits for a change, except for a read-only document: it cannot be
    // changed, and a copy under another name is the one way to keep it.
    m->setItemEnabled(cmd::SpeichernAls, changed_ || readOnly_);
    CHECKCOPYCUTPASTE();
}

// Copying needs no more than a selection and stays possible in a read-only document. Cutting and
// pasting change the text and are shut off there.
void RTFEDITOR::CHECKCOPYCUTPASTE() {
    gui::Menu* m = menu();
    if (m == nullptr) return;
    const bool selection = editor_->edit().textCursor().hasSelection();
    m->setItemEnabled(cmd::Ausschneiden, selection && !readOnly_);
    m->setItemEnabled(cmd::Kopieren, selection);
    m->setItemEnabled(cmd::Einfuegen, editor_->edit().canPaste() && !readOnly_);
}

void RTFEDITOR::EDITCHANGE(const gui::ControlEvent& event) {
    gui::ChildAppWindow::EDITCHANGE(event);
    if (event.control == editor_) {
        // The test keeps out notifications that come while the document counts as unmodified, for
        // example after markSaved has reset the flag.
        if (editor_->document()->isModified()) {
            changed_ = true;
            menu()->enableItem(cmd::Speichern);
            menu()->enableItem(cmd::SpeichernAls);
            menu()->enableItem(cmd::Suchen);
        }
        return;
    }
    // RTFNOTIFY and TOGGLEBUTTONS write into the boxes to show the format at the cursor. Without
    // this guard that display would be applied to the selection as if the user had chosen it.
    if (updatingBar_ > 0) return;
    // Typing into the boxes applies the text at once.
    if (event.control == fontBox_)
        CHANGEFONTFACENAME(fontBox_->text());
    else if (event.control == sizeBox_)
        CHANGEFONTSIZE(sizeBox_->text());
}

void RTFEDITOR::LISTBOXSELECT(const gui::ControlEvent& event) {
    gui::ChildAppWindow::LISTBOXSELECT(event);
    if (updatingBar_ > 0) return;
    if (event.control == fontBox_)
        CHANGEFONTFACENAME(fontBox_->text());
    else if (event.control == sizeBox_)
        CHANGEFONTSIZE(sizeBox_->text());
}

// --- menu commands
// ----------------------------------------------------------------------------------

void RTFEDITOR::MENUCOMMAND(const gui::MenuCommandEvent& event) {
    // The base class handles the event first, and the switch then adds what this window does
    // itself. File commands return at once, while format commands go on to refresh the bar and
    // hand the focus back to the text.
    gui::ChildAppWindow::MENUCOMMAND(event);
    switch (event.itemId) {
        case cmd::Neu:
        case cmd::DateiNeu:
            if (gui::Window* main = shell()) main->runCommand("DATEINEU");
            return;
        case cmd::DateiOeffnen:
            if (gui::Window* main = shell()) main->runCommand("DATEIRTFOEFFNEN");
            return;
        case cmd::Oeffnen:
            DATEIOEFFNEN();
            return;
        case cmd::Fett:
            // The mask and the effect carry the same bit, which makes CHANGECHARATTRIBUTE flip
            // that attribute.
            CHANGECHARATTRIBUTE(1, 1);
            break;
        case cmd::Kursiv:
            CHANGECHARATTRIBUTE(2, 2);
            break;
        case cmd::Unterstrichen:
            CHANGECHARATTRIBUTE(4, 4);
            break;
        case cmd::Linksbuendig:
            setAlignment(1);
            break;
        case cmd::Zentriert:
            setAlignment(3);
            break;
        case cmd::Rechtsbuendig:
            setAlignment(2);
            break;
        case cmd::Aufzaehlung:
            // The button works as a switch: bullets go on if the paragraph at the cursor has none,
            // and off otherwise.
            NUMBERING(NUMBERING() == 0 ? 1 : 0);
            break;
        case cmd::Ausruecken:
            OUTDENTTEXT();
            break;
        case cmd::Einruecken:
            INDENTTEXT();
            break;
        default:
            break;
    }
    // The command may have closed the window, and then neither the bar nor the text may be
    // touched.
    if (isDestroyed()) return;
    RTFNOTIFY();
    editor_->setFocus();
}

// --- file
// -----------------------------------------------------------------------------------------

bool RTFEDITOR::writeTo(const std::string& path) {
    std::string error;
    if (fw::writeRtfDocument(*editor_->document(), path, &error)) return true;
    gui::errorBox(this, "Speichern",
                  "Das Dokument kann nicht in " + path + " gespeichert werden.\r\n" + error +
                      "\r\nDer Text bleibt im Fenster erhalten.");
    return false;
}

// QUERYCLOSE looks at changed_ and at the document's own flag, so both have to be reset together.
void RTFEDITOR::markSaved() {
    changed_ = false;
    editor_->document()->setModified(false);
    menu()->disableItem(cmd::Speichern);
}

// Looks for this file in the two register tables and stamps today's date on its row. The result
// tells SAVE whether the file is filed at all, so it is true even when the row could not be locked
// and kept its old date.
bool RTFEDITOR::touchRegisterRow() const {
    const std::string name = rt::trim(fileName_);
    if (name.empty()) return false;
    // The register keeps paths inside the texts folder relative to it; others in full.
    std::vector<std::string> keys{name};
    const std::string texts = GETSETGLOBAL("PATHTEXTE").asString();
    // With a texts folder of "/data/texte/", the file "/data/texte/brief/a.rtf" is also looked up
    // as "brief/a.rtf".
    if (!texts.empty() && name.size() > texts.size() &&
        os::sameNameIgnoringCase(name.substr(0, texts.size()), texts))
        keys.push_back(name.substr(texts.size()));
    struct Register {
        const char* table;
        const char* index;
    };
    for (const Register r :
         {Register{"DokVW.dbf", "DokVW5.ntx"}, Register{"TextVor.dbf", "TextVor3.ntx"}}) {
        const std::string table = os::joinPath(path_, r.table);
        // A table that is missing or cannot be opened counts as having no row, and the next one is
        // tried.
        if (!os::fileExists(table)) continue;
        dbf::DbServer db;
        if (!db.open(table)) continue;
        bool found = false;
        if (db.setIndex(os::joinPath(path_, r.index))) {
            for (const std::string& key : keys) {
                // A seek finds keys that begin with the value: the stored path must be the
                // whole name.
                if (db.seek(rt::Value(key)) &&
                    os::sameNameIgnoringCase(rt::trim(db.fieldGet("ABLAGE").asString()), key)) {
                    found = true;
                    break;
                }
            }
        }
        if (found && db.rlock()) {
            db.fieldPut("DATUM", rt::Value(rt::today()));
            db.commit();
            db.unlock();
        }
        db.close();
        // The first table with a matching row ends the search, so DokVW.dbf goes before
        // TextVor.dbf.
        if (found) return true;
    }
    return false;
}

// There are three ways to save: a registered file is overwritten, a file whose filing was
// cancelled is overwritten and offered for filing again, and everything else goes through SAVEAS.
// False tells QUERYCLOSE to keep the window open.
bool RTFEDITOR::SAVE() {
    const bool bound = rt::left(fileName_, 9) != "Unbenannt" && !readOnly_;
    if (bound && touchRegisterRow()) {
        if (!writeTo(fileName_)) return false;
        markSaved();
    } else if (bound && unfiled_) {
        // Its filing was cancelled: saved where the clerk put it, and offered for filing again,
        // without the save dialog and its question about the file it wrote itself.
        if (!writeTo(fileName_)) return false;
        // This has to come before fileWritten. markSaved disables the save entry and fileWritten
        // enables it again if the filing is cancelled, so the other order would lose that. SAVEAS
        // keeps the same order.
        markSaved();
        fileWritten(fileName_);
    } else if (!SAVEAS()) {
        // Not filed yet (or not to be overwritten): under a name of the user's choice.
        return false;
    }
    // Saved: nothing is left to save, under this name or another, until the next change.
    menu()->disableItem(cmd::SpeichernAls);
    return true;
}

bool RTFEDITOR::SAVEAS() {
    gui::FileRequest request;
    request.caption = "Speichern als...";
    request.folder = os::joinPath(path_, docFolder_);
    // The owner kind's folder may not be there yet in a new installation.
    if (!docFolder_.empty()) fw::officeFolderMade(request.folder);
    if (!docName_.empty()) request.fileName = docName_ + ".RTF";
    request.filters = {{"Dokumente *.RTF", "*.RTF"}};
    const std::optional<std::string> chosen = gui::modalDriver().saveFile(this, request);
    // A cancelled dialog leaves the document, its name and its state untouched.
    if (!chosen || chosen->empty()) return false;
    const std::string& path = *chosen;
    if (os::fileExists(path)) {
        gui::MessageBoxRequest box;
        box.kind = gui::BoxKind::Error;
        box.title = "Datei bereits vorhanden!";
        box.text = "Wollen Sie die bestehende Datei überschreiben ?";
        box.buttons = gui::BoxButtons::YesNo;
        // With No as the default, a hasty Enter does not overwrite the file.
        box.defaultButton = gui::BoxAnswer::No;
        if (gui::modalDriver().messageBox(this, box) != gui::BoxAnswer::Yes) return false;
    }
    // The new name is taken over after the write has succeeded. A failed one leaves the window
    // bound to its former file, with its read-only state.
    if (!writeTo(path)) return false;
    fileName_ = path;
    // The copy belongs to the user, so it can be edited even if the document was opened read-only.
    readOnly_ = false;
    editor_->setReadOnly(false);
    setCaption(documentTitle());
    markSaved();
    fileWritten(path);
    return true;
}

void RTFEDITOR::fileWritten(const std::string& path) {
    DLGDATEIINFO filing(this, path);
    filing.show();
    // The result is read right after show, which therefore has to return after the dialog has
    // closed. Any result but 1 leaves the document unfiled.
    unfiled_ = filing.result() != 1;
    if (unfiled_) menu()->enableItem(cmd::Speichern);
}

bool RTFEDITOR::QUERYCLOSE(const gui::Event& event) {
    // If the base class objects, the user is not asked about saving.
    if (!gui::ChildAppWindow::QUERYCLOSE(event)) return false;
    // Either sign of a change is enough. A document that is merely unfiled closes without a
    // question, because its text is already on the disk.
    if (changed_ || editor_->document()->isModified()) {
        const gui::BoxAnswer answer = gui::questionBox(
            this, "Schließen",
            "Sie haben das Dokument verändert!\r\nMöchten Sie die Änderungen jetzt sichern?",
            gui::BoxButtons::YesNoCancel);
        if (answer == gui::BoxAnswer::Cancel) return false;
        // A save that wrote nothing keeps the window, so that nothing is lost.
        if (answer == gui::BoxAnswer::Yes && !SAVE()) return false;
    }
    // From here on the slots do nothing while the window is taken down. The position text is
    // cleared because the status bar belongs to the shell and outlives this window.
    closing_ = true;
    setPositionText("");
    return true;
}

void RTFEDITOR::FILECLOSE() {
    close();
}

void RTFEDITOR::HELPREQUEST(std::string_view helpContext) {
    if (fw::ShellHooks* hooks = fw::shellHooks(shell()))
        hooks->showHelp(helpContext.empty() ? std::string_view(kChildMenuHelp) : helpContext);
}

void RTFEDITOR::DATEIOEFFNEN() {
    if (gui::Window* main = shell()) main->runCommand("DATEIRTFOEFFNEN");
}

std::string RTFEDITOR::documentTitle() const {
    // A title given by the caller goes before the file name, also after a save under another name.
    if (!title_.empty()) return title_;
    // A filled letter waits in the letters folder under a name of the program's own.
    std::error_code ec;
    // With the error code, a folder that does not exist makes the comparison false instead of
    // throwing. "Unbenannt" has no parent folder and so ends up as its own title.
    if (std::filesystem::equivalent(std::filesystem::path(fileName_).parent_path(), lettersFolder(),
                                    ec))
        return "Brief";
    return std::filesystem::path(fileName_).filename().string();
}

void RTFEDITOR::DATEIDRUCKEN() {
    // The report gets the text as it stands in the window, unsaved changes included.
    RTFREPORT print(this, rtf::writeRtf(*editor_->document()), false, printName(), pdfFolder());
}

void RTFEDITOR::DATEIVORSCHAU() {
    RTFREPORT preview(this, rtf::writeRtf(*editor_->document()), true, printName(), pdfFolder());
}

std::string RTFEDITOR::pdfFolder() const {
    namespace fs = std::filesystem;
    const fs::path file(fileName_);
    std::error_code ec;
    const bool filed = rt::left(fileName_, 9) != "Unbenannt" && file.has_parent_path() &&
                       !fs::equivalent(file.parent_path(), lettersFolder(), ec);
    // A filed document such as "/data/texte/a.rtf" gives "/data/texte". If there is no folder to
    // fall back on either, the result is empty.
    if (filed) return file.parent_path().string();
    // A letter not filed yet: where it would be filed, the texts folder of its owner's kind.
    if (!docFolder_.empty()) return os::joinPath(path_, docFolder_);
    return {};
}

std::string RTFEDITOR::printName() const {
    const std::string title = documentTitle();
    // A title that is just the file name loses its extension, so "Vertrag.RTF" becomes "Vertrag".
    // Other titles, such as "Brief", are used as they are.
    return title == std::filesystem::path(fileName_).filename().string()
               ? std::filesystem::path(fileName_).stem().string()
               : title;
}

// --- edit
// -------------------------------------------------------------------------------------------

void RTFEDITOR::CUT() {
    if (!readOnly_) editor_->edit().cut();
    CHECKCOPYCUTPASTE();
}

void RTFEDITOR::COPY() {
    editor_->edit().copy();
    // Copying does not change the selection, so no signal would refresh the paste entry although
    // the clipboard now holds something.
    CHECKCOPYCUTPASTE();
}

void RTFEDITOR::PASTE() {
    if (!readOnly_) editor_->edit().paste();
    CHECKCOPYCUTPASTE();
}

// --- format
// -----------------------------------------------------------------------------------------

void RTFEDITOR::CHANGECHARATTRIBUTE(int mask, int effect) {
    if (readOnly_) return;
    QTextEdit& e = editor_->edit();
    const QTextCharFormat current = e.currentCharFormat();
    QTextCharFormat f;
    if ((mask & effect & 1) != 0)
        f.setFontWeight(current.fontWeight() > QFont::Normal ? QFont::Normal : QFont::Bold);
    if ((mask & effect & 2) != 0) f.setFontItalic(!current.fontItalic());
    if ((mask & effect & 4) != 0) f.setFontUnderline(!current.fontUnderline());
    // f holds just the properties set above, so merging leaves the face, the size and the other
    // attributes of the text alone.
    e.mergeCurrentCharFormat(f);
}

void RTFEDITOR::CHANGEFONTFACENAME(std::string_view face) {
    // An empty box, as it occurs while the user retypes a name, changes nothing.
    const std::string name = rt::alltrim(face);
    if (readOnly_ || name.empty()) return;
    QTextCharFormat f;
    f.setFontFamilies({QString::fromStdString(rt::left(name, kFaceLength))});
    editor_->edit().mergeCurrentCharFormat(f);
    editor_->setFocus();
}

void RTFEDITOR::CHANGEFONTSIZE(std::string_view size) {
    // The box delivers text: " 8" becomes 8, fractions are dropped, and a value below 1 is
    // ignored.
    const int points = int(rt::val(size));
    if (readOnly_ || points < 1) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    editor_->edit().mergeCurrentCharFormat(f);
    editor_->setFocus();
}

namespace {

// Calls f with the block format of every paragraph the selection touches and writes it back.
template <class F>
void forEachBlock(QTextEdit& e, F&& f) {
    // Without a selection, start and end both lie at the cursor, so its paragraph is the one
    // handled. If a selection ends at the very start of a paragraph, that paragraph is included.
    QTextCursor c = e.textCursor();
    QTextDocument* doc = e.document();
    QTextBlock block = doc->findBlock(c.selectionStart());
    const QTextBlock last = doc->findBlock(c.selectionEnd());
    // The edit block joins the changes to all paragraphs into a single undo step.
    c.beginEditBlock();
    for (;;) {
        QTextCursor at(block);
        QTextBlockFormat bf = block.blockFormat();
        f(bf);
        // setBlockFormat replaces the whole format. f must therefore start from the paragraph's
        // present format and alter just what it means to change.
        at.setBlockFormat(bf);
        if (block == last || !block.next().isValid()) break;
        block = block.next();
    }
    c.endEditBlock();
}

}  // namespace

void RTFEDITOR::INDENTTEXT() {
    if (readOnly_) return;
    forEachBlock(editor_->edit(), [](QTextBlockFormat& bf) {
        bf.setLeftMargin(bf.leftMargin() + kIndentStep / kTwipsPerPixel);
    });
}

void RTFEDITOR::OUTDENTTEXT() {
    if (readOnly_) return;
    forEachBlock(editor_->edit(), [](QTextBlockFormat& bf) {
        // The margin stops at 0: from 30 pixels one step leads to 6, and the next to 0 rather than
        // -18.
        bf.setLeftMargin(std::max(0.0, bf.leftMargin() - kIndentStep / kTwipsPerPixel));
    });
}

int RTFEDITOR::NUMBERING() const {
    return editor_->edit().textCursor().currentList() != nullptr ? 1 : 0;
}

// 1 turns the paragraphs into a bulleted list unless the one at the cursor is already in a list,
// and 0 takes every selected paragraph out of its list. The result is the requested value, or the
// present state if the document is read-only.
int RTFEDITOR::NUMBERING(int numbering) {
    if (readOnly_) return NUMBERING();
    QTextCursor c = editor_->edit().textCursor();
    if (numbering == 1 && c.currentList() == nullptr) {
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        lf.setIndent(1);
        c.createList(lf);
    } else if (numbering == 0) {
        QTextDocument* doc = editor_->document();
        QTextBlock block = doc->findBlock(c.selectionStart());
        const QTextBlock last = doc->findBlock(c.selectionEnd());
        for (;;) {
            if (QTextList* list = block.textList()) {
                list->remove(block);
                QTextCursor at(block);
                // The format is read again after the removal, because the earlier one would still
                // tie the paragraph to its list. Qt hands the list's indent to the removed
                // paragraph, so without setting it to 0 the text would stay indented.
                QTextBlockFormat bf = block.blockFormat();
                bf.setIndent(0);
                at.setBlockFormat(bf);
            }
            if (block == last || !block.next().isValid()) break;
            block = block.next();
        }
    }
    return numbering;
}

void RTFEDITOR::setAlignment(int alignment) {
    if (readOnly_) return;
    const Qt::Alignment a = alignment == 2   ? Qt::AlignRight
                            : alignment == 3 ? Qt::AlignHCenter
                                             : Qt::AlignLeft;
    forEachBlock(editor_->edit(), [a](QTextBlockFormat& bf) { bf.setAlignment(a); });
}

// Reads the paragraph at the cursor, even if the selection spans several. Margins go from pixels
// to twips, so 24 pixels become 360.
ParagraphValues RTFEDITOR::paragraphValues() const {
    const QTextBlockFormat bf = editor_->edit().textCursor().blockFormat();
    ParagraphValues p;
    p.leftIndent = bf.leftMargin() * kTwipsPerPixel;
    p.rightIndent = bf.rightMargin() * kTwipsPerPixel;
    p.firstLine = bf.textIndent() * kTwipsPerPixel;
    p.alignment = alignmentCode(bf.alignment());
    return p;
}

// The reverse of paragraphValues, applied to every selected paragraph. It does not test readOnly_
// itself: the constructor uses it to set up a new text, and PARAGRAPH tests before calling.
void RTFEDITOR::setParagraphValues(const ParagraphValues& p) {
    const Qt::Alignment a = p.alignment == 2   ? Qt::AlignRight
                            : p.alignment == 3 ? Qt::AlignHCenter
                                               : Qt::AlignLeft;
    forEachBlock(editor_->edit(), [&](QTextBlockFormat& bf) {
        bf.setLeftMargin(p.leftIndent / kTwipsPerPixel);
        bf.setRightMargin(p.rightIndent / kTwipsPerPixel);
        bf.setTextIndent(p.firstLine / kTwipsPerPixel);
        bf.setAlignment(a);
    });
}

void RTFEDITOR::PARAGRAPH() {
    DLGMARGINS dialog(*this);
    dialog.show();
    // A result of 0 or less means the dialog was not confirmed. Its fields are read after it has
    // closed, so the object has to live until then.
    if (dialog.result() <= 0 || readOnly_) return;
    ParagraphValues p;
    p.leftIndent = DLGMARGINS::readLength(dialog.LEFTMARGINSLE()->text());
    p.rightIndent = DLGMARGINS::readLength(dialog.RIGHTMARGINSLE()->text());
    p.firstLine = DLGMARGINS::readLength(dialog.FIRSTLINESLE()->text());
    const std::string align = rt::upperLatin1(rt::alltrim(dialog.ALIGNMENTCB()->text()));
    // Any text other than LEFT or RIGHT counts as centred.
    p.alignment = align == "LEFT" ? 1 : align == "RIGHT" ? 2 : 3;
    setParagraphValues(p);
}

// --- the format bar follows the selection
// -------------------------------------------------------------

void RTFEDITOR::RTFNOTIFY() {
    if (editor_ == nullptr || closing_) return;
    const QTextCursor c = editor_->edit().textCursor();
    // This is the format the next typed character would get, so the bar also follows a button
    // pressed without a selection.
    const QTextCharFormat f = editor_->edit().currentCharFormat();
    const std::string face = faceOf(f);
    // A format without a size of its own reports 0, and the document's default font then supplies
    // it.
    const double points =
        f.fontPointSize() > 0 ? f.fontPointSize() : editor_->document()->defaultFont().pointSizeF();
    const std::string size = sizeText(points);
    {
        ++updatingBar_;
        fontBox_->setText(face);
        // A document may use sizes that kSizes lacks, such as 11. They are added to the list when
        // the cursor first meets them.
        if (sizeBox_->findItem(size) < 0) sizeBox_->addItem(size);
        --updatingBar_;
    }
    // Bold is anything heavier than normal, the same limit CHANGECHARATTRIBUTE uses, so a pressed
    // button means the next click turns it off.
    TOGGLEBUTTONS(face, size, f.fontWeight() > QFont::Normal, f.fontItalic(), f.fontUnderline(),
                  alignmentCode(c.blockFormat().alignment()), c.currentList() != nullptr ? 1 : 0);
}

void RTFEDITOR::TOGGLEBUTTONS(std::string_view face, std::string_view size, bool bold, bool italic,
                              bool underline, int alignment, int numbering) {
    // A counter rather than a flag lets such sections nest without the inner one lifting the guard
    // too early.
    ++updatingBar_;
    fontBox_->setText(face);
    sizeBox_->setText(size);
    --updatingBar_;
    gui::ToolBar& bar = *formatBar_;
    bar.setItemPressed(cmd::Fett, bold);
    bar.setItemPressed(cmd::Kursiv, italic);
    bar.setItemPressed(cmd::Unterstrichen, underline);
    // alignmentCode yields 1, 2 or 3, so exactly one of the three alignment buttons is down after
    // a call from RTFNOTIFY.
    bar.setItemPressed(cmd::Zentriert, alignment == 3);
    bar.setItemPressed(cmd::Linksbuendig, alignment == 1);
    bar.setItemPressed(cmd::Rechtsbuendig, alignment == 2);
    bar.setItemPressed(cmd::Aufzaehlung, numbering == 1);
}

void RTFEDITOR::setPositionText(const std::string& text) {
    gui::ShellWindow* main = shell();
    // Without a shell or a status bar the text is dropped silently.
    if (main != nullptr && main->statusBar() != nullptr)
        main->statusBar()->setItemText(kPositionArea, text);
}

void RTFEDITOR::showPosition() {
    // Lines and columns as the clerk counts them: the first line is line 1.
    const int line = editor_->lineOfSelectionEnd() + 1;
    // LINEINDEX(-1) finds the start of the same line that was counted above. If that line starts
    // at position 120 and the selection ends at 125, the column is 6; at the start of a line it is
    // 1.
    const int column = editor_->edit().textCursor().selectionEnd() - editor_->LINEINDEX(-1) + 1;
    setPositionText("Ln " + std::to_string(line) + " Col " + std::to_string(column));
}

}  // namespace documents
