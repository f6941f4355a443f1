// The texts of the error report: log file name, line cutting, report head, call stack, error
// section, operating-system section, the plain box's message, and OSVERSION.

#include "main/shell/errorreport.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "main/shell/osversion.h"
#include "tests/main/shell/errortest.h"

namespace {

using errortest::ErrorTestBase;

// Calls the functions that build the report's texts and mostly compares complete results, so
// spacing and CR LF pairs count as part of the format. The fixture supplies a fixed clock, fake
// system facts and a scratch folder as current folder; tests change the clock, the header file,
// PATH or the reported version before calling the function that reads them. The call stack is the
// exception: it is read from the activation objects alive at that moment.
class ErrorReportTest : public ErrorTestBase {};

TEST_F(ErrorReportTest, LogFileNameIsMonthDayHourMinuteAndSecondsAsExtension) {
    struct Case {
        rt::Date day;
        rt::TimeOfDay time;
        const char* name;
    };
    const Case cases[] = {
        {rt::Date::fromYmd(2024, 3, 3), {9, 5, 7, 0}, "03030905.E07"},
        {rt::Date::fromYmd(2002, 12, 10), {15, 30, 45, 999}, "12101530.E45"},
        {rt::Date::fromYmd(1999, 1, 1), {0, 0, 0, 0}, "01010000.E00"},
    };
    for (const Case& c : cases) {
        // The fixture has already installed clock_ as the program's clock, so setting it is
        // enough. 10 December 15:30:45 gives "12101530" and "E45"; the year does not appear, and
        // 999 milliseconds do not round the seconds up.
        clock_.set(c.day, c.time);
        EXPECT_EQ(GETFILENAMEASDATETIMESTRING(), c.name);
    }
}

TEST_F(ErrorReportTest, LineCuttingGivesPiecesOfTheLengthWithPrefix) {
    const std::string path150(150, 'p');
    const std::string prefix(10, ' ');
    // 150 characters at 70 a line give pieces of 70, 70 and 10. The prefix is not counted in the
    // length, and the last piece ends with CR LF too.
    EXPECT_EQ(DOSTRLENFORMAT(path150, 70, prefix), prefix + std::string(70, 'p') + "\r\n" + prefix +
                                                       std::string(70, 'p') + "\r\n" + prefix +
                                                       std::string(10, 'p') + "\r\n");
    // Empty text gives no line at all, not even the prefix.
    EXPECT_EQ(DOSTRLENFORMAT("", 70, prefix), "");
    // A length that divides evenly leaves no empty piece at the end.
    EXPECT_EQ(DOSTRLENFORMAT("abcd", 2), "ab\r\ncd\r\n");
    // Characters, not bytes: umlauts are not cut in half.
    EXPECT_EQ(DOSTRLENFORMAT("äöü", 2), "äö\r\nü\r\n");
    // A length below 1 would never finish; the text stays on one line.
    EXPECT_EQ(DOSTRLENFORMAT("abc", 0, ">"), ">abc\r\n");
}

TEST_F(ErrorReportTest, HeadWithoutHeaderFileContinuesOnTheSameLine) {
    // The message about the absent header file has no line break of its own, whereas the contents
    // of an existing file are followed by CR LF.
    EXPECT_EQ(GETLOGHEADER("/log/03030905.E07"),
              "Tarvik - Header file TarvikE.ECF not found !Tarvik-Fehlersystem 32bit\r\n"
              "Fehler vom 03.03.2024-09:05:07 Logfilename : /log/03030905.E07");
}

TEST_F(ErrorReportTest, HeadWithHeaderFileTakesItsFirst1000BytesUpToNul) {
    errortest::writeFile(scratch_.file("tarvike.ecf"), "Firma Muster\r\nTel. 0711\0rest");
    EXPECT_EQ(GETLOGHEADER("L"),
              "Firma Muster\r\nTel. 0711\r\nTarvik-Fehlersystem 32bit\r\n"
              "Fehler vom 03.03.2024-09:05:07 Logfilename : L");
    // Overwrites the same file. Of its 1500 bytes 1000 are taken, then come CR LF and the T of
    // "Tarvik-Fehlersystem", hence the 1003 characters compared.
    errortest::writeFile(scratch_.file("tarvike.ecf"), std::string(1500, 'h'));
    EXPECT_EQ(GETLOGHEADER("L").substr(0, 1003), std::string(1000, 'h') + "\r\nT");
}

// The superuser opens every file, so the head is then formed in a child process that runs as
// an ordinary user, which may see the file but not open it.
TEST_F(ErrorReportTest, HeadWithAHeaderFileThatCannotBeOpenedNamesTheError) {
    // Mode 0 shuts out even the owner, while 0711 on the folder still lets another user pass
    // through it to the file.
    errortest::writeFile(scratch_.file("TarvikE.ECF"), "x");
    ::chmod(scratch_.file("TarvikE.ECF").c_str(), 0);
    ::chmod(scratch_.path().c_str(), 0711);
    std::string head;
    // An ordinary user is already refused by mode 0, so no child process is needed.
    if (::geteuid() != 0) {
        head = GETLOGHEADER("L");
    } else {
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        // The child inherits the current folder and the fixed clock, so it forms the same head as
        // the parent would.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // The group has to be given up first: once the user id is no longer root's, the
            // process may not change its group. The child leaves through _exit in every case, so
            // it runs neither the fixture's clean-up nor the remaining tests.
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
            const std::string text = GETLOGHEADER("L");
            const ssize_t written = ::write(pipeEnds[1], text.data(), text.size());
            ::_exit(written == ssize_t(text.size()) ? 0 : 1);
        }
        ::close(pipeEnds[1]);
        char buffer[512];
        // The loop ends when read returns 0, which happens only once every write end is closed.
        // That is why the parent closes its own copy first; otherwise it would wait forever.
        for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
            head.append(buffer, std::size_t(n));
        ::close(pipeEnds[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The text counts only if the child changed its user and wrote everything; exit code 2
        // means the change failed, 1 an incomplete write.
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    }
    // The error number is right-aligned in ten places, nine blanks and the 5, and "during" follows
    // without a space. The system's own EACCES has another value on Linux, so the 5 is a
    // translated DOS number. The 64 characters are exactly this first line.
    EXPECT_EQ(head.substr(0, 64), "Tarvik - Header file TarvikE.ECF error " + std::string(9, ' ') +
                                      "5during open !\r\n");
}

TEST_F(ErrorReportTest, CallStackListsEveryLevelFromTheListingFunction) {
    // An activation is on the stack for as long as its object lives, so both must still exist when
    // the stack is read. The one created last is listed first, with its path reduced to the file
    // name.
    rt::Activation outer("DTAADRESS:INIT", "/src/main/dtaadress.cpp", 120);
    rt::Activation inner("DTAADRESS:OPENTABLES", "/src/main/dtaadress.cpp", 7);
    const std::string stack = GETCALLINGSTACK();
    const std::string lines[] = {
        "Calling Stack :",
        "\r\n     00: ",  // the listing function itself
        "\r\n     01:      7 - dtaadress.cpp - DTAADRESS:OPENTABLES",
        "\r\n     02:    120 - dtaadress.cpp - DTAADRESS:INIT",
    };
    // Each search starts behind the previous match, which checks the order of the rows and leaves
    // room for the details of row 00, whose line number would change with the source.
    std::size_t at = 0;
    for (const std::string& line : lines) {
        const std::size_t found = stack.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " in\n" << stack;
        at = found + line.size();
    }
    EXPECT_NE(stack.find("GETCALLINGSTACK"), std::string::npos);
    EXPECT_EQ(stack.substr(stack.size() - 14), "DTAADRESS:INIT");  // no line break at the end
}

TEST_F(ErrorReportTest, ErrorSectionWritesEachLineOnlyUnderItsCondition) {
    rt::ErrorObject bare;
    bare.severity = rt::kSeverityWarning;
    // The severity is the only line written without a condition.
    EXPECT_EQ(GETERRORDESCRIPTION(bare), "Fehlerbeschreibung :\r\n     Grad: WARNUNG\r\n");

    rt::ErrorObject e;
    e.genCode = rt::kGenOpen;
    e.subSystem = "DBFNTX";
    e.subCode = 1001;
    e.subCodeText = "open";
    // The surrounding blanks are trimmed in the report. Symbol, pointer and caller share one line.
    e.funcSym = " DBSERVER:INIT ";
    e.funcPtr = "0x1234";
    e.callFuncSym = "DTAADRESS:INIT";
    e.description = "Datei nicht gefunden";
    // File names are cut to 40 characters, so five of these 45 are lost.
    e.fileName = std::string(45, 'f');
    e.operation = "open";
    e.canRetry = true;
    e.tries = 2;
    e.osCode = 2;
    e.fileHandle = 9;
    e.canSubstitute = true;
    e.substituteType = rt::kTypeLogic;
    e.methodSelf = rt::Value("obj");
    EXPECT_EQ(GETERRORDESCRIPTION(e),
              "Fehlerbeschreibung :\r\n"
              "     Grad: Fehler\r\n"
              "     GenCode 21 -> Fehler beim Öffnen\r\n"
              "     SubSystem -> DBFNTX\r\n"
              "     SubCode 1001 -> open\r\n"
              "     FuncSym -> DBSERVER:INIT FuncPtr 0x1234 called from : DTAADRESS:INIT\r\n"
              "     Runtime-Description -> Datei nicht gefunden\r\n"
              "     File name -> " +
                  std::string(40, 'f') +
                  "\r\n"
                  "     Operation -> open\r\n"
                  "     CanRetry YES Tries : 2\r\n"
                  "     OsCode 2 = Datei nicht gefunden\r\n"
                  "     FileHandle 9\r\n"
                  "     MethodSelf -> obj\r\n"
                  "     CanSubstitute -> LOGIC\r\n");
}

TEST_F(ErrorReportTest, ErrorSectionArgumentLines) {
    struct Case {
        const char* what;
        rt::ErrorObject error;
        std::string lines;  // what follows the severity line
    };
    rt::ErrorObject plain;
    plain.genCode = rt::kGenArgument;
    // The text is cut to 40 characters before the leading blanks are removed: 3 blanks and 37
    // letters remain, then 37 letters. Trimming first would leave 40.
    plain.arg = rt::Value("   " + std::string(50, 'a'));
    plain.argType = rt::kTypeString;
    plain.argTypeReq = rt::kTypeFloat;

    rt::ErrorObject named;
    named.genCode = rt::kGenArgument;
    named.args = {rt::Value(1), rt::Value(rt::Date())};
    // Selects the empty date, which adds no visible text. The type reported is that argument's
    // DATE; arg and argType, set below to a string, are not used.
    named.argNum = 2;
    named.arg = rt::Value("x");
    named.argType = rt::kTypeString;

    rt::ErrorObject untyped;
    // The line break comes with the type, so without a type the argument's line stays open.
    untyped.arg = rt::Value("x");

    rt::ErrorObject bound;
    bound.genCode = rt::kGenBound;

    const Case cases[] = {
        {"argument, its type and the type required", plain,
         "     GenCode 1 -> Argumentfehler\r\n"
         "     Arg -> " +
             std::string(37, 'a') +
             "     ist Typ -> STRING\r\n"
             "     muss Typ -> FLOAT\r\n"},
        {"an argument named by its number", named,
         "     GenCode 1 -> Argumentfehler\r\n"
         "     ArgNum -> 2\r\n"
         "     Arg -> is in ArgNum ->     ist Typ -> DATE\r\n"},
        {"without a type the next line continues the argument's", untyped, "     Arg -> x"},
        {"bound errors name the maximum size even when it is 0", bound,
         "     GenCode 2 -> Bereichsüberschreitung\r\n     MaxSize -> 0\r\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GETERRORDESCRIPTION(c.error),
                  "Fehlerbeschreibung :\r\n     Grad: Fehler\r\n" + c.lines)
            << c.what;
}

TEST_F(ErrorReportTest, OperatingSystemSectionCutsPathIntoLinesOf70) {
    const char* oldPath = std::getenv("PATH");
    // Copied before setenv runs, because changing the variable may invalidate the pointer from
    // getenv.
    const std::string saved = oldPath != nullptr ? oldPath : "";
    ::setenv("PATH", std::string(150, 'P').c_str(), 1);
    shell::setFPathName("/daten/Adressen.dbf");
    shell::setRuntimeDefault("C:\\DATEN");
    // Runs between the two setenv calls, so the made-up PATH of 150 characters is in force only
    // here. The arguments are the DOS error and the file error, each printed in three places.
    const std::string info = GETOSINFO(32, 2);
    ::setenv("PATH", saved.c_str(), 1);

    const std::string ten(10, ' ');
    EXPECT_EQ(info,
              "Operating system :\r\n"
              "     OS Name/Version -> Linux Ver. 6.1 Build 0\r\n"
              "     DOS Error ->  32 Datei von anderem Benutzer geöffnet\r\n"
              "     DOS File error ->   2 Datei nicht gefunden\r\n"
              "     Problem file -> /daten/Adressen.dbf\r\n"
              "     Default DIR -> " +
                  scratch_.path().string() +
                  "\r\n"
                  "     Runtime default DIR -> C:\\DATEN\r\n"
                  "     Runtime current path -> \r\n"
                  "     Windows directory -> /win\r\n"
                  "     System directory -> /win/system\r\n"
                  "     Programm name -> /opt/tarvik/brimsel\r\n"
                  "     Command line -> brimsel /x\r\n"
                  "     DOS environment SET PATH :\r\n" +
                  ten + std::string(70, 'P') + "\r\n" + ten + std::string(70, 'P') + "\r\n" + ten +
                  std::string(10, 'P') + "\r\n");
}

TEST_F(ErrorReportTest, MessageOfThePlainBox) {
    rt::ErrorObject e;
    e.genCode = rt::kGenOpen;
    // The description appears twice in the box: below the heading and again as the last line.
    e.description = "Datei fehlt";
    e.subSystem = "DBFNTX";
    e.subCode = 7;
    e.operation = "open";
    e.funcSym = "DBSERVER:INIT";
    e.fileName = "Adressen.dbf";
    e.arg = rt::Value(12);
    e.argType = rt::kTypeFloat;
    e.argNum = 1;
    e.argTypeReq = rt::kTypeString;
    EXPECT_EQ(ERRORMESSAGE(e),
              "Error Code:  FEHLER BEIM ÖFFNEN\r\nDatei fehlt\r\n"
              "Subsystem: DBFNTX\r\n"
              "Error Subcode: 7\r\n"
              "Operation: open\r\n"
              "Function: DBSERVER:INIT\r\n"
              "Filename: Adressen.dbf\r\n"
              "Argument: 12\r\nType: FLOAT\r\n"
              "Argument Number: 1\r\n"
              "Requested type: STRING\r\n"
              "Description: Datei fehlt\r\n");

    // Without a general code the description itself follows "WARNING :" in the heading.
    rt::ErrorObject warning;
    warning.severity = rt::kSeverityWarning;
    warning.description = "nur ein Hinweis";
    EXPECT_EQ(ERRORMESSAGE(warning),
              "WARNING :  nur ein Hinweis\r\nDescription: nur ein Hinweis\r\n");
}

TEST_F(ErrorReportTest, OsVersionNamesThePlatform) {
    struct Case {
        std::optional<shell::OsVersionInfo> info;
        const char* name;
    };
    // The name follows the platform id, not the version number: 4.10 with id 1 is still Windows
    // 95. An unknown id such as 3 is printed in the name, and an empty optional stands for a
    // failed query.
    const Case cases[] = {
        {shell::OsVersionInfo{3, 10, 511, 0}, "Win32S Ver. 3.10 Build 511"},
        {shell::OsVersionInfo{4, 10, 1998, 1}, "Windows 95 Ver. 4.10 Build 1998"},
        {shell::OsVersionInfo{5, 1, 2600, 2}, "Windows NT Ver. 5.1 Build 2600"},
        {shell::OsVersionInfo{4, 0, 7, 3}, "OS ?? Id is 3 Ver. 4.0 Build 7"},
        {shell::OsVersionInfo{6, 1, 0, OSVERSION::kPlatformLinux}, "Linux Ver. 6.1 Build 0"},
        {std::nullopt, "Error in GetVersionEx !"},
    };
    for (const Case& c : cases) {
        // Has to be set before the object is built, because OSVERSION takes no arguments and gets
        // its facts from the installed runtime.
        runtime_.version = c.info;
        const OSVERSION version;
        EXPECT_EQ(version.SOSNAME(), c.name);
        // After a failed query the id is 0, the same as for Win32S, so only the name tells the two
        // apart.
        EXPECT_EQ(version.DWPLATFORMID(), c.info ? c.info->platformId : 0u);
    }
}

}  // namespace
