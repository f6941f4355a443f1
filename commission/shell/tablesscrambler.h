#pragma once
// The commission program's character scrambler of passwords, rights rows and voucher texts.
//
// A scrambled text is the plain text in the Windows character set, each byte XORed with the
// shared key (framework/scrambler.h). It is as long as the plain text, byte for byte, so the
// field width limits the plain text; only blanks at its end are dropped, as the field's
// padding would drop them anyway. It is written into the table's character field as raw bytes
// (fieldPutRaw); index keys over such a field order and seek the scrambled bytes.
//
// Plain ASCII never scrambles to a blank. Five letters do, each under one letter of the key
// (Ú, ×, Ñ, Ø, Ù): at the start such a blank is kept, so that the key stays in step; at the
// end it is lost as padding is, on the storing and the comparing side alike, so texts compared
// in their stored (scrambled) form still match.

#include <string>
#include <string_view>

namespace dbf {
class DbServer;
}

namespace prov {

// The scrambled bytes of a plain (UTF-8) text, one per character, without blanks at the end.
// Characters the Windows set lacks become "?". The empty text gives the empty text.
std::string ENCRYPTPROV(std::string_view text);

// The plain (UTF-8) text of scrambled bytes, without blanks around it. The blanks that pad a
// stored field are ignored, so the stored field can be passed as read.
// DECRYPTPROV(ENCRYPTPROV(t)) == t for every text without blanks around it whose last
// character does not scramble to a blank.
std::string DECRYPTPROV(std::string_view scrambled);

// The plain text of a scrambled field of the server's current row.
std::string plainFieldGet(const dbf::DbServer& server, std::string_view field);
// Writes the scrambled form of a plain text into the field of the current row (raw bytes).
bool scrambledFieldPut(dbf::DbServer& server, std::string_view field, std::string_view plain);

}  // namespace prov
