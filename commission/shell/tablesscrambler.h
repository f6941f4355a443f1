#pragma once
// The commission program's character scrambler of passwords, rights rows and voucher texts.
//
// A scrambled text is the plain text in the Windows character set, each byte XORed with the
// shared key (framework/scrambler.h), with leading and trailing blanks removed from the result.
// It is written into the table's character field as raw bytes (fieldPutRaw) and keeps the
// plain text's length, so the field width limits the plain text; index keys over such a field
// order and seek the scrambled bytes. Plain ASCII never scrambles to a blank.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov {

// The scrambled bytes of a plain (UTF-8) text. Characters the Windows set lacks become "?".
// The empty text gives the empty text.
std::string ENCRYPTPROV(std::string_view text);

// The plain (UTF-8) text of scrambled bytes. The blanks that pad a stored field are ignored:
// a scrambled text never ends in a blank, so the stored field can be passed as read.
// DECRYPTPROV(ENCRYPTPROV(t)) == t for every text without leading or trailing blanks.
std::string DECRYPTPROV(std::string_view scrambled);

// The plain text of a scrambled field of the server's current row.
std::string plainFieldGet(const dbf::DbServer& server, std::string_view field);
// Writes the scrambled form of a plain text into the field of the current row (raw bytes).
bool scrambledFieldPut(dbf::DbServer& server, std::string_view field, std::string_view plain);

}  // namespace prov
