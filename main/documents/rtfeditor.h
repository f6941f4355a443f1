#pragma once
// RTFEDITOR: the program's word processor, a document window of the main window that edits one
// RTF document: a letter filled from a template, a document of the register, a template, or a
// new text ("Unbenannt n").
//
// Layout: the format bar along the top of the window (font box FONTCB, size box POINTSIZECB,
// then the buttons for bold, italic, underline, the three alignments, bullets and indents);
// below it the editor ORICHEDIT (control 1001). The menu CHILDMENU carries the editor bar as
// its toolbar, so the main window shows that bar while an editor window is in front.
//
// "Speichern als..." waits for the first change (a read-only document, which cannot change,
// has it from the start); saving puts both save commands out until the next change.
//
// States of the document:
//   new ("Unbenannt ...") --save as--> bound to a file --save--> bound to the file
//   read from a file ------------------------------------^
// LCHANGED follows the editor's modified flag; saving clears it, a cancelled save keeps it.
// A read-only document is never written over: saving it asks for a new name.
//
// Numbering: every editor window draws the next document number of the record in front
// (value-store key DOKNAMENEU, documentnumber.h) when it opens; "Speichern als..." proposes it.
//
// Files that cannot be read or written give a German message; the window keeps the text, so
// nothing the user typed is lost.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gui/childappwindow.h"
#include "platform/gui/richedit.h"

class QObject;
class QTextEdit;

namespace gui {
class ComboBox;
class ToolBar;
}  // namespace gui

namespace documents {

// Paragraph values of the selection, lengths in twips; alignment 1 left, 2 right, 3 centred.
struct ParagraphValues {
    double leftIndent = 0;
    double rightIndent = 0;
    double firstLine = 0;
    int alignment = 1;
};

// The editor control with what the word processor asks of a rich edit beyond the platform's.
class EditorControl : public gui::RichEdit {
public:
    EditorControl(gui::Window& owner, int id, std::string_view name);
    QTextEdit& edit() const;
    // The character index of the first character of line n of the text as laid out; -1: the
    // line that holds the caret.
    int LINEINDEX(int line) const;
    // The laid-out line (from 0) of the selection's end.
    int lineOfSelectionEnd() const;
};

class RTFEDITOR : public gui::ChildAppWindow {
public:
    static const gui::CommandTable& classCommands();
    const gui::CommandTable& commands() const override { return classCommands(); }

    // file: the full path of an RTF file, or a caption beginning with "Unbenannt" for a new
    // text (empty: "Unbenannt"). title: what the document is ("Brief an Erika Mustermann -
    // Terminbestätigung"), shown as the window's title and given to its printouts and PDF
    // files; without one the file's name (never its folder) stands for it.
    RTFEDITOR(gui::Window* owner, const std::string& file = {}, bool readOnly = false,
              const std::string& title = {});
    ~RTFEDITOR() override;

    void show(gui::ShowState state = gui::ShowState::Normal) override;

    // --- file ---------------------------------------------------------------------------------
    // Writes the document: a registered document or template to its file (its register date
    // becomes today); any other through the save dialog. False when nothing was written.
    bool SAVE();
    // Writes under a name chosen in the save dialog and opens the filing dialog. False when
    // nothing was written (cancelled, not to be overwritten, or the write failed).
    bool SAVEAS();
    // Asks about unsaved changes and closes.
    void FILECLOSE();
    // F1 on an item of the menu: the main window shows the help of the item's help context,
    // or of the menu as a whole (kChildMenuHelp) for an item without one.
    void HELPREQUEST(std::string_view helpContext);
    void DATEIOEFFNEN();
    void DATEIDRUCKEN();
    void DATEIVORSCHAU();

    // --- edit ---------------------------------------------------------------------------------
    void CUT();
    void COPY();
    void PASTE();
    void CHECKCOPYCUTPASTE();
    void FIND() {}
    void OPTIONS() {}
    void SHOWSETTINGS() {}

    // --- format -------------------------------------------------------------------------------
    // Flips the effects (1 bold, 2 italic, 4 underline) of the selection.
    void CHANGECHARATTRIBUTE(int mask, int effect);
    void CHANGEFONTFACENAME(std::string_view face);
    void CHANGEFONTSIZE(std::string_view size);
    void INDENTTEXT();
    void OUTDENTTEXT();
    // 1 bullets, 0 none.
    int NUMBERING(int numbering);
    int NUMBERING() const;
    // 1 left, 2 right, 3 centred.
    void setAlignment(int alignment);
    void PARAGRAPH();
    ParagraphValues paragraphValues() const;
    void setParagraphValues(const ParagraphValues& values);

    // The format bar follows the selection.
    void RTFNOTIFY();
    void TOGGLEBUTTONS(std::string_view face, std::string_view size, bool bold, bool italic,
                       bool underline, int alignment, int numbering);

    // --- events -------------------------------------------------------------------------------
    bool QUERYCLOSE(const gui::Event& event) override;
    void MENUCOMMAND(const gui::MenuCommandEvent& event) override;
    void EDITCHANGE(const gui::ControlEvent& event) override;
    void LISTBOXSELECT(const gui::ControlEvent& event) override;
    void RESIZE(const gui::ResizeEvent& event) override;

    // --- accesses -----------------------------------------------------------------------------
    EditorControl* ORICHEDIT() const { return editor_; }
    gui::ComboBox* OFONTCB() const { return fontBox_; }
    gui::ComboBox* OPOINTSIZECB() const { return sizeBox_; }
    gui::ToolBar* formatBar() const { return formatBar_.get(); }
    std::string UNITS() const { return "CMS"; }
    const std::string& CFILENAME() const { return fileName_; }
    const std::string& CDOKNAME() const { return docName_; }
    const std::string& CDOKFOLDER() const { return docFolder_; }
    // The document's name as the window's title and its printouts show it.
    std::string documentTitle() const;
    bool LCHANGED() const { return changed_; }
    bool LREADONLY() const { return readOnly_; }
    const std::vector<std::string>& AFONTLIST() const { return fonts_; }

    // The open editor windows of the main window the owner chain leads to.
    static int NRTFEDITORCOUNT(const gui::Window& anyWindow);

private:
    void ADJUSTFORMATBAR();
    // What the printouts and their PDF files are named after: the title, else the file's name
    // without its extension.
    std::string printName() const;
    // The folder the print dialog offers the PDF file in: beside the filed document, else the
    // owner kind's texts folder; empty: the user's documents folder.
    std::string pdfFolder() const;
    void commandStates();
    void markSaved();
    bool writeTo(const std::string& path);
    // The register row of the file, if any: its DATUM becomes today. True when found.
    bool touchRegisterRow() const;
    // The filing dialog for the file just written. Cancelled, the document stays to be filed:
    // "Speichern" writes it there again and offers the filing once more.
    void fileWritten(const std::string& path);
    void showPosition();
    void setPositionText(const std::string& text);

    EditorControl* editor_ = nullptr;
    gui::ComboBox* fontBox_ = nullptr;
    gui::ComboBox* sizeBox_ = nullptr;
    std::unique_ptr<gui::ToolBar> formatBar_;
    std::unique_ptr<QObject> signals_;
    std::vector<std::string> fonts_;
    std::string path_;  // CPATH
    std::string fileName_;
    std::string docName_;
    std::string docFolder_;
    std::string title_;
    bool readOnly_ = false;
    bool changed_ = false;
    bool closing_ = false;
    // Written under the name the clerk chose (fileName_), its filing cancelled.
    bool unfiled_ = false;
    int updatingBar_ = 0;  // while > 0 the boxes' changes are the program's own
};

}  // namespace documents
