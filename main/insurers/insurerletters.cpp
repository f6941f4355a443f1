// Letters to insurers from the three letter pages, and the serial-letter data file Uber.txt.
#include "main/insurers/insurerletters.h"

#include "framework/officefolder.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/wordprocessor.h"
#include "main/shell/programvariables.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "main/insurers/workinglist.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// Turns insurer records into letter data. runLetterChoice() runs a command: runLetters() walks the
// page's table, takes five fields per row (two address lines, street, place, salutation) and
// collects quoted data lines, while a letter to the insurer in front is filled through letterOf().
// Then writeDataFile() replaces Uber.txt and the single letter is opened. The order of the five
// fields is shared by the field builders, dataHeader() and letterOf(), so it has to change in them
// together. The walk moves servers that the window shares, so their rows are put back before it
// ends.
bool isHerr(const std::string& anrede) {
    return rt::equalsPrefix(anrede, "Herr") && !anrede.empty();
}

// A quote inside the value is doubled: A "B" becomes "A ""B""". An empty value still gives a pair
// of quotes, so the columns after it keep their places.
std::string quoted(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// The category test of the office and account-manager walks: an empty category takes every row.
bool inCategory(dbf::DbServer& agencies, const std::string& category) {
    return rt::equalsPrefix(agencies.fieldGet("SPARTE").asString(), category);
}

// f must hold the five fields of the same page, because the place is read from f[3] and the
// salutation from f[4]. The manager's two address lines come from f as well, since managerFields()
// composes them and no single table field holds them.
documents::InsurerLetter letterOf(LetterPage page, const std::vector<std::string>& f,
                                  dbf::DbServer& table) {
    documents::InsurerLetter l;
    switch (page) {
        case LetterPage::Office:
            l.templateName = "BGes_VS.rtf";
            l.feld1 = rt::trim(table.fieldText("VSFIRMA1"));
            l.feld2 = rt::trim(table.fieldText("VSFIRMA2"));
            l.strasse = rt::trim(table.fieldText("VSSTRASSE"));
            break;
        case LetterPage::Manager:
            l.templateName = "BGes_Ber.rtf";
            l.feld1 = f[0];
            l.feld2 = f[1];
            l.strasse = rt::trim(table.fieldText("BSTRASSE"));
            break;
        case LetterPage::HeadOffice:
            l.templateName = "BGes_HV.rtf";
            l.feld1 = rt::trim(table.fieldText("HVFIRMA1"));
            l.feld2 = rt::trim(table.fieldText("HVFIRMA2"));
            l.strasse = rt::trim(table.fieldText("HVSTRASSE"));
            break;
    }
    l.ort = f[3];
    l.anredeText = f[4];
    return l;
}

}  // namespace

// The country code brings its own blank: "D", "12345" and "Musterstadt" give "D 12345
// Musterstadt", and without the code the line starts with the postcode.
std::string placeLine(const std::string& lkz, const std::string& plz, const std::string& ort) {
    const std::string country = rt::trim(lkz);
    return (country.empty() ? std::string() : country + " ") + rt::trim(plz) + " " + rt::trim(ort);
}

std::string officeSalutation(dbf::DbServer& a, const std::string& department) {
    struct Dept {
        const char* text;
        const char* title;
        const char* contact;
    };
    static const Dept kDepartments[] = {
        {"Vertrieb", "ANRVER", "VERTRIEB"}, {"Material", "ANRMAT", "MATERIAL"},
        {"Angebot", "ANRANG", "ANGEBOT"},   {"Software", "ANRSOF", "SOFTWARE"},
        {"Antrag", "ANRANT", "ANTRAG"},     {"Provision", "ANRPRO", "PROVISION"},
        {"Schaden", "ANRSCHAD", "SCHADEN"},
    };
    // The department text has to match exactly; one found in no row, such as "kein", falls through
    // to the stored VSANREDEB.
    for (const Dept& d : kDepartments) {
        if (department != d.text) continue;
        const std::string title = a.fieldGet(d.title).asString();
        // A title beginning with "Herr" gives "Sehr geehrter"; another one, or an empty one, gives
        // "Sehr geehrte".
        return std::string("Sehr geehrte") + (isHerr(title) ? "r " : " ") + title + " " +
               rt::trim(a.fieldText(d.contact));
    }
    return rt::trim(a.fieldText("VSANREDEB"));
}

