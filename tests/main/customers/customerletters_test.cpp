// The customer window's letter command through the real letter choice DLGDRUCKAUSWAHL1MAIL:
// the letter to the customer in front (with or without a text template, a firm's letter to its
// managing director) filled, read back through the word processor's RTF reader; a missing
// template told and no older letter opened; cancel and the close box write nothing; the serial
// letter writes the data files of the shown addresses (another folder when the program folder
// takes none); the serial e-mail button in developer mode; and the template maintenance:
// delete (refused while another station holds the row), edit, retitle, sort.

#include <QApplication>
#include <QHeaderView>
#include <QTextDocument>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/documents/register.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/shippedtemplates.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/listview.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/filerights.h"
#include "tests/support/formcheck.h"
#include "tests/support/scratchfolder.h"

namespace {

// Runs the customer window's letter command with scripted answers to its modal dialogs, then
// checks the word processor's text, the files on disk and the template register. The fixture
// prepares six customers and a register with two templates of known date and order. A test opens
// the window on a private customer or a firm, queues the dialogs and message boxes it expects, and
// only then runs the command, because the dialogs come and go inside that call. What the command
// left behind is examined after it returns.
constexpr const char* kCaption = "Interessenten und Kunden";

class CustomerLetters : public custtest::CustomerTest {
protected:
    // The order matters: the register table has to exist before addTemplate can append to it.
    // Jubiläum is appended first and Beitragserhöhung second, so they get the numbers 1 and 2,
    // while their dates run the other way (2025 and 2024). The deletion test relies on the
    // numbers, the sorting test on the dates. SORT is reset so that the first click on a column
    // sorts in the same direction in each test.
    void SetUp() override {
        CustomerTest::SetUp();
        useTextsFolder();
        GETSETGLOBAL("DOKNAMENEU", "");
        GETSETGLOBAL("SORT", false);
        build(6);
        schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("TextVor.dbf"), "Voll"));
        addTemplate("20250310", "Jubiläum", "Jubilaeum.rtf", "Herzlichen Glückwunsch zum Jubiläum");
        addTemplate("20240115", "Beitragserhöhung", "Beitrag.rtf", "Ihr Beitrag steigt");
        markShippedTemplates(true);
    }

    // The program's own customer templates count as offered before while their files are in
    // the texts folder; a new installation has none of them.
    void markShippedTemplates(bool offered) const {
        // Only the presence of the file counts, so an empty one is enough to mark a template as
        // offered. Templates of types other than "K" are left alone. Removing a file that is not
        // there is no error.
        for (const documents::ShippedTemplate& shipped : documents::shippedTemplates()) {
            if (shipped.type != "K") continue;
            const std::string path = folder_ + "Texte/Kunden/" + std::string(shipped.fileName);
            if (offered)
                std::ofstream(path) << "";
            else
                std::filesystem::remove(path);
        }
    }

    // A customer template with its file in the texts folder.
    void addTemplate(const char* date, const std::string& title, const std::string& name,
                     const std::string& body, const char* type = "K") {
        // Writes the file first and then its register row, whose ABLAGE is derived from the same
        // path. The date is given as year, month and day without separators, e.g. "20250310".
        const std::string path = folder_ + "Texte/Kunden/" + name;
        // The body is converted to code page 1252 to match the \ansi header; UTF-8 bytes would
        // show umlauts as two wrong characters. The temporary stream closes at the end of the
        // statement, so the file is complete before anyone reads it.
        std::ofstream(path, std::ios::binary)
            << "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0 "
            << rt::fromUtf8(body, rt::CodePage::Ansi1252) << "\\par}";
        dbf::DbServer t;
        ASSERT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        // The number is assigned through the register's number order. The fields that follow go
        // into the record appended here and are written by the commit.
        ASSERT_TRUE(documents::appendNumbered(t, "VORNR", documents::kTemplateNumberOrder));
        t.fieldPut("VORTYP", rt::Value(type));
        t.fieldPut("DATUM", rt::Value(rt::stod(date)));
        t.fieldPut("TXTVLTITEL", rt::Value(title));
        t.fieldPut("TXTVLDATEI", rt::Value(name));
        t.fieldPut("ABLAGE",
                   rt::Value(*documents::storedDocumentPath(path, documents::programFolders())));
        ASSERT_TRUE(t.commit());
    }
    // Reads the table itself rather than the dialog's list, so it shows what was really stored.
    // EXPECT is used because a gtest ASSERT cannot stand in a function that returns a value.
    std::vector<std::string> templateTitles() const {
        std::vector<std::string> out;
        dbf::DbServer t;
        EXPECT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        for (t.goTop(); !t.eof(); t.skip())
            out.push_back(rt::trim(t.fieldGet("TXTVLTITEL").asString()));
        return out;
    }

    // Opens the window on the first customer that is a firm, or the first that is not, and keeps a
    // copy in customer_ for later comparisons. If the test data held no such customer, at() would
    // throw instead of reading past the end.
    DTAADRESS& openOn(bool firm) {
        std::size_t index = 0;
        while (index < customers_.size() && customers_[index].firm != firm) ++index;
        customer_ = customers_.at(index);
        // Set before the window opens; the check below confirms that the window came up on this
        // customer.
        GETSETGLOBAL("GESELLADRESSNR", customer_.number);
        DTAADRESS& w = openWindow();
        EXPECT_EQ(rt::trim(w.DB()->fieldGet("ADRESSNR").asString()), customer_.number);
        return w;
    }
    // Returns the first living editor among the window's children, or null when no letter was
    // opened. Destroyed editors are skipped because they can still be in the list, and tests open
    // several letters from one window.
    documents::RTFEDITOR* editorOf(DTAADRESS& w) {
        for (gui::Window* child : w.children())
            if (auto* e = dynamic_cast<documents::RTFEDITOR*>(child))
                if (!e->isDestroyed()) return e;
        return nullptr;
    }
    // Plain text without RTF markup, so a search cannot fail on formatting codes inside a phrase.
    static std::string textOf(documents::RTFEDITOR& editor) {
        return editor.ORICHEDIT()->document()->toPlainText().toStdString();
    }
    static gui::ListView& listOf(gui::DialogWindow& d) {
        return *d.control<gui::ListView>("LVTEXTVORLAGEN");
    }
    // Column 2 holds the title. Rows move when the list is sorted, retitled or shortened, so tests
    // look up the row again before each choice; -1 means the title is not listed.
    static int rowWithTitle(gui::DialogWindow& d, const std::string& title) {
        for (int r = 0; r < listOf(d).rowCount(); ++r)
            if (listOf(d).rowText(r, 2) == title) return r;
        return -1;
    }
    // Binary mode keeps the \r\n line ends that the data files are checked for. A file that is
    // missing gives an empty string, not an error.
    std::string bytes(const std::string& path) const {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Runs the letter command with the script for the letter choice.
    void letterCommand(DTAADRESS& w, gui::test::ModalScript& script,
                       gui::ScriptedModalDriver::DialogScript choice) {
        // The expectation must be queued before the command runs, since runCommand does not return
        // until the dialog has ended.
        script.expectDialog(kCaption, std::move(choice));
        w.runCommand("DATEITEXTVERARBEITUNG");
    }

    // The customer openOn chose, copied from customers_.
    testdata::Customer customer_;
};

