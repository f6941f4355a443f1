// The German sentence the error dialog shows for an error: the file, the failed step, the reason
// and what helps, never the engine's or the system's English text.

#include "main/shell/usererrortext.h"
#include "platform/dbf/tabletext.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace {

rt::ErrorObject usererrortextError(int genCode, int osCode, const std::string& file) {
    rt::ErrorObject e;
    e.genCode = genCode;
    e.osCode = osCode;
    e.fileName = file;
    e.subSystem = "DBFNTX";
    e.description = "open " + file + ": Permission denied";
    return e;
}

TEST(UserErrorText, FileErrorsNameTheFileTheReasonAndTheRemedyInGerman) {
    struct Case {
        int genCode;
        int osCode;
        const char* file;
        const char* expected;
    };
    const Case cases[] = {
        {rt::kGenOpen, rt::kOsAccessDenied, "/daten/Vermitt.dbf",
         "Die Datei „Vermitt.dbf“ kann nicht geöffnet werden (Zugriff verweigert). Bitte prüfen "
         "Sie die Schreibrechte im Ordner der Datei."},
        {rt::kGenWrite, 112, "/daten/Adressen.dbj",
         "Die Datei „Adressen.dbj“ kann nicht geschrieben werden (Datenträger voll). Bitte "
         "schaffen Sie Platz auf dem Datenträger."},
        {rt::kGenCorruption, 0, "/daten/Adressnr.ntx",
         "Die Datei „Adressnr.ntx“ ist beschädigt. Eine Reorganisation baut sie neu auf."},
        {rt::kGenCorruption, 0, "/daten/Adressen.dbf",
         "Die Datei „Adressen.dbf“ ist beschädigt. Bitte wenden Sie sich an Ihren "
         "Systembetreuer."},
        {rt::kGenLock, rt::kOsLockViolation, "/daten/Vertrag.ntx",
         "Die Datei „Vertrag.ntx“ ist von einem anderen Benutzer gesperrt (Bereich von anderem "
         "Benutzer gesperrt). Bitte versuchen Sie es später noch einmal."},
        {rt::kGenNoOrder, 0, "/daten/Adressen.dbf", "Die Datei „Adressen.dbf“: Kein Index aktiv."},
        // A pack, an index build or a reorganisation beside another workstation's open table.
        {rt::kGenShared, rt::kOsSharingViolation, "/daten/Steuer.dbf",
         "Die Datei „Steuer.dbf“ wird gerade von einem anderen Fenster oder Arbeitsplatz benutzt "
         "(Datei von anderem Benutzer geöffnet). Bitte versuchen Sie es später noch einmal."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shell::userErrorText(usererrortextError(c.genCode, c.osCode, c.file)),
                  c.expected);
    }
    // An error that names no file keeps its own description.
    rt::ErrorObject plain = usererrortextError(rt::kGenZeroDivide, 0, "");
    plain.description = "Division durch Null in Zeile 3";
    EXPECT_EQ(shell::userErrorText(plain), "Division durch Null in Zeile 3");
    // The table's refusal of a character is told as the table words it, naming the character.
    rt::ErrorObject character = usererrortextError(rt::kGenDataType, 0, "/daten/Adressen.dbf");
    character.subCode = dbf::kSubCodeUnstorableChar;
    character.description =
        "Das Zeichen „✓“ kann in der Tabelle Adressen.dbf nicht gespeichert werden. Bitte "
        "ersetzen Sie es.";
    EXPECT_EQ(shell::userErrorText(character), character.description);
    // From an errno, as the memo rebuild meets a full disk itself.
    EXPECT_EQ(shell::userFileErrorText(rt::kGenWrite, "/daten/Memo.dbf", ENOSPC),
              "Die Datei „Memo.dbf“ kann nicht geschrieben werden (Datenträger voll). Bitte "
              "schaffen Sie Platz auf dem Datenträger.");
}

}  // namespace