std::vector<std::string> officeFields(dbf::DbServer& a, const std::string& salutation) {
    return {rt::trim(a.fieldText("VSFIRMA1")), rt::trim(a.fieldText("VSFIRMA2")),
            rt::trim(a.fieldText("VSSTRASSE")),
            placeLine(a.fieldText("VSLKZ"), a.fieldText("VSPLZ"), a.fieldText("VSORT")),
            salutation};
}

// "Herr", "Dr.", "Max" and "Muster" give "Herrn", "Dr. Max Muster" and the salutation "Sehr
// geehrter Herr Dr. Muster". The first name is left out of the salutation, and without a title the
// blank after it goes too.
std::vector<std::string> managerFields(dbf::DbServer& a) {
    const std::string anrede = rt::trim(a.fieldText("BANREDE"));
    const std::string titel = rt::trim(a.fieldText("BTITEL"));
    const std::string titled = titel.empty() ? std::string() : titel + " ";
    return {anrede + (isHerr(anrede) ? "n" : ""),
            titled + rt::trim(a.fieldText("BNAME1")) + " " + rt::trim(a.fieldText("BNAME2")),
            rt::trim(a.fieldText("BSTRASSE")),
            placeLine(a.fieldText("BLKZ"), a.fieldText("BPLZ"), a.fieldText("BORT")),
            std::string("Sehr geehrte") + (isHerr(anrede) ? "r " : " ") + anrede + " " + titled +
                rt::trim(a.fieldText("BNAME2"))};
}

std::vector<std::string> headOfficeFields(dbf::DbServer& l, const std::string& anredeB) {
    return {rt::trim(l.fieldText("HVFIRMA1")), rt::trim(l.fieldText("HVFIRMA2")),
            rt::trim(l.fieldText("HVSTRASSE")),
            placeLine(l.fieldText("HVLKZ"), l.fieldText("HVPLZ"), l.fieldText("HVORT")),
            rt::trim(anredeB)};
}

// The leading column A belongs to the quoted blank that dataLine() puts first, so header and data
// lines both have six columns.
std::string dataHeader(LetterPage page) {
    return page == LetterPage::Manager ? "A,Anrede,Namen,Strasse,Ort,Briefanrede,"
                                       : "A,Firma1,Firma2,Strasse,Ort,Briefanrede,";
}

std::string dataLine(const std::vector<std::string>& fields) {
    std::string line = "\" \",";
    for (const std::string& f : fields) line += quoted(f) + ",";
    return line;
}

