// word_processor FOLDER: the letter fill-in and the word processor offscreen in FOLDER (made
// when missing), one line "step milliseconds" per step:
//   fill        a two-page letter template with 40 placeholders filled into Temp.rtf, average
//               of 20
//   open        the filled letter opened in a word-processor window until shown, average of 20
//   save        the opened letter written to a file of its own, average of 20
//   print_pdf   the letter printed page by page into a PDF, average of 5
// Target: fill and open together under 150 ms.

#include <QApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/benchline.h"
#include "main/documents/rtfeditor.h"
#include "main/documents/rtfreplace.h"
#include "main/documents/rtfreport.h"
#include "main/shell/globalstore.h"
#include "platform/rtf/rtfwriter.h"

namespace {

using bench::Clock;
using bench::line;
using bench::since;

// Forty placeholders over two pages of text.
std::string twoPageTemplate() {
    static const char* kWords[] = {"ANREDE", "NAMEN",        "STRASSE",    "ORT",
                                   "DATUM",  "KUNDENNUMMER", "ANREDETEXT", "LIZENZNEHMER"};
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs22 ";
    for (int i = 0; i < 40; ++i) {
        rtf += "{\\b \"" + std::string(kWords[i % 8]) + "\"}: ";
        rtf +=
            "Wir best\\'e4tigen den Eingang Ihrer Unterlagen und melden uns in K\\'fcrze "
            "mit einem Angebot zu Ihrem Vertrag.\\par ";
    }
    return rtf + "Mit freundlichen Gr\\'fc\\'dfen}";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: word_processor FOLDER\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string folder = argv[1];
    if (folder.back() != '/') folder += '/';
    std::filesystem::create_directories(folder + "Texte");
    GETSETGLOBAL("PATH", folder);
    GETSETGLOBAL("PATHTEXTE", folder + "Texte/");
    std::ofstream(folder + "Texte/Brief1.rtf", std::ios::binary) << twoPageTemplate();

    documents::GeneralLetter letter;
    letter.templateName = "Brief1.rtf";
    letter.customerNumber = "200001";
    letter.anrede = "Herr";
    letter.address = {"Dr.", "Hans", "Müller", "Hauptstraße 5", "D", "53111", "Bonn"};

    constexpr int kRuns = 20;
    auto start = Clock::now();
    documents::FilledLetter filled;
    for (int i = 0; i < kRuns; ++i) {
        if (filled) std::filesystem::remove(*filled);
        filled = documents::RTFREPLACE(nullptr, letter);
    }
    line("fill", since(start) / kRuns);
    if (!filled) {
        std::fprintf(stderr, "the letter could not be filled\n");
        return 1;
    }

    start = Clock::now();
    for (int i = 0; i < kRuns; ++i) {
        documents::RTFEDITOR editor(nullptr, *filled);
        editor.show();
        QApplication::processEvents();
        editor.destroy();
    }
    line("open", since(start) / kRuns);

    documents::RTFEDITOR editor(nullptr, *filled);
    start = Clock::now();
    for (int i = 0; i < kRuns; ++i)
        rtf::writeRtfFile(*editor.ORICHEDIT()->document(), folder + "Brief.rtf");
    line("save", since(start) / kRuns);
    std::filesystem::remove(*filled);

    constexpr int kPrints = 5;
    start = Clock::now();
    for (int i = 0; i < kPrints; ++i)
        documents::RTFREPORT::exportPdf(folder + "Brief.rtf", folder + "Brief.pdf");
    line("print_pdf", since(start) / kPrints);
    editor.destroy();
    return 0;
}
