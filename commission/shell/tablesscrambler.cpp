// Scrambles and unscrambles passwords and voucher texts, and reads and writes scrambled fields.

#include "commission/shell/tablesscrambler.h"

#include "framework/scrambler.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/codepage.h"

namespace prov {

namespace {

// The scrambling of both directions: XOR with the key, then blanks removed at both ends.
std::string scramble(std::string_view bytes) {
    std::string out = ENCRYPT(bytes, fw::kScramblerKey);
    const std::size_t first = out.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const std::size_t last = out.find_last_not_of(' ');
    return out.substr(first, last - first + 1);
}

}  // namespace

std::string ENCRYPTPROV(std::string_view text) {
    return scramble(rt::fromUtf8(text, rt::CodePage::Ansi1252));
}

std::string DECRYPTPROV(std::string_view scrambled) {
    while (!scrambled.empty() && scrambled.back() == ' ') scrambled.remove_suffix(1);
    return rt::toUtf8(scramble(scrambled), rt::CodePage::Ansi1252);
}

std::string plainFieldGet(const dbf::DbServer& server, std::string_view field) {
    return DECRYPTPROV(server.fieldGetRaw(field));
}

bool scrambledFieldPut(dbf::DbServer& server, std::string_view field, std::string_view plain) {
    return server.fieldPutRaw(field, ENCRYPTPROV(plain));
}

}  // namespace prov
