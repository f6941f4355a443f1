// Stand-ins for the scrambler, the creators of the user and rights tables and the row stamps,
// which the commission tables' own code provides in the program. They follow the same field
// lists, index keys and scrambling rules, so that the login and the user administration are
// tested against tables of the real layout. Only this test program links them.

#include <string>

#include "commission/shell/loginneeds.h"
#include "framework/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

constexpr std::string_view kKey = "zwqxy";

// Combines each character with a key letter by XOR. The same step undoes itself, so one function
// serves both directions as long as no blank was cut from the front.
std::string scramble(std::string_view text) {
    std::string out;
    std::size_t k = 0;
    for (char c : text) {
        // k counts from 1 to 5 and starts over, so the sixth character meets the first key letter
        // again.
        k = k == kKey.size() ? 1 : k + 1;
        // The high bit is set in the key letter before the XOR: z is 0x7A and becomes 0xFA, so A,
        // 0x41, turns into 0xBB. The casts keep characters above 0x7F from being extended with
        // their sign.
        out +=
            char(static_cast<unsigned char>(c) ^ (static_cast<unsigned char>(kKey[k - 1]) | 0x80u));
    }
    // Blanks at both ends are cut after scrambling, including those that scrambling has made: 0xDA
    // in first place becomes 0x20 and is dropped. The characters behind it then move up and would
    // meet other key letters on the way back.
    const auto first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return out.substr(first, out.find_last_not_of(' ') - first + 1);
}

void createIndexes(const std::string& folder, const std::string& table,
                   std::initializer_list<std::pair<const char*, const char*>> indexes) {
    dbf::DbServer server;
    // Building the indexes needs the table exclusively. If it is held elsewhere, the function
    // returns without a message and leaves the index files as they are.
    if (!server.open(table, false)) return;
    for (const auto& [file, key] : indexes) server.createIndex(os::joinPath(folder, file), key);
    server.close();
}

}  // namespace

std::string ENCRYPTPROV(std::string_view text) {
    return scramble(text);
}

std::string DECRYPTPROV(std::string_view text) {
    return scramble(text);
}

// Creates the table with the administrator's row only when the file is missing, so existing users
// survive a second call. The indexes are built on every call in either case.
void SYSTEMUSERDBF(const std::string& dataFolder, std::string_view) {
    const std::string table = os::joinPath(dataFolder, "ProvUser.dbf");
    if (!os::fileExists(table)) {
        // Username and UserPW are 15 characters wide, the width the password rules and the test of
        // the too-long password go by.
        dbf::DbServer::create(table, {{"UserNr", 'C', 5, 0},
                                      {"Username", 'C', 15, 0},
                                      {"UserPW", 'C', 15, 0},
                                      {"Anrede", 'C', 4, 0},
                                      {"NName", 'C', 30, 0},
                                      {"VName", 'C', 30, 0},
                                      {"Telefon", 'C', 15, 0},
                                      {"Telefax", 'C', 15, 0},
                                      {"EMail", 'C', 30, 0},
                                      {"PWChange", 'L', 1, 0},
                                      {"Angemeldet", 'L', 1, 0},
                                      {"UNameNeu", 'C', 15, 0},
                                      {"UDatumNeu", 'D', 8, 0},
                                      {"UNameAend", 'C', 15, 0},
                                      {"UDatumAend", 'D', 8, 0}});
        dbf::DbServer users;
        users.open(table, false);
        // The first row appended becomes record 1, which the tests take to be the administrator.
        users.append();
        users.fieldPut("UserNr", rt::Value("47213"));
        users.fieldPut("Username", rt::Value("ADMIN"));
        // Written raw because the value is already scrambled.
        users.fieldPutRaw("UserPW", ENCRYPTPROV(""));
        users.fieldPut("UNameNeu", rt::Value("ADMIN"));
        users.fieldPut("UDatumNeu", rt::Value(rt::today()));
        users.fieldPut("UNameAend", rt::Value("ADMIN"));
        users.fieldPut("UDatumAend", rt::Value(rt::today()));
        users.close();
    }
    // The upper-case key on Username is what lets a name be found in any spelling of its letters.
    createIndexes(dataFolder, table,
                  {{"ProvUs_1.ntx", "UserNr"},
                   {"ProvUs_2.ntx", "Upper(Username)"},
                   {"ProvUs_3.ntx", "Upper(NName)"}});
}

// The rights table starts without rows. Its rows belong to a user by UserNr, the key of its first
// index.
void SYSTEMRECHTEDBF(const std::string& dataFolder, std::string_view) {
    const std::string table = os::joinPath(dataFolder, "ProvRech.dbf");
    if (!os::fileExists(table)) {
        dbf::DbServer::create(table, {{"UserNr", 'C', 5, 0},
                                      {"Modul", 'C', 20, 0},
                                      {"Anzeige", 'C', 50, 0},
                                      {"FR", 'L', 1, 0},
                                      {"FW", 'L', 1, 0},
                                      {"FN", 'L', 1, 0},
                                      {"FD", 'L', 1, 0},
                                      {"FP", 'L', 1, 0}});
    }
    createIndexes(dataFolder, table, {{"ProvR_1.ntx", "UserNr"}, {"ProvR_2.ntx", "Upper(Modul)"}});
}

// Stamps the row on which the server stands. NEU fills the creation and the change fields, AEND
// the change fields alone, and another kind writes nothing.
void ANWENDERINFO(dbf::DbServer& server, std::string_view kind) {
    const rt::Value user = GETGLOBAL("USERNAME");
    // Before a login USERNAME is nil; the stamp then gets an empty name instead of failing on the
    // conversion.
    const rt::Value name(rt::trim(user.isString() ? user.asString() : std::string()));
    if (kind == "NEU") {
        server.fieldPut("UNameNeu", name);
        server.fieldPut("UDatumNeu", rt::Value(rt::today()));
    }
    if (kind == "NEU" || kind == "AEND") {
        server.fieldPut("UNameAend", name);
        server.fieldPut("UDatumAend", rt::Value(rt::today()));
    }
}

}  // namespace prov