TEST_F(CustomerLetters, TheLetterToTheCustomerInFrontOpensFilledInTheWordProcessor) {
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    letterCommand(w, script, [&](gui::DialogWindow& d) {
        // The filter text shows the number of addresses, here "( 6 )".
        EXPECT_EQ(d.control("TXTFILTERS")->text(), "( " + std::to_string(customers_.size()) + " )");
        // The button stays hidden without qjw.exe in the program folder; the developer mode test
        // creates that file and expects the opposite.
        EXPECT_FALSE(d.control("PSHSERIENEMAIL")->isVisible());
        EXPECT_EQ(listOf(d).rowCount(), 0) << "the list is empty until the box is ticked";
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    const std::string text = textOf(*editor);
    EXPECT_NE(text.find(customer_.nname), std::string::npos) << text;
    EXPECT_NE(text.find(customer_.ort), std::string::npos) << text;
    EXPECT_NE(text.find("17.03.2026"), std::string::npos) << text;
    EXPECT_NE(text.find(customer_.number), std::string::npos) << text;
    // The search includes the quotation marks, since that is how a placeholder is written in the
    // template.
    EXPECT_EQ(text.find("\"NAMEN\""), std::string::npos) << "every placeholder filled";
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber1.txt")) << "no serial letter";
    editor->destroy();
}

// "mit Textvorlage" used to list nothing on a new installation although the program ships
// templates: they are listed, written into the texts folder and registered on the first
// opening, make the body of the letter, and are offered once only (a deleted one stays gone).
TEST_F(CustomerLetters, TheProgramsOwnTemplatesAreListedOnceAndWriteTheLetter) {
    // Undoes what SetUp marked, and has to happen before the dialog opens, because the templates
    // are offered on that opening.
    markShippedTemplates(false);
    const char* shippedTitles[] = {"Terminbestätigung", "Bitte um Unterlagen",
                                   "Überprüfung Ihrer Verträge"};
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    letterCommand(w, script, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        // Two templates from SetUp plus the three shipped ones.
        EXPECT_EQ(listOf(d).rowCount(), 5);
        for (const char* title : shippedTitles) EXPECT_GE(rowWithTitle(d, title), 0) << title;
        listOf(d).chooseRow(rowWithTitle(d, "Terminbestätigung"));
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    // The files exist again although they were removed at the start, so the command wrote them.
    for (const char* name : {"Terminbestaetigung.rtf", "Unterlagen.rtf", "Vertragspruefung.rtf"})
        EXPECT_TRUE(std::filesystem::exists(folder_ + "Texte/Kunden/" + name)) << name;
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    const std::string text = textOf(*editor);
    EXPECT_NE(text.find("Gern bestätige ich Ihnen unseren Termin"), std::string::npos) << text;
    EXPECT_NE(text.find(customer_.nname), std::string::npos) << text;
    EXPECT_EQ(text.find("\"VORLAGE\""), std::string::npos);
    editor->destroy();

    // Offered once: the next opening lists each once; one deleted stays gone.
    script.expectDialog(kCaption, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        // Still five: a second opening registers nothing twice. One of them is then deleted and
        // the dialog cancelled, so no letter is written in this round.
        EXPECT_EQ(listOf(d).rowCount(), 5);
        listOf(d).chooseRow(rowWithTitle(d, "Bitte um Unterlagen"));
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    // Queued after the dialog although it appears while the dialog is open: the box is raised by
    // the click on PSHVORLOESCHEN inside the dialog's script.
    script.expectBox(gui::BoxAnswer::Yes, "wirklich löschen?");
    w.runCommand("DATEITEXTVERARBEITUNG");
    script.expectDialog(kCaption, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        // Five less the deleted one. Deleting removes the register row but leaves the file, and a
        // file in the texts folder counts as offered, so the template does not come back.
        EXPECT_EQ(listOf(d).rowCount(), 4);
        EXPECT_EQ(rowWithTitle(d, "Bitte um Unterlagen"), -1);
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    w.runCommand("DATEITEXTVERARBEITUNG");
}

TEST_F(CustomerLetters, AChosenTextTemplateBecomesTheBodyAndAFirmWritesToItsDirector) {
    DTAADRESS& w = openOn(true);
    // The director is set in the window's own control, from which the letter has to take the name;
    // the register and the customer data do not supply it here.
    page().control<gui::ComboBox>("CMBGF")->setText("Herr Max Leitner");
    gui::test::ModalScript script;
    letterCommand(w, script, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        // Only SetUp's two templates, because the shipped ones are marked as offered before.
        ASSERT_EQ(listOf(d).rowCount(), 2);
        const int row = rowWithTitle(d, "Jubiläum");
        ASSERT_GE(row, 0);
        listOf(d).chooseRow(row);
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    const std::string text = textOf(*editor);
    EXPECT_NE(text.find("Herzlichen Glückwunsch zum Jubiläum"), std::string::npos) << text;
    EXPECT_NE(text.find("Max Leitner"), std::string::npos) << "Brief1GF.rtf names the director";
    // The chosen template's text has taken the place of the "VORLAGE" placeholder.
    EXPECT_EQ(text.find("\"VORLAGE\""), std::string::npos);
    editor->destroy();
}

// The template register may come from a backup, another workstation or another program: a text
// block it files outside the office is read into a letter only once the clerk of this
// workstation confirmed its place, the question naming the full path; "Nein" writes no letter
// and says so, and nothing of the file reaches one. A name that climbs out of the texts folder is
// refused in the choice itself.
TEST_F(CustomerLetters, ATextTemplateOutsideTheOfficeIsReadOnlyAsTheClerkConfirmsIt) {
    const testsupport::ScratchFolder outside("aussen");
    const std::string secret = outside.file("geheim.rtf");
    std::ofstream(secret, std::ios::binary) << "{\\rtf1 Geheimer Text von draussen\\par}";
    // Unlike addTemplate, this stores the given path as it stands instead of passing it through
    // storedDocumentPath, so the register can hold places the program would not write itself.
    const auto addRow = [](const std::string& title, const std::string& ablage) {
        dbf::DbServer t;
        ASSERT_TRUE(documents::openTemplateRegister(t, documents::programFolders()));
        ASSERT_TRUE(documents::appendNumbered(t, "VORNR", documents::kTemplateNumberOrder));
        t.fieldPut("VORTYP", rt::Value("K"));
        t.fieldPut("TXTVLTITEL", rt::Value(title));
        t.fieldPut("TXTVLDATEI", rt::Value("geheim.rtf"));
        t.fieldPut("ABLAGE", rt::Value(ablage));
        ASSERT_TRUE(t.commit());
    };
    addRow("Von draussen", secret);
    // Counted from the Texte folder, "Kunden/.." is back at Texte, the second ".." reaches the
    // program folder and the third its parent, from where the path goes down into the outside
    // folder.
    addRow("Hinaufgeklettert",
           "Kunden/../../../" + outside.path().filename().string() + "/geheim.rtf");
    DTAADRESS& w = openOn(false);
    // Returns the dialog script for one title. The script runs after choose has returned, so it
    // captures the title by value; the list helpers are static and need no object.
    const auto choose = [&](const char* title) {
        return [title](gui::DialogWindow& d) {
            d.control<gui::CheckBox>("CHKVORLAGE")->click();
            listOf(d).chooseRow(rowWithTitle(d, title));
            d.control<gui::PushButton>("PSHPREVIEW")->click();
        };
    };
    gui::test::ModalScript script;
    script.expectDialog(kCaption, [&](gui::DialogWindow& d) {
        choose("Hinaufgeklettert")(d);
        // The refusal comes inside the dialog and does not end it, so the script has to cancel it;
        // otherwise the command would not return.
        EXPECT_FALSE(d.isEnded()) << "the choice stays open";
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    script.expectBox(gui::BoxAnswer::Ok, "führt mit „..“");
    w.runCommand("DATEITEXTVERARBEITUNG");
    EXPECT_EQ(editorOf(w), nullptr);

    // Here the dialog ends first and the question follows. The box is expected to contain the full
    // path, and "Nein" leads to a second box saying that nothing was read or written.
    script.expectDialog(kCaption, choose("Von draussen"))
        .expectBox(gui::BoxAnswer::No, secret)
        .expectBox(gui::BoxAnswer::Ok, "weder gelesen noch geschrieben");
    w.runCommand("DATEITEXTVERARBEITUNG");
    EXPECT_EQ(editorOf(w), nullptr) << "no letter";
    // Both boxes did appear; an expectation left over would mean that the question or the message
    // was skipped.
    EXPECT_EQ(script.pending(), 0u);

    // The same template is asked about again: the earlier "Nein" is not remembered, and this time
    // "Ja" lets the text into the letter.
    script.expectDialog(kCaption, choose("Von draussen")).expectBox(gui::BoxAnswer::Yes, secret);
    w.runCommand("DATEITEXTVERARBEITUNG");
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    EXPECT_NE(textOf(*editor).find("Geheimer Text von draussen"), std::string::npos);
    editor->destroy();
}

TEST_F(CustomerLetters, AMissingTemplateIsToldAndNoOlderLetterOpens) {
    // Stands for the letter of an earlier run. If the failing command opened the temporary file
    // regardless, this customer's window would show another customer's letter.
    std::ofstream(folder_ + "Texte/Temp.rtf") << "{\\rtf1 Brief an einen anderen Kunden}";
    // A template of the firm's that is no RTF text: it is neither read nor replaced.
    std::ofstream(folder_ + "Texte/Brief1.rtf") << "Kein RTF";
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    script.expectDialog(
        kCaption, [](gui::DialogWindow& d) { d.control<gui::PushButton>("PSHPREVIEW")->click(); });
    // The message has to name the file that could not be used. The customer is a private one, so
    // it is Brief1.rtf and not the firms' Brief1GF.rtf.
    script.expectBox(gui::BoxAnswer::Ok, "Brief1.rtf");
    w.runCommand("DATEITEXTVERARBEITUNG");
    EXPECT_EQ(editorOf(w), nullptr);
}

TEST_F(CustomerLetters, CancelAndTheCloseBoxWriteNothing) {
    DTAADRESS& w = openOn(false);
    // Both ways out are tried in the same window. All addresses are chosen first, so that there is
    // a choice which leaving the dialog must discard.
    for (const bool closeBox : {false, true}) {
        gui::test::ModalScript script;
        letterCommand(w, script, [closeBox](gui::DialogWindow& d) {
            d.control<gui::RadioButton>("RDBALLE")->click();
            if (closeBox)
                d.close();
            else
                d.control<gui::PushButton>("PSHABBRUCH")->click();
        });
        // After either way out the result is an array of three: two false flags and an empty
        // string.
        const rt::Value& choice = w.ADRUCKAUSWAHLMAIL();
        ASSERT_TRUE(choice.isArray());
        ASSERT_EQ(choice.asArray()->size(), 3u);
        EXPECT_FALSE(choice.asArray()->at(0).asLogic());
        EXPECT_FALSE(choice.asArray()->at(1).asLogic());
        EXPECT_EQ(choice.asArray()->at(2).asString(), "");
    }
    EXPECT_EQ(editorOf(w), nullptr);
    EXPECT_FALSE(std::filesystem::exists(folder_ + "Uber1.txt"));
}

TEST_F(CustomerLetters, TheSerialLetterWritesTheShownAddressesAndTheWindowStaysOnItsCustomer) {
    DTAADRESS& w = openOn(false);
    // Writing the addresses walks through the table, so the record number is kept to check that
    // the window returns to its customer.
    const std::uint32_t record = w.DB()->recNo();
    gui::test::ModalScript script;
    script.expectDialog(kCaption, [](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        d.control<gui::RadioButton>("RDBALLE")->click();
        // Choosing all addresses disables the template box, even though it was ticked just before.
        EXPECT_FALSE(d.control("CHKVORLAGE")->isEnabled());
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    script.expectBox(gui::BoxAnswer::Ok, "Es wurde 1 Datei  'Uber1.txt' im Verzeichnis " + folder_ +
                                             " erstellt - mit insgesamt " +
                                             std::to_string(customers_.size()) + " Datensätzen.");
    w.runCommand("DATEITEXTVERARBEITUNG");
    const std::string text = bytes(folder_ + "Uber1.txt");
    // rfind with position 0 matches only at the start, so the header must be the very first bytes
    // of the file.
    EXPECT_EQ(text.rfind("A,AdrNr,Anrede,Namen,Strasse,Ort,BAnrede,\r\n", 0), 0u);
    // The number is padded to six places and searched with its commas, so that it counts only as a
    // whole field. A number such as "200001" already has six places and stays unchanged.
    for (const testdata::Customer& c : customers_)
        EXPECT_NE(text.find("," + rt::padR(c.number, 6) + ","), std::string::npos) << c.number;
    EXPECT_EQ(w.DB()->recNo(), record);
    EXPECT_EQ(editorOf(w), nullptr);

    // A program folder that takes no file (read-only): the user chooses another, and the files
    // go there.
    std::filesystem::remove(folder_ + "Uber1.txt");
    // The trailing slash belongs to the path as the message prints it. The folder is created while
    // the program folder can still be written to.
    const std::string other = folder_ + "Serienbriefe/";
    std::filesystem::create_directories(other);
    namespace fs = std::filesystem;
    constexpr fs::perms kWrite =
        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write;
    // Taking away the write bits stops new files in the program folder itself; Serienbriefe keeps
    // its own permissions and can still take them.
    fs::permissions(folder_, kWrite, fs::perm_options::remove);
    {
        // Root may write to a read-only folder regardless of its permission bits, so the refusal
        // can be provoked only while this guard is effective. The enclosing block ends the guard
        // before the permissions are restored.
        const testsupport::WithoutRootFileRights asAClerk;
        if (asAClerk.effective()) {
            script.expectDialog(kCaption, [](gui::DialogWindow& d) {
                d.control<gui::RadioButton>("RDBALLE")->click();
                d.control<gui::PushButton>("PSHPREVIEW")->click();
            });
            // The folder question comes after the dialog has ended, and its answer must show up in
            // the closing message.
            script.expectFolder(other);
            script.expectBox(gui::BoxAnswer::Ok, "im Verzeichnis " + other + " erstellt");
            w.runCommand("DATEITEXTVERARBEITUNG");
        }
    }
    // Given back so that the scratch folder can be emptied; removing a file needs write permission
    // on its folder.
    fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
    // The same addresses give the same bytes wherever they are written.
    EXPECT_EQ(bytes(other + "Uber1.txt"), text);
    EXPECT_FALSE(fs::exists(folder_ + "Uber1.txt"));
}

TEST_F(CustomerLetters, TheSerialMailButtonIsThereInDeveloperModeAndWritesTheList) {
    // An empty file is enough: its presence in the program folder makes the button appear.
    std::ofstream(folder_ + "qjw.exe") << "";
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    script.expectDialog(kCaption, [](gui::DialogWindow& d) {
        ASSERT_TRUE(d.control("PSHSERIENEMAIL")->isVisible());
        d.control<gui::PushButton>("PSHSERIENEMAIL")->click();
        EXPECT_FALSE(d.isEnded()) << "the dialog stays open";
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    // Only the beginning of the message is given, up to the count, since the expected text need
    // only be contained in the box.
    script.expectBox(gui::BoxAnswer::Ok,
                     "Serien E-Mail Datei erfolgreich vorbereitet. \r\n"
                     "Es wurden insgesamt ");
    w.runCommand("DATEITEXTVERARBEITUNG");
    EXPECT_EQ(bytes(folder_ + "EMail1.txt").rfind("Adressnr;Anrede;EMailanrede;", 0), 0u);
    // The list of shown items includes the dialog itself: entry 0 is the letter choice and entry 1
    // the box. The size is asserted first because entry 1 is read next.
    ASSERT_EQ(script.shown().size(), 2u);
    EXPECT_EQ(script.shown()[1].title, "QUENDORs E-Mail Serienfunktion");
}

TEST_F(CustomerLetters, DeletingATemplateAsksRemovesOnlyItsRowAndIsRefusedWhileItIsHeld) {
    DTAADRESS& w = openOn(false);
    const std::string file = folder_ + "Texte/Kunden/Beitrag.rtf";
    // Held by another station (or window) while the user deletes it.
    dbf::DbServer other;
    // A second server on the same register plays the other station. Number 2 is Beitragserhöhung,
    // the second template SetUp appended, and its record stays locked until the script unlocks it.
    ASSERT_TRUE(documents::openTemplateRegister(other, documents::programFolders()));
    other.setOrder(documents::kTemplateNumberOrder);
    ASSERT_TRUE(other.seek(rt::Value(2)));
    ASSERT_TRUE(other.rlock());
    gui::test::ModalScript script;
    // The script makes four attempts in one opening: nothing marked, row locked, answered "Nein",
    // answered "Ja". The row is marked anew before each later attempt.
    script.expectDialog(kCaption, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();  // nothing marked
        listOf(d).chooseRow(rowWithTitle(d, "Beitragserhöhung"));
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();
        EXPECT_EQ(listOf(d).rowCount(), 2) << "refused: nothing half done";
        other.unlock();
        // No: nothing changes.
        listOf(d).chooseRow(rowWithTitle(d, "Beitragserhöhung"));
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();
        EXPECT_EQ(listOf(d).rowCount(), 2);
        // Yes: the row goes, the file stays.
        listOf(d).chooseRow(rowWithTitle(d, "Beitragserhöhung"));
        d.control<gui::PushButton>("PSHVORLOESCHEN")->click();
        EXPECT_EQ(listOf(d).rowCount(), 1);
        EXPECT_EQ(rowWithTitle(d, "Beitragserhöhung"), -1);
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
    // Five boxes for four attempts, because the locked one brings two: the question is answered
    // with "Ja" and only then does the lock refuse the deletion.
    script.expectBox(gui::BoxAnswer::Ok, "Bitte klicken Sie zuerst eine Textvorlage an!")
        .expectBox(gui::BoxAnswer::Yes, "'Beitragserhöhung'")
        .expectBox(gui::BoxAnswer::Ok, "anderen Arbeitsplatz")
        .expectBox(gui::BoxAnswer::No, "wirklich löschen?")
        .expectBox(gui::BoxAnswer::Yes, "wirklich löschen?");
    w.runCommand("DATEITEXTVERARBEITUNG");
    // Checks the table as well as the list: one row is left, and it is the other template.
    EXPECT_EQ(templateTitles(), std::vector<std::string>{"Jubiläum"});
    EXPECT_TRUE(std::filesystem::exists(file));
    EXPECT_EQ(editorOf(w), nullptr);
}

TEST_F(CustomerLetters, EditOpensTheTemplateWritesNoLetterAndRetitleAndSortWork) {
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    script.expectDialog(kCaption, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        // Sorted by date, ascending on the first click (SORT false), then descending.
        listOf(d).clickColumn(1);
        EXPECT_EQ(listOf(d).rowText(0, 2), "Beitragserhöhung");
        listOf(d).clickColumn(1);
        EXPECT_EQ(listOf(d).rowText(0, 2), "Jubiläum");
        // Retitled through the rename dialog.
        listOf(d).chooseRow(rowWithTitle(d, "Jubiläum"));
        // The rename dialog opens inside this click, so its script, queued below, has run by the
        // time the next line looks for the new title.
        d.control<gui::PushButton>("PSHUMBENENNEN")->click();
        ASSERT_GE(rowWithTitle(d, "Firmenjubiläum"), 0);
        listOf(d).chooseRow(rowWithTitle(d, "Firmenjubiläum"));
        // Ends the choice and opens the template's own file instead of a letter.
        d.control<gui::PushButton>("PSHVORBEARBEITEN")->click();
    });
    script.expectDialog("DLGVORLAGERENAME", [](gui::DialogWindow& r) {
        EXPECT_EQ(r.control("SLEVORLAGETITELALT")->text(), "Jubiläum");
        // The surrounding blanks must be dropped, since the list is searched for the exact title
        // "Firmenjubiläum".
        r.control("SLEVORLAGETITELNEU")->setText("  Firmenjubiläum ");
        r.control<gui::PushButton>("PSHOK")->click();
    });
    w.runCommand("DATEITEXTVERARBEITUNG");
    documents::RTFEDITOR* editor = editorOf(w);
    ASSERT_NE(editor, nullptr);
    // Retitling changes the register only; the file keeps its old name.
    EXPECT_EQ(editor->CFILENAME(), folder_ + "Texte/Kunden/Jubilaeum.rtf");
    EXPECT_NE(textOf(*editor).find("Herzlichen Glückwunsch zum Jubiläum"), std::string::npos);
    // The choice of an edit is no letter.
    EXPECT_FALSE(w.ADRUCKAUSWAHLMAIL().asArray()->at(0).asLogic());
    editor->destroy();
}

// The template list shows the file name beside the title: the title's column no longer takes
// sixty places, and a long title or file name shows whole.
TEST_F(CustomerLetters, TheTemplateListShowsTheFileNameBesideTheTitle) {
    // Both the title and the file name are long, so a column that is too narrow for either would
    // cut its text.
    addTemplate("20260101", "Kündigung der Hausratversicherung", "Kuendigung_Hausrat.rtf",
                "Hiermit kündigen wir");
    DTAADRESS& w = openOn(false);
    gui::test::ModalScript script;
    letterCommand(w, script, [&](gui::DialogWindow& d) {
        d.control<gui::CheckBox>("CHKVORLAGE")->click();
        ASSERT_EQ(listOf(d).columnCaption(3), "Dateiname");
        auto* tree = qobject_cast<QTreeWidget*>(listOf(d).widget());
        ASSERT_NE(tree, nullptr);
        // The width inside the frame, which takes its share on the left and on the right.
        const int across = tree->width() - 2 * tree->frameWidth();
        const QHeaderView* header = tree->header();
        // The position plus the size of column 3 gives its right edge, which must not lie beyond
        // the visible width.
        EXPECT_LE(header->sectionPosition(3) + header->sectionSize(3), across)
            << "the file name column ends at "
            << header->sectionPosition(3) + header->sectionSize(3) << " of " << across;
        // The check covers the whole dialog, but only misfits whose control name begins with
        // LVTEXTVORLAGEN fail this test.
        for (const gui::test::Misfit& m : gui::test::misfits(d))
            EXPECT_EQ(m.control.rfind("LVTEXTVORLAGEN", 0), std::string::npos)
                << gui::test::describe("DLGDRUCKAUSWAHL1MAIL", m);
        d.control<gui::PushButton>("PSHABBRUCH")->click();
    });
}

}  // namespace
