// The letter harness: any bytes as a letter template filled with a party's values and as a text
// block merged into a sound letter. Needs a QGuiApplication (the fuzzer and the test program
// make one).

#include "fuzz/harness.h"
#include "main/documents/rtfreplace.h"
#include "platform/rtf/rtfplaceholder.h"
#include "platform/rtf/rtfreader.h"

#include <QSizeF>
#include <QTextDocument>

#include <string>

namespace fuzz {
namespace {

// The letter must still read and lay out as a document; its text goes to `text` when asked.
std::string readsAndLaysOut(const std::string& letter, const char* what,
                            std::string* text = nullptr) {
    QTextDocument doc;
    if (!rtf::readRtf(letter, doc)) return std::string("the reader refuses ") + what;
    doc.setPageSize(QSizeF(400, 600));
    if (doc.pageCount() < 1) return std::string(what) + " does not lay out";
    if (text != nullptr) *text = doc.toPlainText().toStdString();
    return {};
}

// Whether the document's group opens at its first character and closes at its last, every
// group inside it closed (escaped braces are text).
bool balanced(std::string_view rtf) {
    long depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            ++i;
        } else if (rtf[i] == '{') {
            ++depth;
        } else if (rtf[i] == '}') {
            if (--depth == 0 && i + 1 != rtf.size()) return false;
            if (depth < 0) return false;
        }
    }
    return depth == 0;
}

}  // namespace

std::string checkLetter(std::string_view input) {
    // Digits only, so that no value can spell a placeholder of its own.
    const std::vector<documents::QuotedValue> values = {
        {"ANREDE", "1"}, {"NAMEN", "22"}, {"ORT", "333"}, {"VORLAGE", "4444"}};
    const std::string filled = documents::fillQuoted(std::string(input), values);
    for (const documents::QuotedValue& v : values) {
        if (rtf::findToken(filled, "\"" + v.word + "\""))
            return "a placeholder is left in the filled template: " + v.word;
    }
    if (rtf::looksLikeRtf(input)) {
        if (std::string fault = readsAndLaysOut(filled, "the filled template"); !fault.empty())
            return fault;
    }

    const std::string letter =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times;}}"
        "\\f0\\fs22 Sehr geehrte Damen und Herren,\\par \"VORLAGE\"\\par {\\f1 Gr\\'fc\\'dfe}}";
    const std::string merged = documents::mergeTextBlock(letter, input);
    if (rtf::findToken(merged, "\"VORLAGE\"") && !rtf::findToken(input, "\"VORLAGE\""))
        return "the text block did not take the placeholder's place";
    if (!balanced(merged)) return "the letter with the text block is not balanced";
    std::string text;
    if (std::string fault = readsAndLaysOut(merged, "the letter with the text block", &text);
        !fault.empty())
        return fault;
    // The template's text before and after the block stays, whatever the block holds.
    if (text.find("Sehr geehrte Damen und Herren,") == std::string::npos ||
        text.find("Grüße") == std::string::npos)
        return "the text block took the letter's own text";
    return {};
}

}  // namespace fuzz
