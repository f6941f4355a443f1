// Writes the serial-letter data files and the serial e-mail list from the addresses shown.
#include "main/customers/serialletters.h"

#include <fstream>
#include <iterator>

#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/oserror.h"
#include "platform/os/paths.h"
#include "platform/os/replacementfile.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

std::string joined(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += separator;
        line += separatedField(fields[i], separator);
    }
    return line;
}

std::string ansi(std::string_view utf8) {
    return rt::fromUtf8(utf8, rt::CodePage::Ansi1252);
}

// Writes the bytes whole and reads them back; false with the reason in *error.
bool writeChecked(const std::string& path, const std::string& bytes, std::string* error) {
    if (!os::writeFileAtomically(path, bytes)) {
        *error = os::lastError();
        return false;
    }
    std::ifstream in(os::resolvePath(path), std::ios::binary);
    const std::string back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) {
        *error = "Die Datei '" + path + "' kann nicht zurückgelesen werden.";
        return false;
    }
    if (back != bytes) {
        *error =
            "Die Datei '" + path + "' enthält nach dem Schreiben nicht die geschriebenen Daten.";
        return false;
    }
    return true;
}

}  // namespace

std::string CONVERT2MAIL(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // "ß" is the two bytes C3 9F in UTF-8.
        if (text[i] == '\xC3' && i + 1 < text.size() && text[i + 1] == '\x9F') {
            out += "ss";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string separatedField(std::string_view value, char separator) {
    if (value.find_first_of(std::string{separator, '"', '\r', '\n'}) == std::string_view::npos)
        return std::string(value);
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::vector<std::string> serialLetterFields(dbf::DbServer& t) {
    const std::string anrede = rt::trim(t.fieldText("ANREDE"));
    const std::string titel = rt::trim(t.fieldText("TITEL"));
    const bool herr = rt::equalsPrefix(anrede, "Herr");
    const std::string nname = CONVERT2MAIL(rt::trim(t.fieldText("NNAME")));
    const std::string land = rt::trim(t.fieldText("LAND"));
    const std::string titled = titel.empty() ? std::string() : titel + " ";
    return {
        " ",
        t.fieldText("ADRESSNR"),
        herr ? anrede + "n" : anrede,
        titled + CONVERT2MAIL(rt::trim(t.fieldText("VNAME"))) + " " + nname,
        CONVERT2MAIL(rt::trim(t.fieldText("STRASSE"))),
        (land.empty() ? std::string() : land + " ") + rt::trim(t.fieldText("PLZ")) + " " +
            CONVERT2MAIL(rt::trim(t.fieldText("ORT"))),
        std::string("Sehr geehrte") + (herr ? "r " : " ") + anrede + " " + titled + nname,
        "",
    };
}

std::vector<std::string> mailListFields(dbf::DbServer& t) {
    const std::string mail = t.fieldTrimmed("TELEFOND");
    if (mail.empty()) return {};
    const std::string anrede = t.fieldTrimmed("ANREDE");
    const std::string titel = t.fieldTrimmed("TITEL");
    const std::string nname = t.fieldTrimmed("NNAME");
    const std::string titled = titel.empty() ? std::string() : titel + " ";
    std::string opening = "Sehr geehrte Damen und Herren";
    if (rt::equalsPrefix(anrede, "Herr"))
        opening = rt::alltrim("Sehr geehrter Herr " + titled + nname);
    else if (rt::equalsPrefix(anrede, "Frau"))
        opening = rt::alltrim("Sehr geehrte Frau " + titled + nname);
    const rt::Value noAdverts = t.fieldGet("WERBEMAIL");
    return {t.fieldTrimmed("ADRESSNR"),
            anrede,
            opening,
            titel,
            t.fieldTrimmed("VNAME"),
            nname,
            mail,
            noAdverts.isLogic() && noAdverts.asLogic() ? "Nein" : "Ja"};
}

std::string serialLetterFileName(int n) {
    return "Uber" + std::to_string(n) + ".txt";
}

ExportOutcome writeSerialLetterFiles(dbf::DbServer& t, const std::string& folder,
                                     const std::function<void(int)>& progress) {
    ExportOutcome out;
    t.goTop();
    while (!t.eof()) {
        std::string text;
        text.reserve(64 * 1024);
        text.append(kSerialLetterHeader).append("\r\n");
        for (int lines = 0; lines < kSerialLetterRowsPerFile && !t.eof(); ++lines) {
            text += joined(serialLetterFields(t), ',') + "\r\n";
            ++out.rows;
            if (progress) progress(out.rows);
            t.skip();
        }
        const std::string path = os::joinPath(folder, serialLetterFileName(out.files + 1));
        if (!writeChecked(path, ansi(text), &out.error)) {
            out.failedFile = path;
            return out;
        }
        ++out.files;
    }
    out.written = true;
    if (out.files == 0) return out;
    // Files of an earlier, longer export would be merged with the new ones.
    for (int n = out.files + 1;; ++n) {
        const std::string stale = os::joinPath(folder, serialLetterFileName(n));
        if (!os::fileExists(stale)) break;
        if (!os::deleteFile(stale)) out.staleFiles.push_back(stale);
    }
    return out;
}

ExportOutcome writeMailList(dbf::DbServer& t, const std::string& path) {
    ExportOutcome out;
    std::string text;
    text.reserve(64 * 1024);
    text.append(kMailListHeader).append("\r\n");
    for (t.goTop(); !t.eof(); t.skip()) {
        const std::vector<std::string> fields = mailListFields(t);
        if (fields.empty()) continue;
        text += joined(fields, ';') + "\r\n";
        ++out.rows;
    }
    if (!writeChecked(path, ansi(text), &out.error)) {
        out.failedFile = path;
        return out;
    }
    out.files = 1;
    out.written = true;
    return out;
}

}  // namespace customers
