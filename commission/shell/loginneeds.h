#pragma once
// What the login and the user administration use of the commission tables and the character
// scrambler, which live beside them in this folder. Declared here so that these files say in one
// place what they rely on.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov {

// The character scrambler of passwords and rights rows: byte i of the text XOR (key byte OR
// 0x80), the five key bytes taken in turn, then leading and trailing blanks removed. Works on
// the bytes as stored in the table (code page 850); both directions compute the same.
std::string ENCRYPTPROV(std::string_view text);
std::string DECRYPTPROV(std::string_view text);

// The creators of the user table (with the administrator row when it is made empty) and of the
// rights table, in the data folder; the mode is ignored: they create only a missing file and
// always rebuild the index files.
void SYSTEMUSERDBF(const std::string& dataFolder, std::string_view mode);
void SYSTEMRECHTEDBF(const std::string& dataFolder, std::string_view mode);

// The creation and change stamps of the row the server stands on: "NEU" fills all four with
// USERNAME and today, "AEND" the change stamp only.
void ANWENDERINFO(dbf::DbServer& server, std::string_view kind);

}  // namespace prov
