// Decoding RTF text bytes in the code page in force, and encoding characters for code page 1252.
#include "platform/rtf/rtfcodepage.h"

#include <QByteArrayView>

#include <string>

#include "platform/runtime/codepage.h"

namespace rtf::detail {
namespace {

// 0x80..0x9F; everything else in 1252 is the Latin-1 character of the same number.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  //
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// In these pages a character may take two bytes, so they have no table of 128 characters. decode()
// sends them through a converter that keeps its state, and encode() finds nothing for them.
bool isMultiByte(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

// The name Qt's converters know a code page by.
QByteArray converterName(int codePage) {
    switch (codePage) {
        case 437:
            return "IBM437";
        case 10000:
            return "macintosh";
        default:
            return "windows-" + QByteArray::number(codePage);
    }
}

}  // namespace

char16_t fromCp1252(std::uint8_t byte) {
    if (byte >= 0x80 && byte <= 0x9F) return kHigh[byte - 0x80];
    return byte;
}

int toCp1252(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<int>(c);
    // The rest can only come from the table: 0x20AC stands first in it and gives 0x80. A character
    // found nowhere gives -1.
    for (int i = 0; i < 32; ++i)
        if (kHigh[i] == c) return 0x80 + i;
    return -1;
}

int codePageOfCharset(int charset) {
    switch (charset) {
        case 0:
            return 1252;
        case 2:
            return kSymbolCodePage;
        case 77:
            return 10000;
        case 128:
            return 932;
        case 129:
            return 949;
        case 134:
            return 936;
        case 136:
            return 950;
        case 161:
            return 1253;
        case 162:
            return 1254;
        case 163:
            return 1258;
        case 177:
            return 1255;
        case 178:
            return 1256;
        case 186:
            return 1257;
        case 204:
            return 1251;
        case 222:
            return 874;
        case 238:
            return 1250;
        case 255:
            return 850;
        default:
            return 0;  // 1 (default), 3 (invariant) and the rest
    }
}

// Any number not listed here falls back to kAnsiCodePage.
int knownCodePage(int codePage) {
    switch (codePage) {
        case kSymbolCodePage:
        case 437:
        case 850:
        case 874:
        case 932:
        case 936:
        case 949:
        case 950:
        case 10000:
            return codePage;
        default:
            return codePage >= 1250 && codePage <= 1258 ? codePage : kAnsiCodePage;
    }
}

// Gives the characters of bytes 0x80 to 0xFF, built on first use and then kept. Null means a
// multi-byte page.
const CodePages::HighHalf* CodePages::highHalf(int codePage) {
    auto it = tables_.find(codePage);
    if (it != tables_.end()) return it->second ? &*it->second : nullptr;
    // The entry is made before the multi-byte test, so an empty one remembers the null answer for
    // later calls.
    std::optional<HighHalf>& slot = tables_[codePage];
    if (isMultiByte(codePage)) return nullptr;
    HighHalf& t = slot.emplace();
    // The table starts out as 1252, so an entry that no step below replaces still holds a readable
    // character.
    for (int i = 0; i < 128; ++i) t[std::size_t(i)] = fromCp1252(std::uint8_t(0x80 + i));
    if (codePage == kSymbolCodePage) {
        // Symbol bytes keep their own number, since their meaning depends on the font and not on a
        // code page.
        for (int i = 0; i < 128; ++i) t[std::size_t(i)] = char16_t(0x80 + i);
    } else if (codePage == 850) {
        // The program's own OEM table, as its tables are read.
        for (int i = 0; i < 128; ++i) {
            const std::string utf8 =
                rt::toUtf8(std::string(1, char(0x80 + i)), rt::CodePage::Oem850);
            const QString q = QString::fromUtf8(utf8.data(), qsizetype(utf8.size()));
            if (q.size() == 1) t[std::size_t(i)] = q.at(0).unicode();
        }
    } else if (codePage != kAnsiCodePage) {
        // Without a converter for the page the text stays readable as 1252.
        QStringDecoder decoder(converterName(codePage).constData());
        if (!decoder.isValid()) return &t;
        for (int i = 0; i < 128; ++i) {
            const char byte = char(0x80 + i);
            const QString q = decoder(QByteArrayView(&byte, 1));
            // Each byte is decoded on its own; state left from one must not change the next.
            decoder.resetState();
            // A byte the page leaves unassigned keeps its own number, as in 1252.
            t[std::size_t(i)] = q.size() == 1 && q.at(0) != QChar::ReplacementCharacter
                                    ? q.at(0).unicode()
                                    : char16_t(0x80 + i);
        }
    }
    return &t;
}

QString CodePages::decode(std::string_view bytes, int codePage) {
    if (const HighHalf* t = highHalf(codePage)) {
        // Half a character still waiting from multi-byte text is dropped, because these bytes
        // belong to another page and cannot complete it.
        reset();
        // Exactly one character for each byte, so the loop fills the whole uninitialised buffer.
        QString out(qsizetype(bytes.size()), Qt::Uninitialized);
        QChar* p = out.data();
        for (char c : bytes) {
            const auto b = static_cast<std::uint8_t>(c);
            *p++ = QChar(b < 0x80 ? char16_t(b) : (*t)[b - 0x80]);
        }
        return out;
    }
    // The converter lives on between calls with the same page, so a character whose first byte
    // ends one call is completed by the next. A change of page starts a new one.
    if (multiByteCodePage_ != codePage || !multiByte_) {
        multiByte_.emplace(converterName(codePage).constData());
        multiByteCodePage_ = codePage;
    }
    // Without a converter each byte is read as 1252, so one two-byte character comes out as two.
    if (!multiByte_->isValid()) {
        QString out;
        for (char c : bytes) out += QChar(fromCp1252(static_cast<std::uint8_t>(c)));
        return out;
    }
    return (*multiByte_)(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

// Forgets a first byte still waiting for its second; the converter itself is kept.
void CodePages::reset() {
    if (multiByte_) multiByte_->resetState();
}

// Gives the single byte for a character, or -1 if the page has none or is a multi-byte page. Where
// two bytes share a character, the lower one is returned.
int CodePages::encode(char32_t c, int codePage) {
    if (c < 0x80) return int(c);
    const HighHalf* t = highHalf(codePage);
    if (t == nullptr) return -1;
    for (std::size_t i = 0; i < t->size(); ++i)
        if ((*t)[i] == c) return int(0x80 + i);
    return -1;
}

}  // namespace rtf::detail
