// The word processor tests' fixture: a program and texts folder, a fixed clock, RTF text checks.
#include "tests/main/documents/wordtest.h"

#include <QApplication>
#include <QTextDocument>

#include <filesystem>

#include <fstream>
#include <iterator>

#include "framework/buildcontext.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/rtf/rtfreader.h"

namespace doctest {

// Each test starts from emptied program variables and value stores; the resets come before the
// assignments because afterwards they would wipe the paths just set. TearDown undoes this and
// removes the scratch folder last.
void DocumentTest::SetUp() {
    scratch_ = std::make_unique<testsupport::ScratchFolder>("docs");
    // Deep enough that a letter's full path passes the 60 characters of the register's ABLAGE
    // field, as a real installation's does: the register then keeps it relative to the texts.
    const std::filesystem::path dir = scratch_->path() / "Programmordner_der_Dokumente";
    std::filesystem::create_directories(dir / "Texte" / "Kunden");
    std::filesystem::create_directories(dir / "Texte" / "Gesell");
    std::filesystem::create_directories(dir / "Texte" / "Vermitt");
    // The trailing slash is needed: file() and texts() append names by plain concatenation.
    folder_ = dir.string() + "/";
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    PROGRAMMPFAD = folder_;
    DATENPFAD = folder_;
    GETSETGLOBAL("PATH", folder_);
    GETSETGLOBAL("PATHTEXTE", folder_ + "Texte/");
    GETSETGLOBAL("DOKNAMENEU", "");
    clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
}

void DocumentTest::TearDown() {
    // Pending events run while the folder, the stores and the fixed clock still stand.
    QApplication::processEvents();
    clockGuard_.reset();
    shell::resetProgramVariables();
    shell::resetGlobalStores();
    scratch_.reset();
}

// Needs SetUp first, since folder_ serves as both program and address folder.
void DocumentTest::buildTables() {
    schema::BuildContext ctx;
    ctx.programFolder = folder_;
    ctx.addressFolder = folder_;
    for (auto builder : {schema::DOKNAMENDBF, schema::DOKUMENTEDBF, schema::TEXTVORLAGENDBF,
                         schema::VERMITTDBF, schema::STEUERDBF})
        builder(ctx, "Voll");
}

std::string DocumentTest::texts(std::string_view name) const {
    return folder_ + "Texte/" + std::string(name);
}

void DocumentTest::writeText(const std::string& path, std::string_view bytes) const {
    // Binary mode keeps line ends byte for byte; an existing file is replaced.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string.
std::string DocumentTest::readText(const std::string& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string plainText(std::string_view rtf) {
    QTextDocument doc;
    std::string error;
    // The check does not abort, so a failed read still returns whatever text the document holds.
    EXPECT_TRUE(rtf::readRtf(rtf, doc, &error)) << error;
    return doc.toPlainText().replace(QChar(0x2029), QLatin1Char('\n')).toStdString();
}

bool bracesBalance(std::string_view rtf) {
    int depth = 0;
    for (std::size_t i = 0; i < rtf.size(); ++i) {
        if (rtf[i] == '\\') {
            // Steps over the character after a backslash, so "{a\}b}" counts one opening and one
            // closing brace. In a control word only its first letter is skipped, which is no
            // brace.
            ++i;
            continue;
        }
        if (rtf[i] == '{') ++depth;
        // Stops at the first surplus closing brace: "}{" fails here although its total would be
        // zero.
        if (rtf[i] == '}' && --depth < 0) return false;
    }
    return depth == 0;
}

}  // namespace doctest