LetterRun runLetters(gui::Window* caller, LetterPage page, const LetterChoice& choice,
                     dbf::DbServer& list, dbf::DbServer& agencies) {
    LetterRun run;
    if (!choice.current && !choice.marked && !choice.all) return run;
    run.letterWanted = choice.current;
    dbf::DbServer& walked = page == LetterPage::HeadOffice ? list : agencies;
    const std::uint32_t listRow = list.recNo();
    const std::uint32_t agencyRow = agencies.recNo();
    list.suspendNotification();
    // A single letter starts on the row in front and leaves the loop after it; serial data starts
    // at the top.
    if (!choice.current) walked.goTop();
    std::string salutation;
    for (; !walked.eof(); walked.skip(1)) {
        // The head office page does not test choice.category here; its list is walked as it
        // stands.
        const bool counts = page == LetterPage::HeadOffice || inCategory(walked, choice.category);
        bool taken = choice.current || choice.all;
        if (choice.marked && walked.fieldGet("AUSW").asLogic()) taken = true;
        std::vector<std::string> fields;
        if (page == LetterPage::HeadOffice) {
            // Each row's own agency record gives the salutation; a missing one is made.
            GESELLAANLEGEN(list, agencies);
            fields = headOfficeFields(list, agencies.fieldGet("ANREDEB").asString());
        } else if (page == LetterPage::Office) {
            if (counts && taken) salutation = officeSalutation(walked, choice.department);
            fields = officeFields(walked, counts ? salutation : std::string());
        } else {
            fields = managerFields(walked);
        }
        if (counts && taken) run.lines.push_back(dataLine(fields));
        if (choice.current) {
            run.letter = documents::RTFREPLACEGESELL(caller, letterOf(page, fields, walked));
            if (!run.letter)
                run.letterError =
                    "Die Briefvorlage fehlt oder der Brief ließ sich nicht schreiben.";
            break;
        }
    }
    // Still without an error text here means that the walked table stood at its end, so the loop
    // body did not run.
    if (choice.current && !run.letter && run.letterError.empty())
        run.letterError = "Zu dieser Gesellschaft gibt es keinen Datensatz für den Brief.";
    // The list goes back first, because GESELLAANLEGEN() then finds the agency record from the row
    // in front. The list's notifications stay suspended until both are back.
    if (listRow != 0) list.goTo(listRow);
    if (page == LetterPage::HeadOffice) {
        GESELLAANLEGEN(list, agencies);
    } else if (agencyRow != 0) {
        agencies.goTo(agencyRow);
    }
    list.resetNotification();
    return run;
}

bool writeDataFile(const std::string& path, LetterPage page, const std::vector<std::string>& lines,
                   std::string& error) {
    std::string text = dataHeader(page) + "\r\n";
    for (const std::string& line : lines) text += line + "\r\n";
    // The program's own file: whatever else stands at its name is set aside and named first.
    const std::optional<fw::FolderEntry> at = fw::entryAt(path, &error);
    // No entry for the path means false, with the reason passed out through error. The text is
    // held as UTF-8 until here and converted for the write.
    return at && at->folder.writeOwn(at->name, rt::fromUtf8(text, rt::CodePage::Ansi1252), &error);
}

std::optional<std::string> runLetterChoice(gui::Window* caller, LetterPage page,
                                           const LetterChoice& choice, dbf::DbServer& list,
                                           dbf::DbServer& agencies) {
    // Without a choice the existing Uber.txt stays as it is.
    if (!choice.current && !choice.marked && !choice.all) return std::nullopt;
    LetterRun run;
    {
        // The inner scope ends the wait cursor before a message box appears.
        gui::ScopedWaitCursor wait;
        run = runLetters(caller, page, choice, list, agencies);
    }
    std::string error;
    // The data file is written for a single letter as well, and a failed write does not keep that
    // letter from being opened.
    if (!writeDataFile(PROGRAMMPFAD + "Uber.txt", page, run.lines, error)) {
        gui::errorBox(caller, "QUENDOR",
                      "Die Steuerdatei 'Uber.txt' konnte nicht geschrieben werden.\n" + error);
    } else if (choice.marked || choice.all) {
        gui::infoBox(caller, "QUENDOR",
                     "Es wurde eine Steuerdatei 'Uber.txt' im Verzeichnis " + PROGRAMMPFAD +
                         " erstellt! Mit dieser können Sie in Ihrer Textverarbeitung einen "
                         "Serienbrief erstellen!");
    }
    if (!choice.current) return std::nullopt;
    if (!run.letter) {
        gui::infoBox(caller, "QUENDOR",
                     "Der Brief konnte nicht erstellt werden: " + run.letterError);
        return std::nullopt;
    }
    // Without a caller the letter is not opened, but it is still returned.
    if (caller != nullptr) documents::openInWordProcessor(*caller, *run.letter);
    return run.letter;
}

}  // namespace insurers
