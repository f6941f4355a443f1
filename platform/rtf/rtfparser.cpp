// Tokenising RTF bytes and collecting text, formats, tables and pictures into the reader's model.
#include "platform/rtf/rtfparser.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "platform/rtf/rtfcodepage.h"

namespace rtf::detail {
namespace {

// Deeper groups than this are read as part of the deepest one: a file of nothing but opening
// braces must not use memory in proportion to its size.
constexpr std::size_t kMaxDepth = 400;
// Applies twice: \cellx definitions beyond it are dropped, and finished rows are cut to it.
constexpr std::size_t kMaxCells = 63;  // cells in a row, as far as word processors go
constexpr std::size_t kMaxTabs = 64;
// In UTF-16 units, counted after control characters are removed.
constexpr qsizetype kMaxFontName = 64;

// Where the text of a group goes.
enum class Dest : std::uint8_t {
    Body,        // the document
    Skip,        // nowhere (headers, style sheet, unknown \* groups ...)
    FontTable,   // font names
    ColorTable,  // ';' ends a colour
    Picture,     // hex digits of a \pict
    FieldInst,   // the instruction of a field
    ListText,    // the list marker an older reader would show
    ListProps,   // \pn: list formatting words, no text
};

// The state that a brace saves and restores. openGroup() copies the parent's, so a group starts
// with the formatting around it, and dropping the copy in closeGroup() brings the outer formatting
// back.
struct Group {
    CharProps chr;
    ParaProps para;
    Dest dest = Dest::Body;
    int uc = 1;  // characters to skip after \uN
    // What closing this group finishes.
    bool opensPicture = false;
    // A \pn group sets the list kind on its own copy of the paragraph format; the flag makes
    // closeGroup() hand kind and level to the parent.
    bool opensListProps = false;
    // Tells closeGroup() to remove the instruction text that \field put on fields_.
    bool opensField = false;
};

// clang-format off
enum class W : std::uint8_t {
    // destinations
    FontTbl, ColorTbl, SkipDest, Pict, Field, FldInst, FldRslt, ListText, Pn, ShpPict, BodyDest,
    // document
    Ansi, AnsiCpg, Mac, Pc, Pca, Deff, DefTab, Uc, PaperW, PaperH, MargL, MargR, MargT, MargB,
    // font table
    F, FNil, FRoman, FSwiss, FModern, FScript, FDecor, FTech, FBidi, FCharset,
    // colour table
    Red, Green, Blue,
    // character
    Plain, B, I, Ul, UlDotted, UlDashed, UlWave, UlNone, Strike, Fs, Cf, Cb, Super, Sub,
    NoSuperSub, Up, Dn, V,
    // paragraph
    Pard, Ql, Qr, Qc, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, Tx, Tqr, Tqc, Tqdec, InTbl, Itap,
    PageBB, Ls, Ilvl, PnLvlBlt, PnLvlBody, PnLvl, PnDec, PnLcLtr, PnUcLtr, PnLcRm, PnUcRm,
    // special characters and breaks
    Par, Line, Tab, Page, Sect, Cell, Row, NestCell, NestRow, Char, U, Bin,
    // tables
    TRowD, CellX, ClBrdr, TrBrdr, ParaBrdr, BrdrOn, BrdrOff, BrdrW, TrGapH, TrLeft, TrQl, TrQr,
    TrQc, TrPadd, TrPaddUnit, ClPad, ClPadUnit,
    // pictures
    PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY, BlipKind,
};
// clang-format on

struct WordEntry {
    W word;
    char16_t ch = 0;  // for W::Char
};

// Built once, on the first call. The keys are views of string literals, which live as long as the
// program; a key made from a temporary string would dangle. Lookup is case-sensitive.
const std::unordered_map<std::string_view, WordEntry>& words() {
    static const std::unordered_map<std::string_view, WordEntry> table = [] {
        std::unordered_map<std::string_view, WordEntry> t;
        auto add = [&t](std::initializer_list<std::string_view> names, W w) {
            for (std::string_view n : names) t[n] = WordEntry{w};
        };
        add({"fonttbl"}, W::FontTbl);
        add({"colortbl"}, W::ColorTbl);
        // Headers and footers are skipped: a QTextDocument has no page regions, and the
        // letters draw their own.
        // clang-format off
        add({"stylesheet", "info", "header", "headerl", "headerr", "headerf", "footer", "footerl",
             "footerr", "footerf", "footnote", "annotation", "atnid", "atnauthor", "xe", "tc",
             "txe", "rxe", "nonshppict", "objdata", "objclass", "listtable", "listoverridetable",
             "revtbl", "filetbl", "pntxta", "pntxtb", "template", "do", "nonesttables",
             "bkmkstart", "bkmkend", "shpinst", "themedata", "colorschememapping",
             "latentstyles", "datastore", "rsidtbl", "generator", "pgdsctbl", "userprops",
             "docvar", "xmlnstbl", "mmathPr", "fchars", "lchars", "pgptbl", "falt", "panose",
             "fontemb", "fontfile", "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "ftncn"},
            W::SkipDest);
        // clang-format on
        add({"pict"}, W::Pict);
        add({"field"}, W::Field);
        add({"fldinst"}, W::FldInst);
        add({"fldrslt"}, W::FldRslt);
        add({"pntext", "listtext"}, W::ListText);
        add({"pn"}, W::Pn);
        add({"shppict"}, W::ShpPict);
        // These words leave the destination as it is, so text inside such a group goes where the
        // text around it goes.
        add({"shp", "shprslt", "result", "object"}, W::BodyDest);
        add({"ansi"}, W::Ansi);
        add({"ansicpg"}, W::AnsiCpg);
        add({"mac"}, W::Mac);
        add({"pc"}, W::Pc);
        add({"pca"}, W::Pca);
        add({"deff"}, W::Deff);
        add({"deftab"}, W::DefTab);
        add({"uc"}, W::Uc);
        add({"paperw"}, W::PaperW);
        add({"paperh"}, W::PaperH);
        add({"margl"}, W::MargL);
        add({"margr"}, W::MargR);
        add({"margt"}, W::MargT);
        add({"margb"}, W::MargB);
        add({"f"}, W::F);
        add({"fnil"}, W::FNil);
        add({"froman"}, W::FRoman);
        add({"fswiss"}, W::FSwiss);
        add({"fmodern"}, W::FModern);
        add({"fscript"}, W::FScript);
        add({"fdecor"}, W::FDecor);
        add({"ftech"}, W::FTech);
        add({"fbidi"}, W::FBidi);
        add({"fcharset"}, W::FCharset);
        add({"red"}, W::Red);
        add({"green"}, W::Green);
        add({"blue"}, W::Blue);
        add({"plain"}, W::Plain);
        add({"b"}, W::B);
        add({"i"}, W::I);
        // Double, thick and word underlines have no kind of their own in the model and become
        // single ones.
        add({"ul", "uldb", "ulth", "ulw", "ulthd", "ulldash", "ulthldash"}, W::Ul);
        add({"uld"}, W::UlDotted);
        add({"uldash", "uldashd", "uldashdd", "ulthdash", "ulthdashd", "ulthdashdd"}, W::UlDashed);
        add({"ulwave", "ulhwave", "ululdbwave"}, W::UlWave);
        add({"ulnone"}, W::UlNone);
        add({"strike", "striked"}, W::Strike);
        add({"fs"}, W::Fs);
        add({"cf"}, W::Cf);
        // Three words share one field, so the last one read decides the background.
        add({"cb", "highlight", "chcbpat"}, W::Cb);
        add({"super"}, W::Super);
        add({"sub"}, W::Sub);
        add({"nosupersub"}, W::NoSuperSub);
        add({"up"}, W::Up);
        add({"dn"}, W::Dn);
        add({"v"}, W::V);
        add({"pard"}, W::Pard);
        add({"ql"}, W::Ql);
        add({"qr"}, W::Qr);
        add({"qc"}, W::Qc);
        add({"qj", "qd"}, W::Qj);
        add({"li", "lin"}, W::Li);
        add({"ri", "rin"}, W::Ri);
        add({"fi"}, W::Fi);
        add({"sb"}, W::Sb);
        add({"sa"}, W::Sa);
        add({"sl"}, W::Sl);
        add({"slmult"}, W::SlMult);
        add({"tx", "tb"}, W::Tx);
        add({"tqr"}, W::Tqr);
        add({"tqc"}, W::Tqc);
        add({"tqdec"}, W::Tqdec);
        add({"intbl"}, W::InTbl);
        add({"itap"}, W::Itap);
        add({"pagebb"}, W::PageBB);
        add({"ls"}, W::Ls);
        add({"ilvl"}, W::Ilvl);
        add({"pnlvlblt"}, W::PnLvlBlt);
        add({"pnlvlbody", "pnlvlcont"}, W::PnLvlBody);
        add({"pnlvl"}, W::PnLvl);
        add({"pndec", "pnord", "pncard", "pnordt"}, W::PnDec);
        add({"pnlcltr"}, W::PnLcLtr);
        add({"pnucltr"}, W::PnUcLtr);
        add({"pnlcrm"}, W::PnLcRm);
        add({"pnucrm"}, W::PnUcRm);
        add({"par"}, W::Par);
        add({"line"}, W::Line);
        add({"tab"}, W::Tab);
        add({"page"}, W::Page);
        add({"sect"}, W::Sect);
        add({"cell"}, W::Cell);
        add({"row"}, W::Row);
        // Nested tables are flattened: \nestcell becomes a tab and \nestrow a paragraph end within
        // the outer cell. The \nonesttables group, the substitute text for readers without
        // nesting, is skipped above so that it does not add to this.
        add({"nestcell"}, W::NestCell);
        add({"nestrow"}, W::NestRow);
        add({"u"}, W::U);
        add({"bin"}, W::Bin);
        add({"trowd"}, W::TRowD);
        add({"cellx"}, W::CellX);
        add({"clbrdrt", "clbrdrb", "clbrdrl", "clbrdrr"}, W::ClBrdr);
        add({"trbrdrt", "trbrdrb", "trbrdrl", "trbrdrr", "trbrdrh", "trbrdrv"}, W::TrBrdr);
        add({"brdrt", "brdrb", "brdrl", "brdrr", "brdrbtw", "brdrbar", "box"}, W::ParaBrdr);
        add({"brdrs", "brdrth", "brdrsh", "brdrdb", "brdrdot", "brdrdash", "brdrhair", "brdrdashsm",
             "brdrdashd", "brdrdashdd", "brdrtriple", "brdrinset", "brdroutset", "brdrwavy",
             "brdrengrave", "brdremboss"},
            W::BrdrOn);
        add({"brdrnone", "brdrnil", "brdrtbl"}, W::BrdrOff);
        add({"brdrw"}, W::BrdrW);
        add({"trgaph"}, W::TrGapH);
        add({"trleft"}, W::TrLeft);
        // Paddings, the side in the entry's character: 0 left, 1 top, 2 right, 3 bottom. Word
        // processors write a cell's left padding as \clpadt and its top one as \clpadl; the
        // reader and the writer take them the same way, so that files go both ways.
        const std::tuple<std::string_view, std::string_view, char16_t> paddings[] = {
            {"trpaddl", "trpaddfl", 0}, {"trpaddt", "trpaddft", 1}, {"trpaddr", "trpaddfr", 2},
            {"trpaddb", "trpaddfb", 3}, {"clpadt", "clpadft", 0},   {"clpadl", "clpadfl", 1},
            {"clpadr", "clpadfr", 2},   {"clpadb", "clpadfb", 3},
        };
        // The first letter tells the row words (\trpadd...) from the cell words (\clpadd... and
        // \clpad...).
        for (const auto& [name, unit, side] : paddings) {
            const bool row = name[0] == 't';
            // The character field serves as the side index here: "trpaddb" becomes TrPadd with 3,
            // which controlWord() uses as the index into PadWords.
            t[name] = WordEntry{row ? W::TrPadd : W::ClPad, side};
            t[unit] = WordEntry{row ? W::TrPaddUnit : W::ClPadUnit, side};
        }
        add({"trql"}, W::TrQl);
        add({"trqr"}, W::TrQr);
        add({"trqc"}, W::TrQc);
        add({"picw"}, W::PicW);
        add({"pich"}, W::PicH);
        add({"picwgoal"}, W::PicWGoal);
        add({"pichgoal"}, W::PicHGoal);
        add({"picscalex"}, W::PicScaleX);
        add({"picscaley"}, W::PicScaleY);
        add({"pngblip", "jpegblip", "emfblip", "wmetafile", "dibitmap", "wbitmap", "macpict",
             "pmmetafile"},
            W::BlipKind);
        const std::pair<std::string_view, char16_t> chars[] = {
            {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
            {"bullet", 0x2022},  {"endash", 0x2013},  {"emdash", 0x2014},    {"enspace", 0x2002},
            {"emspace", 0x2003}, {"qmspace", 0x2005}, {"zwj", 0x200D},       {"zwnj", 0x200C},
            {"zwbo", 0x200B},
        };
        for (const auto& [name, ch] : chars) t[name] = WordEntry{W::Char, ch};
        return t;
    }();
    return table;
}

// Destinations that may stand behind \* and are read all the same.
bool readWhenStarred(W w) {
    return w == W::FldInst || w == W::ShpPict || w == W::Pn || w == W::ListText;
}

// For lengths that may be negative, such as indents. Lengths that may not are clamped from 0 where
// they are read.
int clampLength(int v) {
    return std::clamp(v, -kMaxLength, kMaxLength);
}

bool isHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// Expects a character that isHex() accepts: 'f' gives 5 + 10 = 15.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return c - 'A' + 10;
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// The target of a HYPERLINK field instruction, empty for every other field.
QString hyperlinkTarget(const QString& instruction) {
    // The instruction arrives with its escapes resolved. HYPERLINK \l "intro" gives "#intro", and
    // an instruction that starts with another word, such as PAGE, gives an empty string.
    QString s = instruction.trimmed();
    if (!s.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return {};
    // 9 is the length of "HYPERLINK".
    s = s.mid(9).trimmed();
    QString prefix;
    if (s.startsWith(QLatin1String("\\l"))) {
        // The \l switch names a place within the document, which is marked by a leading '#'.
        prefix = QStringLiteral("#");
        s = s.mid(2).trimmed();
    }
    QString target;
    if (s.startsWith(QLatin1Char('"'))) {
        const qsizetype end = s.indexOf(QLatin1Char('"'), 1);
        // The second argument of mid() is a length, so a closing quote at index 6 leaves 5
        // characters. Without a closing quote the rest of the instruction is the target.
        target = end < 0 ? s.mid(1) : s.mid(1, end - 1);
    } else {
        const qsizetype end = s.indexOf(QLatin1Char(' '));
        target = end < 0 ? s : s.left(end);
    }
    // Tested before the prefix is added, so that \l without a name does not yield a lone "#".
    if (target.isEmpty()) return {};
    return prefix + target;
}

// The first character that is not a space decides: "3." is Decimal, "b)" is LowerAlpha, and "(1)"
// is Bullet because of its bracket. Roman numerals count as letters. An empty marker gives Bullet.
ListKind guessListKind(const QString& marker) {
    for (QChar c : marker) {
        if (c.isSpace()) continue;
        if (c.isDigit()) return ListKind::Decimal;
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return ListKind::LowerAlpha;
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return ListKind::UpperAlpha;
        return ListKind::Bullet;
    }
    return ListKind::Bullet;
}

// Reads the bytes once from front to back. The group stack holds what braces restore; the
// paragraph, row, table, font and colour being read are kept outside it, since they go on across
// braces. Finished parts move into m_. An object is good for one run(), which gives its model
// away.
class Parser {
public:
    explicit Parser(std::string_view s) : s_(s) {}

    // Bytes before the first '{' are passed over, and reading stops when the outermost group
    // closes, so anything after it is ignored. Each branch moves pos_ forward, which is what ends
    // the loop.
    Model run() {
        pos_ = s_.find('{');
        // Without any brace the loop does not run, and the result is an empty model.
        if (pos_ == std::string_view::npos) pos_ = s_.size();
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '{') {
                ++pos_;
                openGroup();
            } else if (c == '}') {
                ++pos_;
                closeGroup();
                if (groups_.empty()) break;
            } else if (c == '\\') {
                controlSequence();
            } else if (c == '\r' || c == '\n') {
                // Line breaks in the file are layout of the source and no text. A paragraph ends
                // with \par or with a backslash before the line break.
                ++pos_;
            } else {
                textStretch();
            }
        }
        finish();
        return std::move(m_);
    }

private:
    // Needs an open group; back() of an empty vector is undefined.
    Group& g() { return groups_.back(); }

    // ---- groups

    void openGroup() {
        skipCount_ = 0;
        // The two bytes of a character cannot stand on different sides of a brace, so a lone first
        // byte is dropped here.
        pages_.reset();
        if (groups_.size() >= kMaxDepth) {
            // Braces that are not pushed are counted, so that closeGroup() matches the same number
            // of closing braces before it pops a real group.
            ++ignoredDepth_;
            return;
        }
        if (groups_.empty()) {
            groups_.emplace_back();
        } else {
            // The copy takes over the destination too, so everything nested in a skipped group is
            // skipped. The flags are cleared because only the group that met the word may finish
            // it; otherwise one picture would be added at each inner brace.
            Group child = groups_.back();
            child.opensPicture = child.opensListProps = child.opensField = false;
            groups_.push_back(std::move(child));
        }
        starred_ = false;
    }

    void closeGroup() {
        skipCount_ = 0;
        pages_.reset();
        starred_ = false;
        // Ignored groups are the innermost ones, so their closing braces come first.
        if (ignoredDepth_ > 0) {
            --ignoredDepth_;
            return;
        }
        if (groups_.empty()) return;
        // Stores an entry that had no ';'. A subgroup such as \*\falt has the destination Skip by
        // now and leaves the entry around it open.
        if (g().dest == Dest::FontTable) finishFont();
        // The closing brace of the document ends its last paragraph with the formatting in force.
        if (groups_.size() == 1 && !para_.runs.empty()) endParagraph(Ending::Final);
        // Moved out before the pop, so that its flags can still be read while g() already means
        // the parent.
        Group closed = std::move(groups_.back());
        groups_.pop_back();
        if (closed.opensField && !fields_.empty()) fields_.pop_back();
        // With the outermost group gone there is no parent to receive list properties or a
        // picture.
        if (groups_.empty()) return;
        if (closed.opensListProps) {
            // {\pn\pnlvlblt} sets Bullet on the inner copy only; this carries it to the paragraph
            // that the group stands in.
            g().para.list = closed.para.list;
            g().para.listLevel = closed.para.listLevel;
        }
        if (closed.opensPicture && picture_ >= 0) {
            // The run takes the parent's formatting, and thereby its link. In hidden text or
            // outside the body no run is made, though the picture stays in m_.pictures, so the
            // indexes of other runs hold.
            if (g().dest == Dest::Body && !g().chr.hidden) {
                Run run;
                run.chr = g().chr;
                run.picture = picture_;
                para_.runs.push_back(std::move(run));
            }
            // Picture words and data are ignored from here until the next \pict.
            picture_ = -1;
        }
    }

    // ---- scanning

    void controlSequence() {
        ++pos_;  // the backslash
        // A backslash as the last byte of the file stands for nothing.
        if (pos_ >= s_.size()) return;
        const char c = s_[pos_];
        if (!isLetter(c)) {
            ++pos_;
            controlSymbol(c);
            return;
        }
        const std::size_t start = pos_;
        while (pos_ < s_.size() && isLetter(s_[pos_])) ++pos_;
        // Cut at 32 letters, which is longer than any name in the table, so an overlong word is
        // simply unknown. pos_ has passed the whole word all the same.
        const std::string_view name = s_.substr(start, std::min<std::size_t>(pos_ - start, 32));
        bool negative = false;
        // A minus belongs to the word only when a digit follows; otherwise it stays in place and
        // is read as text.
        if (pos_ + 1 < s_.size() && s_[pos_] == '-' && isDigit(s_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        bool hasParam = false;
        long long value = 0;
        while (pos_ < s_.size() && isDigit(s_[pos_])) {
            hasParam = true;
            // Further digits are consumed but no longer counted, so the value stays far below the
            // limit of long long.
            if (value < 10000000000LL) value = value * 10 + (s_[pos_] - '0');
            ++pos_;
        }
        // One space ends the word and belongs to it; a second space is text.
        if (pos_ < s_.size() && s_[pos_] == ' ') ++pos_;
        if (negative) value = -value;
        // Brings the value into the range of int before the cast: \fs99999999999 arrives as
        // 2147483647.
        value = std::clamp<long long>(value, -2147483647LL, 2147483647LL);
        controlWord(name, hasParam, static_cast<int>(value));
    }

    void controlSymbol(char c) {
        if (c == '*') {
            // Nothing is decided yet; the token that follows settles whether the group is read.
            starred_ = true;
            return;
        }
        // A symbol right after \* names no destination, so the group is skipped together with the
        // symbol.
        if (takeStarred()) return;
        switch (c) {
            case '\'': {
                int byte = -1;
                if (pos_ + 1 < s_.size() && isHex(s_[pos_]) && isHex(s_[pos_ + 1])) {
                    // \'82 gives 8 * 16 + 2 = 130.
                    byte = hexValue(s_[pos_]) * 16 + hexValue(s_[pos_ + 1]);
                    pos_ += 2;
                } else if (pos_ < s_.size() && isHex(s_[pos_])) {
                    ++pos_;  // one digit and then damage: nothing sensible to show
                }
                if (byte < 0) return;
                if (skipCount_ > 0) {
                    --skipCount_;
                    return;
                }
                if (g().dest == Dest::Picture) return;
                const char b = static_cast<char>(byte);
                // Bytes go in one at a time, and pages_ holds the first half of a two-byte
                // character until the next call. A reset between two \'xx would lose such
                // characters.
                deliver(pages_.decode(std::string_view(&b, 1), codePage()));
                return;
            }
            case '\\':
            case '{':
            case '}':
                deliverSymbol(QChar(QLatin1Char(c)));
                return;
            case '~':
                deliverSymbol(QChar(0x00A0));
                return;
            case '-':
                deliverSymbol(QChar(0x00AD));
                return;
            case '_':
                deliverSymbol(QChar(0x2011));
                return;
            case '\r':
            case '\n':
                // A backslash before a line break means the same as \par.
                if (g().dest == Dest::Body) endParagraph(Ending::Par);
                return;
            default:
                return;  // \| \: and unknown symbols
        }
    }

    void deliverSymbol(QChar ch) {
        if (skipCount_ > 0) {
            --skipCount_;
            return;
        }
        deliver(QString(ch));
    }

    // A control word or text right after \* decides: only known destinations are read.
    bool takeStarred() {
        // True tells the caller to drop its token. controlWord() does not use this function,
        // because a word after \* may be a destination that is read.
        if (!starred_) return false;
        starred_ = false;
        g().dest = Dest::Skip;
        return true;
    }

    void textStretch() {
        const std::size_t start = pos_;
        while (pos_ < s_.size()) {
            const char c = s_[pos_];
            if (c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n') break;
            ++pos_;
        }
        // pos_ is already behind the stretch, so leaving here drops the text without reading it
        // again.
        if (groups_.empty() || takeStarred()) return;
        std::string_view bytes = s_.substr(start, pos_ - start);
        if (skipCount_ > 0) {
            const std::size_t n = std::min<std::size_t>(bytes.size(), skipCount_);
            skipCount_ -= static_cast<int>(n);
            bytes.remove_prefix(n);
        }
        switch (g().dest) {
            case Dest::Skip:
                return;
            case Dest::Picture:
                // Picture data are hex digits and must not pass through a code page.
                pictureHex(bytes);
                return;
            default:
                break;
        }
        // Control bytes other than the tab are no text.
        std::string kept;
        kept.reserve(bytes.size());
        for (char b : bytes)
            if (b == '\t' || static_cast<std::uint8_t>(b) >= 0x20) kept += b;
        deliver(pages_.decode(kept, codePage()));
    }

    // The code page of text bytes here: the current font's, else the document's. In the font
    // table it is the code page of the font being read.
    int codePage() const {
        // 0 stands for "the font names none" all through, both from codePageOfCharset() and in
        // fontCodePages_, and leads to the document's code page at the end.
        int fromFont = 0;
        if (groups_.back().dest == Dest::FontTable) {
            if (fontCharset_ >= 0) fromFont = codePageOfCharset(fontCharset_);
        } else {
            const int font = groups_.back().chr.font;
            // Font -1 means the default font, which is looked up now and not at \plain, so a later
            // \deff still counts. A font that is not in the table uses the document's code page.
            const auto it = fontCodePages_.find(font < 0 ? m_.defaultFont : font);
            if (it != fontCodePages_.end()) fromFont = it->second;
        }
        return fromFont != 0 ? fromFont : documentCodePage_;
    }

    // Text for the current destination.
    void deliver(const QString& text) {
        if (text.isEmpty() || groups_.empty()) return;
        Group& grp = g();
        switch (grp.dest) {
            case Dest::Body:
                // Hidden text is dropped here and does not reach the model.
                if (grp.chr.hidden) return;
                appendBodyText(text, grp.chr);
                return;
            case Dest::FontTable:
                for (QChar c : text) {
                    if (c == QLatin1Char(';')) {
                        // One group may hold several entries, each ended by ';'.
                        finishFont();
                    } else {
                        // The name can come in pieces, for example plain letters with a \'xx
                        // between them, so it is appended to.
                        fontEntry_.name += c;
                        fontEntryOpen_ = true;
                    }
                }
                return;
            case Dest::ColorTable:
                for (QChar c : text) {
                    // Only the ';' matters. In "\colortbl;\red255;" the first ';' adds an empty
                    // colour at index 0 and the second adds red at index 1, so \cf1 is red and
                    // \cf0 is automatic.
                    if (c != QLatin1Char(';')) continue;
                    if (colorGiven_) {
                        m_.colors.emplace_back(QColor(red_, green_, blue_));
                    } else {
                        m_.colors.emplace_back(std::nullopt);
                    }
                    // The next colour starts at zero, so a component it leaves out counts as 0.
                    red_ = green_ = blue_ = 0;
                    colorGiven_ = false;
                }
                return;
            case Dest::FieldInst:
                // Goes to the innermost open field. The text may come in several runs, split by
                // formatting words or inner groups.
                if (!fields_.empty()) fields_.back() += text;
                return;
            case Dest::ListText:
                // Collected until the next endParagraph(), which takes it as that paragraph's
                // marker.
                listText_ += text;
                return;
            default:
                return;
        }
    }

    void appendBodyText(QString text, const CharProps& chr) {
        // Control characters (from \'xx or \uN) have no place in the text, nor have the
        // characters Qt uses for paragraph ends and embedded objects.
        text.removeIf([](QChar c) {
            const char16_t u = c.unicode();
            return (u < 0x20 && u != u'\t') || u == 0x7F || u == 0x2029 || u == 0xFFFC;
        });
        // An empty run must not arise: empty text is the sign of a picture, and an empty list of
        // runs tells other methods that the paragraph has no content yet.
        if (text.isEmpty()) return;
        if (!para_.runs.empty()) {
            Run& last = para_.runs.back();
            // Equal formatting extends the last run, so text split by braces or escapes becomes
            // one run again. A picture's run is not extended.
            if (last.picture < 0 && last.chr == chr) {
                last.text += text;
                return;
            }
        }
        Run run;
        run.text = text;
        run.chr = chr;
        para_.runs.push_back(std::move(run));
    }

    // Characters that are not hex digits are passed over. The first digit of a pair waits in
    // nibble_ across calls, because a line break may fall between the two digits.
    void pictureHex(std::string_view bytes) {
        if (picture_ < 0) return;
        QByteArray& data = m_.pictures[static_cast<std::size_t>(picture_)].data;
        for (char c : bytes) {
            if (!isHex(c)) continue;
            if (nibble_ < 0) {
                nibble_ = hexValue(c);
            } else {
                // "4D" leaves 4 in nibble_ and then appends 4 * 16 + 13 = 77.
                data.append(static_cast<char>(nibble_ * 16 + hexValue(c)));
                nibble_ = -1;
            }
        }
    }

    // ---- control words

    void controlWord(std::string_view name, bool hasParam, int param) {
        if (groups_.empty()) return;
        pages_.reset();  // the bytes of a character stand together
        const auto& table = words();
        const auto it = table.find(name);
        // Comes before the test for unknown words: an unknown word after \* discards its group,
        // while an unknown word elsewhere is ignored and the text after it is read.
        if (starred_) {
            starred_ = false;
            if (it == table.end() || !readWhenStarred(it->second.word)) {
                g().dest = Dest::Skip;
                return;
            }
        }
        if (it == table.end()) {
            if (skipCount_ > 0) skipCount_ = 0;
            return;
        }
        const W w = it->second.word;
        // Handled before the test for Skip. The raw bytes may contain braces and backslashes, so
        // they must be jumped over in a skipped group too, or the groups would no longer match.
        if (w == W::Bin) {
            binary(hasParam ? param : 0);
            return;
        }
        Group& grp = g();
        // No word changes anything in a skipped group; formatting, tables and pictures inside it
        // leave no trace.
        if (grp.dest == Dest::Skip) return;
        if (w != W::Char && w != W::U) skipCount_ = 0;
        const int p = hasParam ? param : 0;
        const bool on = !hasParam || param != 0;  // \b and \b1 switch on, \b0 off

        switch (w) {
            // destinations
            case W::FontTbl:
                // Set on the group, so the inner groups that hold single entries inherit it and
                // the closing brace ends it.
                grp.dest = Dest::FontTable;
                return;
            case W::ColorTbl:
                grp.dest = Dest::ColorTable;
                red_ = green_ = blue_ = 0;
                colorGiven_ = false;
                return;
            case W::SkipDest:
                grp.dest = Dest::Skip;
                return;
            case W::Pict:
                grp.dest = Dest::Picture;
                grp.opensPicture = true;
                // The entry exists from the start so that size words and data can fill it in any
                // order. It is reached by index, because later pictures may move the vector's
                // storage.
                m_.pictures.emplace_back();
                picture_ = static_cast<int>(m_.pictures.size()) - 1;
                nibble_ = -1;
                return;
            case W::Field:
                grp.opensField = true;
                fields_.emplace_back();
                return;
            case W::FldInst:
                // An instruction without a field around it has nowhere to go and is skipped.
                grp.dest = fields_.empty() ? Dest::Skip : Dest::FieldInst;
                return;
            case W::FldRslt:
                grp.dest = Dest::Body;
                if (!fields_.empty()) {
                    // Works because the instruction group stands before the result group and has
                    // been collected by now.
                    const QString href = hyperlinkTarget(fields_.back());
                    // Set on this group only, so inner groups inherit the link and it ends with
                    // the result's closing brace.
                    if (!href.isEmpty()) grp.chr.href = href;
                }
                return;
            case W::ListText:
                grp.dest = Dest::ListText;
                return;
            case W::Pn:
                grp.opensListProps = true;
                grp.dest = Dest::ListProps;
                // Decimal is the starting value; the words that follow in the group replace it.
                grp.para.list = ListKind::Decimal;
                grp.para.listLevel = 0;
                return;
            case W::ShpPict:
            case W::BodyDest:
                return;

            // document
            case W::Ansi:
                documentCodePage_ = kAnsiCodePage;
                return;
            case W::AnsiCpg:
                // The last code page word read holds, so \ansi\ansicpg1250 is settled by \ansicpg.
                documentCodePage_ = knownCodePage(p);
                return;
            case W::Mac:
                documentCodePage_ = 10000;
                return;
            case W::Pc:
                documentCodePage_ = 437;
                return;
            case W::Pca:
                documentCodePage_ = 850;
                return;
            case W::Deff:
                m_.defaultFont = p;
                return;
            case W::DefTab:
                // A missing, zero or negative distance keeps the default of 720 twips.
                if (p > 0) m_.defaultTab = std::min(p, kMaxLength);
                return;
            case W::Uc:
                grp.uc = std::clamp(p, 0, 10);
                return;
            case W::PaperW:
                m_.page.paperWidth = std::clamp(p, 0, kMaxLength);
                return;
            case W::PaperH:
                m_.page.paperHeight = std::clamp(p, 0, kMaxLength);
                return;
            case W::MargL:
                m_.page.marginLeft = std::clamp(p, 0, kMaxLength);
                return;
            case W::MargR:
                m_.page.marginRight = std::clamp(p, 0, kMaxLength);
                return;
            case W::MargT:
                m_.page.marginTop = std::clamp(p, 0, kMaxLength);
                return;
            case W::MargB:
                m_.page.marginBottom = std::clamp(p, 0, kMaxLength);
                return;

            // font table (\f is a character format outside it)
            case W::F:
                if (grp.dest == Dest::FontTable) {
                    // Stores an entry that neither ';' nor a brace has ended before the next one
                    // begins.
                    finishFont();
                    fontIndex_ = p;
                    fontEntry_ = FontEntry{};
                    fontCharset_ = -1;
                    // Open even before a name arrives, so a font without a name is stored with its
                    // family and charset.
                    fontEntryOpen_ = true;
                } else {
                    grp.chr.font = p;
                }
                return;
            case W::FNil:
                fontEntry_.family = FontFamily::Nil;
                return;
            case W::FRoman:
                fontEntry_.family = FontFamily::Roman;
                return;
            case W::FSwiss:
                fontEntry_.family = FontFamily::Swiss;
                return;
            case W::FModern:
                fontEntry_.family = FontFamily::Modern;
                return;
            case W::FScript:
                fontEntry_.family = FontFamily::Script;
                return;
            case W::FDecor:
                fontEntry_.family = FontFamily::Decor;
                return;
            case W::FTech:
                fontEntry_.family = FontFamily::Tech;
                return;
            case W::FBidi:
                fontEntry_.family = FontFamily::Bidi;
                return;
            case W::FCharset:
                fontEntry_.charset = std::clamp(p, 0, 255);
                // Kept apart from the entry's charset, whose default of 0 could not be told from
                // an explicit \fcharset0; -1 means that none was given.
                fontCharset_ = fontEntry_.charset;
                return;

            case W::Red:
                red_ = std::clamp(p, 0, 255);
                // Tells black from automatic: \red0\green0\blue0 is a colour, while a bare ';' is
                // none.
                colorGiven_ = true;
                return;
            case W::Green:
                green_ = std::clamp(p, 0, 255);
                colorGiven_ = true;
                return;
            case W::Blue:
                blue_ = std::clamp(p, 0, 255);
                colorGiven_ = true;
                return;

            // character
            case W::Plain: {
                // The link comes from the field and is no character format, so \plain keeps it
                // while it resets the rest, hidden text included.
                QString href = grp.chr.href;
                grp.chr = CharProps{};
                grp.chr.href = href;
                return;
            }
            case W::B:
                grp.chr.bold = on;
                return;
            case W::I:
                grp.chr.italic = on;
                return;
            case W::Ul:
                grp.chr.underline = on ? Underline::Single : Underline::None;
                return;
            case W::UlDotted:
                grp.chr.underline = on ? Underline::Dotted : Underline::None;
                return;
            case W::UlDashed:
                grp.chr.underline = on ? Underline::Dashed : Underline::None;
                return;
            case W::UlWave:
                grp.chr.underline = on ? Underline::Wave : Underline::None;
                return;
            case W::UlNone:
                grp.chr.underline = Underline::None;
                return;
            case W::Strike:
                grp.chr.strike = on;
                return;
            case W::Fs:
                // In half points: 24 is 12 pt, used for a missing, zero or negative size. Other
                // sizes lie between 1 and 1638 pt.
                grp.chr.halfPoints = p > 0 ? std::clamp(p, 2, 3276) : 24;
                return;
            case W::Cf:
                grp.chr.color = std::max(p, 0);
                return;
            case W::Cb:
                grp.chr.background = std::max(p, 0);
                return;
            case W::Super:
                grp.chr.vertical = VerticalPos::Super;
                return;
            case W::Sub:
                grp.chr.vertical = VerticalPos::Sub;
                return;
            case W::NoSuperSub:
                grp.chr.vertical = VerticalPos::Normal;
                return;
            case W::Up:
                grp.chr.vertical = (hasParam && p == 0) ? VerticalPos::Normal : VerticalPos::Super;
                return;
            case W::Dn:
                grp.chr.vertical = (hasParam && p == 0) ? VerticalPos::Normal : VerticalPos::Sub;
                return;
            case W::V:
                grp.chr.hidden = on;
                return;

            // paragraph
            case W::Pard:
                // Also takes the paragraph out of the table and its list, so \intbl or \ls must
                // come again after \pard.
                grp.para = ParaProps{};
                // An alignment word that still waits for its \tx goes with the old tab stops.
                tabKind_ = TabKind::Left;
                return;
            case W::Ql:
                grp.para.align = Align::Left;
                return;
            case W::Qr:
                grp.para.align = Align::Right;
                return;
            case W::Qc:
                grp.para.align = Align::Center;
                return;
            case W::Qj:
                grp.para.align = Align::Justify;
                return;
            case W::Li:
                grp.para.leftIndent = clampLength(p);
                return;
            case W::Ri:
                grp.para.rightIndent = clampLength(p);
                return;
            case W::Fi:
                grp.para.firstIndent = clampLength(p);
                return;
            case W::Sb:
                grp.para.spaceBefore = std::clamp(p, 0, kMaxLength);
                return;
            case W::Sa:
                grp.para.spaceAfter = std::clamp(p, 0, kMaxLength);
                return;
            case W::Sl:
                // Keeps its sign, which tells "at least" from "exactly".
                grp.para.lineSpacing = clampLength(p);
                return;
            case W::SlMult:
                grp.para.lineMultiple = on;
                return;
            case W::Tx:
                if (grp.para.tabs.size() < kMaxTabs)
                    grp.para.tabs.push_back(TabStop{std::clamp(p, 0, kMaxLength), tabKind_});
                // A kind holds for one stop: \tqr\tx1440\tx2880 gives a right tab at 1440 and a
                // left tab at 2880.
                tabKind_ = TabKind::Left;
                return;
            case W::Tqr:
                tabKind_ = TabKind::Right;
                return;
            case W::Tqc:
                tabKind_ = TabKind::Center;
                return;
            case W::Tqdec:
                tabKind_ = TabKind::Decimal;
                return;
            case W::InTbl:
                grp.para.inTable = on;
                return;
            case W::Itap:
                // Only a depth marks table text; \itap0 is written for other paragraphs as well.
                if (p > 0) grp.para.inTable = true;
                return;
            case W::PageBB:
                grp.para.pageBreakBefore = on;
                return;
            case W::Ls:
                grp.para.listId = std::max(p, 0);
                // \ls0 takes the paragraph out of its list. A positive number leaves the kind
                // open, and endParagraph() guesses it from the marker text.
                if (p <= 0) grp.para.list = ListKind::None;
                return;
            case W::Ilvl:
                grp.para.listLevel = std::clamp(p, 0, 8);
                return;
            case W::PnLvlBlt:
                grp.para.list = ListKind::Bullet;
                return;
            case W::PnLvlBody:
                // A numbering kind already chosen, such as Roman from \pnucrm, is kept; only none
                // or a bullet is replaced.
                if (grp.para.list == ListKind::None || grp.para.list == ListKind::Bullet)
                    grp.para.list = ListKind::Decimal;
                return;
            case W::PnLvl:
                if (grp.para.list == ListKind::None) grp.para.list = ListKind::Decimal;
                // \pnlvl counts from 1 and the model from 0: \pnlvl1 gives level 0, and so does
                // the word without a number.
                grp.para.listLevel = std::clamp(p - 1, 0, 8);
                return;
            case W::PnDec:
                grp.para.list = ListKind::Decimal;
                return;
            case W::PnLcLtr:
                grp.para.list = ListKind::LowerAlpha;
                return;
            case W::PnUcLtr:
                grp.para.list = ListKind::UpperAlpha;
                return;
            case W::PnLcRm:
                grp.para.list = ListKind::LowerRoman;
                return;
            case W::PnUcRm:
                grp.para.list = ListKind::UpperRoman;
                return;

            // breaks and characters
            case W::Par:
            case W::Sect:
            case W::NestRow:
                // A section break is no more than a paragraph end to the model.
                if (grp.dest == Dest::Body) endParagraph(Ending::Par);
                return;
            case W::Line:
                // The line separator keeps both lines in one paragraph; appendBodyText() lets it
                // pass.
                deliver(QString(QChar(0x2028)));
                return;
            case W::Tab:
            case W::NestCell:
                deliver(QStringLiteral("\t"));
                return;
            case W::Page:
                // Page breaks inside a table are ignored.
                if (grp.dest != Dest::Body || grp.para.inTable) return;
                if (para_.runs.empty()) {
                    // With nothing in the paragraph yet, the break waits for endParagraph() to put
                    // it before that paragraph. Ending the paragraph here would leave an empty one
                    // on the page.
                    pendingPageBreak_ = true;
                } else {
                    // Text before the break forms a paragraph that carries the break after it;
                    // text behind the break starts a new one.
                    endParagraph(Ending::Page);
                }
                return;
            case W::Cell:
                if (grp.dest == Dest::Body) endCell();
                return;
            case W::Row:
                if (grp.dest == Dest::Body) endRow();
                return;
            case W::Char:
                if (skipCount_ > 0) {
                    --skipCount_;
                    return;
                }
                deliver(QString(QChar(it->second.ch)));
                return;
            case W::U: {
                skipCount_ = 0;
                int code = hasParam ? param : 0;
                if (code < 0) code += 65536;
                if (code > 0 && code <= 0xFFFF && grp.dest != Dest::Picture)
                    deliver(QString(QChar(static_cast<char16_t>(code))));
                skipCount_ = grp.uc;
                return;
            }

            // tables
            case W::TRowD:
                // Starts a new definition and clears the waiting border and padding words. Without
                // \trowd the next row uses the old definition again, since endRow() copies
                // rowDef_.
                rowDef_ = RowDef{};
                border_ = BorderTarget::None;
                cellBorder_ = rowBorder_ = false;
                rowPad_ = cellPad_ = PadWords{};
                return;
            case W::CellX:
                // The three lists grow together, so an index is valid in all of them or in none.
                if (rowDef_.cellRight.size() < kMaxCells) {
                    const bool bordered = cellBorder_ || rowBorder_;
                    rowDef_.cellRight.push_back(std::clamp(p, -kMaxLength, kMaxLength));
                    rowDef_.cellBorder.push_back(bordered);
                    // A border without any \brdrw so far gets 10 twips, so that 0 goes on meaning
                    // no border.
                    if (bordered && rowDef_.borderWidth == 0) rowDef_.borderWidth = 10;
                    rowDef_.cellPadding.push_back(cellPad_.padding());
                }
                // Words for a cell stand before its \cellx and must not pass to the next cell. The
                // row's border and padding stay until \trowd.
                cellBorder_ = false;
                cellPad_ = PadWords{};
                border_ = BorderTarget::None;
                return;
            case W::ClBrdr:
                border_ = BorderTarget::Cell;
                return;
            case W::TrBrdr:
                border_ = BorderTarget::Row;
                return;
            case W::ParaBrdr:
                // Without a target, the line and width words that follow a paragraph border leave
                // the table's borders alone.
                border_ = BorderTarget::None;
                return;
            case W::BrdrOn:
                if (border_ == BorderTarget::Cell) cellBorder_ = true;
                if (border_ == BorderTarget::Row) rowBorder_ = true;
                return;
            case W::BrdrOff:
                // Does not clear the flags: one side without a line says nothing about the other
                // sides, which may have set the flag already.
                return;
            case W::BrdrW:
                if (border_ != BorderTarget::None)
                    rowDef_.borderWidth = std::max(rowDef_.borderWidth, std::clamp(p, 0, 1000));
                return;
            case W::TrGapH:
                rowDef_.gap = std::clamp(p, 0, 10000);
                return;
            case W::TrLeft:
                rowDef_.left = clampLength(p);
                return;
            case W::TrPadd:
            case W::ClPad:
            case W::TrPaddUnit:
            case W::ClPadUnit: {
                PadWords& pad = w == W::TrPadd || w == W::TrPaddUnit ? rowPad_ : cellPad_;
                const std::size_t side = it->second.ch;
                if (w == W::TrPadd || w == W::ClPad)
                    pad.value[side] = std::clamp(p, 0, 10000);
                else
                    pad.unit[side] = p;
                // Worked out after each word because value and unit may come in either order:
                // \trpaddl108 alone leaves -1 for the left side, and \trpaddfl3 then makes it 108.
                // A cell's padding is read at \cellx instead.
                rowDef_.padding = rowPad_.padding();
                return;
            }
            case W::TrQl:
                rowDef_.align = Align::Left;
                return;
            case W::TrQr:
                rowDef_.align = Align::Right;
                return;
            case W::TrQc:
                rowDef_.align = Align::Center;
                return;

            // pictures
            case W::PicW:
            case W::PicH:
            case W::PicWGoal:
            case W::PicHGoal:
            case W::PicScaleX:
            case W::PicScaleY:
            case W::BlipKind:
                pictureWord(w, name, hasParam, p);
                return;
            // Taken care of before the switch.
            case W::Bin:
                return;
        }
    }

    void pictureWord(W w, std::string_view name, bool hasParam, int p) {
        // Size words count only directly in a picture's group, not in a subgroup with another
        // destination.
        if (picture_ < 0 || g().dest != Dest::Picture) return;
        Picture& pic = m_.pictures[static_cast<std::size_t>(picture_)];
        switch (w) {
            case W::PicW:
                pic.picw = std::clamp(p, 0, 1000000);
                return;
            case W::PicH:
                pic.pich = std::clamp(p, 0, 1000000);
                return;
            case W::PicWGoal:
                pic.goalWidth = std::clamp(p, 0, kMaxLength);
                return;
            case W::PicHGoal:
                pic.goalHeight = std::clamp(p, 0, kMaxLength);
                return;
            case W::PicScaleX:
                // At least 1 percent, so the scale cannot be zero.
                pic.scaleX = std::clamp(p, 1, 10000);
                return;
            case W::PicScaleY:
                pic.scaleY = std::clamp(p, 1, 10000);
                return;
            case W::BlipKind:
                pic.kind = std::string(name);
                // Keeps an explicit 0 apart from a missing parameter, which is -1.
                pic.kindParam = hasParam ? std::clamp(p, 0, 0xFFFF) : -1;
                return;
            default:
                return;
        }
    }

    // \binN: N raw bytes follow. They belong to a picture or are skipped.
    void binary(int count) {
        // A negative count is taken as 0, and a count beyond the end is cut to the bytes left.
        // pos_ already stands on the first raw byte, since controlSequence() has eaten the space
        // after the word.
        const std::size_t n =
            std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), s_.size() - pos_);
        if (!groups_.empty() && g().dest == Dest::Picture && picture_ >= 0) {
            m_.pictures[static_cast<std::size_t>(picture_)].data.append(s_.data() + pos_,
                                                                        static_cast<qsizetype>(n));
        }
        pos_ += n;
        skipCount_ = 0;
    }

    void finishFont() {
        // ';', the closing brace and the next \f all lead here for the same entry; the first call
        // stores it and the others return.
        if (!fontEntryOpen_) return;
        fontEntryOpen_ = false;
        // No index has been given, so no text could refer to the font.
        if (fontIndex_ < 0) return;
        FontEntry entry = fontEntry_;
        entry.name.removeIf([](QChar c) {
            const char16_t u = c.unicode();
            return u < 0x20 || u == 0x7F || u == 0x2028 || u == 0x2029 || u == 0xFFFC;
        });
        // Trimmed after the cut, so that a name cut at a space does not end in one.
        entry.name = entry.name.left(kMaxFontName).trimmed();
        // The first definition of an index holds, for the entry and its code page alike.
        if (!m_.fonts.contains(fontIndex_)) {
            m_.fonts[fontIndex_] = std::move(entry);
            fontCodePages_[fontIndex_] = fontCharset_ < 0 ? 0 : codePageOfCharset(fontCharset_);
        }
        // fontIndex_ stays, but text after the ';' cannot replace the entry just stored.
        fontEntry_ = FontEntry{};
        fontCharset_ = -1;
    }

    // ---- paragraphs and tables

    enum class Ending : std::uint8_t { Par, Cell, Page, Final };

    // Completes the paragraph collected in para_ and puts it into the open cell or the body.
    // Everything kept for one paragraph (marker text, waiting page break) is used up here.
    void endParagraph(Ending ending) {
        Paragraph p = std::move(para_);
        para_ = Paragraph{};
        // The properties in force at the end count for the whole paragraph, so a \qc after the
        // text still centres it.
        p.props = groups_.empty() ? ParaProps{} : g().para;
        p.endChar = groups_.empty() ? CharProps{} : g().chr;
        // The paragraph mark itself is neither hidden nor part of a link, even when the text
        // before it is.
        p.endChar.hidden = false;
        p.endChar.href.clear();
        p.props.pageBreakBefore = p.props.pageBreakBefore || pendingPageBreak_;
        pendingPageBreak_ = false;
        p.pageBreakAfter = ending == Ending::Page;
        p.listText = std::move(listText_);
        // A moved-from string has no defined content, and an old marker must not reach the next
        // paragraph.
        listText_.clear();
        if (p.props.list == ListKind::None && p.props.listId > 0)
            p.props.list = guessListKind(p.listText);
        // A level without a list would have no meaning, so it goes back to 0.
        if (p.props.list == ListKind::None) p.props.listLevel = 0;
        // \cell puts its paragraph into the table even without \intbl.
        if (p.props.inTable || ending == Ending::Cell) {
            p.props.inTable = true;
            // Breaks cannot split a cell here, so both marks are dropped.
            p.props.pageBreakBefore = false;
            p.pageBreakAfter = false;
            cellParagraphs_.push_back(std::move(p));
        } else {
            // Comes first, so that a table standing before this paragraph also precedes it in the
            // body.
            closeTable();
            m_.body.emplace_back(std::move(p));
        }
    }

    void endCell() {
        // Ends a paragraph even when there is no text, so an empty cell still holds one paragraph.
        endParagraph(Ending::Cell);
        rowCells_.push_back(Cell{std::move(cellParagraphs_)});
        cellParagraphs_.clear();
    }

    void endRow() {
        // Text after the last \cell becomes a cell of its own instead of being lost or slipping
        // into the next row.
        if (!para_.runs.empty()) {
            endCell();
        } else if (!cellParagraphs_.empty()) {
            rowCells_.push_back(Cell{std::move(cellParagraphs_)});
            cellParagraphs_.clear();
        }
        // A \row without cells adds no row.
        if (rowCells_.empty()) return;
        if (rowCells_.size() > kMaxCells) rowCells_.resize(kMaxCells);
        // The definition is copied, not moved, because the following rows may rely on it without a
        // new \trowd.
        table_.rows.push_back(Row{std::move(rowCells_), rowDef_});
        rowCells_.clear();
    }

    // A paragraph outside the table, or the end of the file, ends the table; cells that no
    // \row closed make its last row.
    void closeTable() {
        if (!cellParagraphs_.empty()) {
            rowCells_.push_back(Cell{std::move(cellParagraphs_)});
            cellParagraphs_.clear();
        }
        if (!rowCells_.empty()) {
            // Same limit as in endRow(), so rows closed by either way have at most kMaxCells
            // cells.
            if (rowCells_.size() > kMaxCells) rowCells_.resize(kMaxCells);
            table_.rows.push_back(Row{std::move(rowCells_), rowDef_});
            rowCells_.clear();
        }
        // Called before every body paragraph, so most calls find no rows and must not add an empty
        // table.
        if (!table_.rows.empty()) {
            m_.body.emplace_back(std::move(table_));
            table_ = Table{};
        }
    }

    void finish() {
        // A truncated file: close what is open so that the text read so far is kept.
        ignoredDepth_ = 0;
        // The file ended inside a picture. Groups within it are dropped so that closeGroup() meets
        // the one with opensPicture and adds the run with the data read so far.
        if (picture_ >= 0) {
            while (!groups_.empty() && !g().opensPicture) groups_.pop_back();
            if (!groups_.empty()) closeGroup();
        }
        // After a normal end the stack is empty; a default group serves any step below that asks
        // for the current one.
        if (groups_.empty()) groups_.emplace_back();
        if (!para_.runs.empty()) endParagraph(Ending::Final);
        // A document that ends with a table has no later paragraph to close it.
        closeTable();
    }

    // What the next line and width words apply to; a side word sets it, and \cellx and \trowd
    // clear it.
    enum class BorderTarget : std::uint8_t { None, Cell, Row };

    // A view, not a copy: the caller's bytes must stay alive until run() has returned.
    std::string_view s_;
    // Does not pass s_.size(); binary() relies on this when it subtracts.
    std::size_t pos_ = 0;
    // The innermost group is last, and there are at most kMaxDepth of them.
    std::vector<Group> groups_;
    std::size_t ignoredDepth_ = 0;
    bool starred_ = false;
    int skipCount_ = 0;
    int documentCodePage_ = kAnsiCodePage;
    // Remembers half-read characters between calls, hence the resets at braces and control words.
    CodePages pages_;
    Model m_;

    // Only its runs are filled while reading; the properties are set in endParagraph().
    Paragraph para_;
    bool pendingPageBreak_ = false;
    QString listText_;
    TabKind tabKind_ = TabKind::Left;

    // The padding words of the row and of the cell being defined: a value counts in twips
    // only with the unit 3 beside it; without a unit or with 0 it is to be ignored.
    struct PadWords {
        RowDef::Padding value{0, 0, 0, 0};
        std::array<int, 4> unit{0, 0, 0, 0};
        RowDef::Padding padding() const {
            RowDef::Padding out;
            // The value 108 with unit 3 gives 108. With another unit, or none, it gives -1, the
            // model's sign for "not given".
            for (std::size_t i = 0; i < 4; ++i) out[i] = unit[i] == 3 ? value[i] : -1;
            return out;
        }
    };

    RowDef rowDef_;
    PadWords rowPad_;
    PadWords cellPad_;
    BorderTarget border_ = BorderTarget::None;
    bool cellBorder_ = false;
    bool rowBorder_ = false;
    // Content waits on three levels: paragraphs until \cell, cells until \row, rows until
    // closeTable(). Each level is emptied when it moves up.
    std::vector<Paragraph> cellParagraphs_;
    std::vector<Cell> rowCells_;
    Table table_;

    int fontIndex_ = -1;
    FontEntry fontEntry_;
    int fontCharset_ = -1;  // \fcharset of the font being read, -1 while none
    bool fontEntryOpen_ = false;
    std::map<int, int> fontCodePages_;  // font index -> code page, 0 for the document's

    int red_ = 0;
    int green_ = 0;
    int blue_ = 0;
    bool colorGiven_ = false;

    // Index into m_.pictures while a \pict group is open, else -1.
    int picture_ = -1;
    // The first digit of a hex pair that still waits for its second, or -1.
    int nibble_ = -1;

    std::vector<QString> fields_;  // instructions of the fields open around the current group
};

}  // namespace

// There is no error result: damaged or truncated input gives the model of what could be read. Each
// call has its own Parser, so nothing carries over from one document to the next.
Model parseRtf(std::string_view bytes) {
    return Parser(bytes).run();
}

}  // namespace rtf::detail
