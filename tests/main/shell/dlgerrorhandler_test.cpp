// The error dialog and the operating-system dialog: texts by condition, buttons, the argument
// named by its number, the OS details, and the printed report.

#include "main/shell/dlgerrorhandler.h"

#include <QPrinter>
#include <QWidget>

#include <map>

#include "framework/superprinter.h"
#include "main/shell/dlgerroroscode.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "tests/main/shell/errortest.h"

namespace {

using errortest::ErrorTestBase;

// Builds DLGERRORHANDLER objects from hand-filled rt::ErrorObject values and, without running them
// modally, reads their controls back by name. ErrorTestBase fixes the clock, the system facts and
// the current folder, so texts that contain them can be compared literally. Where a test opens a
// further dialog or the printer set-up, a ModalScript plays the user, and its expectation has to
// be registered before the call or click that opens the dialog. The last test calls the argument
// formatter directly and needs no dialog.
class DlgErrorHandlerTest : public ErrorTestBase {
protected:
    // The control is dereferenced at once, so the name must be one the dialog really has.
    static std::string text(const gui::Window& d, const char* name) {
        return d.control(name)->text();
    }
};

TEST_F(DlgErrorHandlerTest, DetailLinesFollowTheirConditions) {
    rt::ErrorObject bare;
    bare.severity = rt::kSeverityWarning;
    const DLGERRORHANDLER quiet(bare, 0, 0, 0x80000000u, "");
    // Each of these lines has its own condition, and the bare error meets none of them. The
    // maximum size is 0 here too, yet its line stays empty because the error is not a bound error.
    for (const char* name :
         {"TXTGENCODE",    "TXTSUBSYSTEM",     "TXTSUBCODE",   "TXTFUNCSYM",    "TXTDESCRIPTION",
          "TXTFILENAME",   "TXTOPERATION",     "TXTCANRETRY",  "TXTOSCODE",     "TXTFILEHANDLE",
          "TXTARGNUM",     "TXTARGNUM2",       "TXTARGTYPEIS", "TXTARGTYPEREQ", "TXTMAXSIZE",
          "TXTMETHODSELF", "TXTCANSUBSTITUTE", "TXTNETUSER",   "TXTNETZWERK",   "TXTNETVERSION"})
        EXPECT_EQ(text(quiet, name), "") << name;
    EXPECT_EQ(text(quiet, "TXTSEVERITY"), "WARNUNG");
    EXPECT_FALSE(quiet.control("TXTSEVERITY")->textColor().has_value());
    EXPECT_EQ(text(quiet, "TXTLOGFILE"), "Log : ");
    EXPECT_EQ(text(quiet, "TXTAPPVER"), "Version 3.2 Rel. 1");
    EXPECT_EQ(text(quiet, "TXTAPPVERDATUM"), "Version vom 01.12.2002");
    EXPECT_EQ(text(quiet, "TXTDATETIME"), "03.03.2024-09:05:07");
    EXPECT_EQ(text(quiet, "TXTARBEITSSTATION"), "NO NOVELL NETWORK");

    rt::ErrorObject e;
    e.genCode = rt::kGenBound;
    e.severity = rt::kSeverityCatastrophic;
    e.subCode = 5;
    e.callFuncSym = "DTAADRESS:INIT";  // the caller alone
    // Argument numbers count from 1, so 2 picks the array, not the leading value 1. Its three rows
    // of two elements give the "[3][2]" expected below.
    e.argNum = 2;
    e.args = {rt::Value(1), rt::Value::array({rt::Value::array({1, 2}), rt::Value::array({3, 4}),
                                              rt::Value::array({5, 6})})};
    // Deliberately different from the real type of argument 2: the dialog reports ARRAY, so an
    // argument named by its number overrides argType.
    e.argType = rt::kTypeFloat;
    e.argTypeReq = rt::kTypeString;
    e.maxSize = 0;
    const DLGERRORHANDLER full(e, 1, 2, 0x80000003u, "/log/x.E07");
    EXPECT_EQ(text(full, "TXTSEVERITY"), "FEHLER(CAT)");
    EXPECT_EQ(full.control("TXTSEVERITY")->textColor(), gui::colors::red);
    EXPECT_EQ(text(full, "TXTGENCODE"), "GenCode 2 -> Bereichsüberschreitung");
    EXPECT_EQ(text(full, "TXTSUBCODE"), "SubCode 5");
    EXPECT_EQ(text(full, "TXTFUNCSYM"), " called from : DTAADRESS:INIT");
    EXPECT_EQ(text(full, "TXTARGNUM"), "ArgNum -> 2");
    EXPECT_EQ(text(full, "TXTARGNUM2"),
              "Arg ->  is in ArgNum -> [3][2] - Inhalt von Arrays wird nicht angezeigt");
    EXPECT_EQ(text(full, "TXTARGTYPEIS"), "ist Typ -> ARRAY");
    EXPECT_EQ(text(full, "TXTARGTYPEREQ"), "muß Typ -> STRING");
    EXPECT_EQ(text(full, "TXTMAXSIZE"), "MaxSize -> 0");
    EXPECT_EQ(text(full, "TXTLOGFILE"), "Log : /log/x.E07");
}

TEST_F(DlgErrorHandlerTest, ButtonsFollowTheFlagsAndAbortHasTheFocus) {
    struct Case {
        int defaultFlag;
        int retryFlag;
        bool ignore;
        bool retry;
    };
    // The two flags work independently: a nonzero default flag enables Ignore and a nonzero retry
    // flag enables Retry. All four combinations are covered.
    const Case cases[] = {
        {1, 2, true, true}, {0, 2, false, true}, {1, 0, true, false}, {0, 0, false, false}};
    rt::ErrorObject e;
    e.genCode = rt::kGenWrite;
    for (const Case& c : cases) {
        const DLGERRORHANDLER d(e, c.defaultFlag, c.retryFlag, 0x80000000u, "");
        EXPECT_EQ(d.control("PSHIGNORE")->isEnabled(), c.ignore);
        EXPECT_EQ(d.control("PSHRETRY")->isEnabled(), c.retry);
        EXPECT_TRUE(d.control("PSHCANCEL")->isEnabled());
        EXPECT_EQ(text(d, "PSHCANCEL"), "&Abbruch");
        // focusWidget() on the frame also answers for a window that is not active, so the dialog
        // need not be shown. The focus is on Abbruch even when the other two buttons are enabled.
        EXPECT_EQ(d.frameWidget()->focusWidget(), d.control("PSHCANCEL")->widget());
    }
}

TEST_F(DlgErrorHandlerTest, SixteenBitErrorNumbers) {
    rt::ErrorObject e;
    DLGERRORHANDLER d(e, 0, 0, 0x80000000u, "");
    // Only the low 16 bits are kept and read as signed: 0x18005 becomes 0x8005, which is 32773 -
    // 65536 = -32763. In the same way 65535 becomes -1.
    d.SIDOSERROR(0x18005);
    EXPECT_EQ(d.SIDOSERROR(), std::int16_t(-32763));  // 0x8005
    d.SIFERROR(65535);
    EXPECT_EQ(d.SIFERROR(), -1);
}

TEST_F(DlgErrorHandlerTest, OsCodeButtonShowsTheSystemDetails) {
    shell::setErrorLevel(21);
    // The program-wide DOS error (5) and the dialog's own DOS and file errors (32 and 2) feed
    // three different fields. Distinct values show up a mix-up between them.
    shell::setDosError(5);
    shell::setFPathName("/daten/Vertrag.dbf");
    rt::ErrorObject e;
    e.genCode = rt::kGenOpen;
    DLGERRORHANDLER d(e, 1, 0, 0x80000000u, "");
    d.SIDOSERROR(32);
    d.SIFERROR(2);
    std::map<std::string, std::string> fields;
    bool fieldsDisabled = true;
    gui::test::ModalScript script;
    // The callback runs while the details dialog is open, so it copies the texts out for the
    // checks that follow. Its click on PSHOK ends the dialog and lets PSHOSCODE return.
    script.expectDialog("DLGERROROSCODE", [&](gui::DialogWindow& os) {
        for (gui::Control* c : os.controls()) {
            if (c->kind() == gui::ControlKind::SingleLineEdit) {
                fields[c->name()] = c->text();
                // One enabled field turns this false for good, whatever the later fields say.
                fieldsDisabled = fieldsDisabled && !c->isEnabled();
            }
        }
        // The path control is not a single-line edit, so the loop passes it by. Unlike the fields
        // above it has to be enabled.
        fields["MLEDOSPATH"] = os.control("MLEDOSPATH")->text();
        EXPECT_TRUE(os.control("MLEDOSPATH")->isEnabled());
        os.control<gui::PushButton>("PSHOK")->click();
    });
    d.PSHOSCODE();
    EXPECT_FALSE(d.isEnded());  // the error dialog stays open
    EXPECT_TRUE(fieldsDisabled);
    EXPECT_EQ(script.shown().at(0).title, "ERROR Informationen zum Betriebsystem");
    // Numbers are right-aligned to three places. A field that was never collected reads as an
    // empty string through operator[], so a missing control fails the comparison.
    EXPECT_EQ(fields["SLEERRORLEVEL"], " 21");
    EXPECT_EQ(fields["SLEDOSERROR"], " 32 Datei von anderem Benutzer geöffnet");
    EXPECT_EQ(fields["SLEGETDOSERROR"], "  5 Zugriff verweigert");
    EXPECT_EQ(fields["SLEFERROR"], "  2 Datei nicht gefunden");
    EXPECT_EQ(fields["SLEOS"], "Linux Ver. 6.1 Build 0");
    EXPECT_EQ(fields["SLEFPATHNAME"], "/daten/Vertrag.dbf");
    EXPECT_EQ(fields["SLEDEFAULTDIR"], scratch_.path().string());
    EXPECT_EQ(fields["SLEWINDOWSDIRECTORY"], "/win");
    EXPECT_EQ(fields["SLESYSTEMDIRECTORY"], "/win/system");
    EXPECT_EQ(fields["SLEMODULEFILENAME"], "/opt/tarvik/brimsel");
    EXPECT_EQ(fields["SLECMDLINE"], "brimsel /x");
    // getenv returns null for an unset variable, and a std::string must not be compared with a
    // null pointer.
    const char* path = std::getenv("PATH");
    EXPECT_EQ(fields["MLEDOSPATH"], path != nullptr ? path : "");
}

TEST_F(DlgErrorHandlerTest, ReportQueuedForThePrinter) {
    rt::ErrorObject e;
    e.genCode = rt::kGenOpen;
    e.osCode = 2;
    DLGERRORHANDLER d(e, 1, 0, 0x80000000u, "/log/03030905.E07");
    fw::SUPERPRINTER printer(std::string("/log/03030905.E07"),
                             std::make_unique<report::PrintingDevice>());
    d.queueReport(printer);
    std::vector<std::string> lines;
    int rules = 0;
    for (const fw::SUPERPRINTER::Entry& entry : printer.queue()) {
        // Rules are queued as entries with a marker text, so they are counted apart and do not
        // shift the line indexes checked below.
        if (entry.text == fw::SUPERPRINTER::kRuleText)
            ++rules;
        else
            lines.push_back(entry.text);
    }
    EXPECT_EQ(rules, 6);
    EXPECT_EQ(printer.lineThick(), 10);
    // Fatal on failure, because the next checks index into the list.
    ASSERT_GE(lines.size(), 6u);
    // Every CR starts a printed line; no line keeps a CR or LF.
    EXPECT_EQ(lines[0], "Tarvik - Header file TarvikE.ECF not found !Tarvik-Fehlersystem 32bit");
    EXPECT_EQ(lines[1], "Fehler vom 03.03.2024-09:05:07 Logfilename : /log/03030905.E07");
    EXPECT_EQ(lines[2], "Dokumenation zur F E H L E R M E L D U N G ");
    EXPECT_EQ(lines[3], "Programm: Tarvik");
    EXPECT_EQ(lines.back(), "End logfile /log/03030905.E07");
    for (const std::string& line : lines)
        EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << line;
    const auto has = [&](const std::string& part) {
        for (const std::string& line : lines)
            if (line.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("     OsCode 2 = Datei nicht gefunden"));
    EXPECT_TRUE(has("Operating system :"));
    EXPECT_TRUE(has("Calling Stack :"));
}

TEST_F(DlgErrorHandlerTest, PrintGoesToThePrinterTheUserSetsUp) {
    rt::ErrorObject e;
    e.genCode = rt::kGenWrite;
    DLGERRORHANDLER d(e, 1, 0, 0x80000000u, scratch_.file("03030905.E07"));
    const std::string pdf = scratch_.file("report.pdf");
    gui::test::ModalScript script;
    // Accepts the set-up and redirects the output to a PDF file, so the test needs no real
    // printer.
    script.expectPrinterSetup(true, [&](QPrinter& printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(pdf));
    });
    d.control<gui::PushButton>("PSHPRINT")->click();
    EXPECT_FALSE(d.isEnded());
    ASSERT_TRUE(errortest::fs::exists(pdf));
    EXPECT_EQ(errortest::readFile(pdf).substr(0, 5), "%PDF-");

    // Set-up cancelled: nothing is printed, and nothing is said.
    errortest::fs::remove(pdf);
    // The first PDF has just been deleted, so a file found after this click could only come from a
    // second print.
    script.expectPrinterSetup(false);
    d.control<gui::PushButton>("PSHPRINT")->click();
    EXPECT_FALSE(errortest::fs::exists(pdf));
    // One set-up per click makes two; a message box after the cancel would make three.
    EXPECT_EQ(script.shown().size(), 2u);
}

TEST(SafeArgumentText, TextsOfArguments) {
    // Text is cut to 40 characters, while an array shows its dimensions instead of its contents.
    EXPECT_EQ(shell::safeArgumentText(rt::Value(std::string(50, 'x'))), std::string(40, 'x'));
    EXPECT_EQ(shell::safeArgumentText(rt::Value::array({1, 2, 3})),
              " [3] - Inhalt von Arrays wird nicht angezeigt");
    EXPECT_EQ(shell::safeArgumentText(rt::Value()), "");
    EXPECT_EQ(shell::safeArgumentText(rt::Value(12.5)), "12.5");
}

}  // namespace
