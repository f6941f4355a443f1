// Scrambles and unscrambles passwords and voucher texts, and reads and writes scrambled fields.

#include "commission/shell/tablesscrambler.h"

#include "framework/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

void dropTrailingBlanks(std::string_view& bytes) {
    while (!bytes.empty() && bytes.back() == ' ') bytes.remove_suffix(1);
}

}  // namespace

std::string ENCRYPTPROV(std::string_view text) {
    std::string out = ENCRYPT(rt::fromUtf8(text, rt::CodePage::Ansi1252), fw::kScramblerKey);
    // Only the end: a blank at the start stands for a scrambled character, and removing it
    // would put every later character under the wrong key letter.
    std::string_view kept(out);
    dropTrailingBlanks(kept);
    out.resize(kept.size());
    return out;
}

std::string DECRYPTPROV(std::string_view scrambled) {
    dropTrailingBlanks(scrambled);
    return rt::alltrim(rt::toUtf8(ENCRYPT(scrambled, fw::kScramblerKey), rt::CodePage::Ansi1252));
}

std::string plainFieldGet(const dbf::DbServer& server, std::string_view field) {
    return DECRYPTPROV(server.fieldGetRaw(field));
}

bool scrambledFieldPut(dbf::DbServer& server, std::string_view field, std::string_view plain) {
    return server.fieldPutRaw(field, ENCRYPTPROV(plain));
}

}  // namespace prov
