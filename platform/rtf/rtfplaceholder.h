#pragma once
// Working on the RTF text of a letter template: putting values in, finding placeholders.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rtf {

// A value (UTF-8) as RTF text to put into a document. "\", "{" and "}" are escaped, characters
// beyond ASCII become \'xx (code page 1252) or \uN? (the rest of Unicode), a tab becomes \tab
// and a line break (CR LF, LF or CR) \par; other control characters are dropped. The result
// is plain ASCII and can be placed anywhere text may stand. Where the text around the value is
// in another code page (a font with its own \fcharset), `codePage` names it and characters
// beyond ASCII go as \uN? only, which means the same character whatever the font. Each \uN
// gets `standIns` stand-ins, as many as the group it goes into expects (\ucN), so that no
// character of the text after it is taken for one.
std::string escapeText(std::string_view utf8, int codePage = 1252, int standIns = 1);

struct TokenMatch {
    std::size_t begin = 0;        // first byte of the token's first character
    std::size_t end = 0;          // one past the last byte of its last character
    std::string formatting;       // control words, groups and braces between its characters
    int codePage = 1252;          // the code page of the text where the token begins
    int documentCodePage = 1252;  // the document's code page there (\ansicpg, \pc, \mac ...)
    int standIns = 1;             // the stand-ins the group expects after \uN there (\ucN)
};

// Finds the first occurrence at or after byte `from` of `token` (UTF-8 text, such as
// "\"ANREDE\"") in the text of the RTF document. The characters of the text count whether
// written plainly or escaped (\'xx, \uN, \{); control words and groups that change only the
// formatting may stand between them, as where a word processor split a placeholder because
// part of it was formatted differently. A paragraph, line, tab or cell break between the
// characters ends the match. A byte of text (plain or \'xx) is the character of the code page
// in force: its font's \fcharset, else the document's \ansicpg. Text of the font, colour and style
// tables, of pictures, of field instructions and of \* groups is not searched.
std::optional<TokenMatch> findToken(std::string_view rtf, std::string_view token,
                                    std::size_t from = 0);

// As findToken for a token with a frame around it: up to `before` characters of text before the
// token and `after` characters after it belong to the match (fewer where a break, hidden text
// or the end of the text comes first). The formatting between the frame's first character and
// the token is in `prefix`, to be kept before the value; the rest in `formatting`. The token is
// only found where it stands whole: no letter or digit right before or after it, so that
// "STRASSE" is never taken out of "[LIZENZSTRASSE]]".
struct FramedMatch : TokenMatch {
    std::string prefix;
};
std::optional<FramedMatch> findFramedToken(std::string_view rtf, std::string_view token, int before,
                                           int after, std::size_t from = 0);

// Replaces the match by the value (RTF text) with the formatting found inside the match kept
// around it, and a delimiter for a control word right before the match where needed. Returns
// the position just after what was put in.
std::size_t replaceMatch(std::string& rtf, const TokenMatch& match, std::string_view rtfValue,
                         std::string_view prefix = {});

// Every occurrence of each of the tokens, found in one reading of the document, replaced by
// value(i, match) for a match of tokens[i] (RTF text), with the formatting found inside the
// match kept behind it, as replaceMatch does. What is put in is not searched again.
std::string replaceTokens(std::string_view rtf, const std::vector<std::string>& tokens,
                          const std::function<std::string(std::size_t, const TokenMatch&)>& value);

// The RTF text with every character that stands as a byte of text (plain or as \'xx) in a code
// page other than `codePage` written as \uN, with the stand-ins its group expects: read where
// `codePage` is the document's code page, it means the same characters as alone. A part of
// one document so goes into another without the words that set its code page (\ansicpg, \pc,
// \pca, \mac), which would re-code the rest of the other document. Symbol fonts, hidden text
// and the stand-ins after \uN stay as they are.
std::string recodeText(std::string_view rtf, int codePage);

// Where the data of a control word \binN that begins at byte `at` ends: after the delimiter and
// N bytes, beyond rtf.size() when they run past the end of the text. Nothing when no \binN
// begins there.
std::optional<std::size_t> binaryDataEnd(std::string_view rtf, std::size_t at);

// Whether the text ends before the group opened by its first brace is closed (escaped braces
// and the data of \binN not counted), as a file cut short does.
bool endsInsideGroup(std::string_view rtf);

// Replaces the first occurrence of `token` (every occurrence when `all`) by `rtfValue`, which
// is RTF text (escapeText of a value). The formatting found between the token's characters is
// kept behind the value, so that the text after the token keeps its formatting and the braces
// stay balanced. Returns the number of replacements.
std::size_t replaceToken(std::string& rtf, std::string_view token, std::string_view rtfValue,
                         bool all);

}  // namespace rtf
