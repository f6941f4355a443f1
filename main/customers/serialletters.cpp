// Writes the serial-letter data files and the serial e-mail list from the addresses shown.
#include "main/customers/serialletters.h"

#include <sys/stat.h>

#include "framework/officefolder.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/paths.h"
#include "platform/runtime/codepage.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// The separator stands only between fields, so the empty last field of a serial-letter line leaves
// a closing comma: eight fields give seven commas, as many as kSerialLetterHeader has.
std::string joined(const std::vector<std::string>& fields, char separator) {
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) line += separator;
        line += separatedField(fields[i], separator);
    }
    return line;
}

// Called on the finished text only: CONVERT2MAIL looks for the UTF-8 bytes of "ß" and has to run
// before this.
std::string ansi(std::string_view utf8) {
    return rt::fromUtf8(utf8, rt::CodePage::Ansi1252);
}

// Writes the file `name` of the folder whole and reads it back; false with the reason in *error.
// The files are the program's own: whatever else stands at the name (a link, a FIFO, a folder, a
// second name of another file) is set aside and named first, never written through.
bool writeChecked(const os::Folder& folder, const std::string& name, const std::string& bytes,
                  std::string* error) {
    const std::string path = folder.pathOf(name);
    if (!folder.writeOwn(name, bytes, error)) return false;
    // One byte more than was written is allowed for, so a file that is too long is told apart from
    // one that cannot be read: TooLarge passes the check below and ends in the mismatch message.
    const os::ReadEntry back = folder.readAll(name, bytes.size() + 1);
    if (!back && back.problem != os::EntryProblem::TooLarge) {
        *error = "Die Datei '" + path + "' kann nicht zurückgelesen werden.";
        return false;
    }
    if (!back || back.bytes != bytes) {
        *error =
            "Die Datei '" + path + "' enthält nach dem Schreiben nicht die geschriebenen Daten.";
        return false;
    }
    return true;
}

}  // namespace

// Copies byte by byte, replacing a two-byte "ß" with two letters, so the length never changes and
// the reserve is enough. "Straße" becomes "Strasse"; a C3 byte followed by anything else, as in
// "ü", is kept.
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

// With a comma as separator, Meier, "Jo" becomes "Meier, ""Jo""". A comma alone needs no quotes in
// the mail list, whose separator is the semicolon.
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

// The order follows kSerialLetterHeader. For "Herr", "Dr." and "Groß" the salutation is "Herrn"
// and the letter opens "Sehr geehrter Herr Dr. Gross"; a salutation that does not match "Herr"
// stays unchanged and gets "Sehr geehrte".
std::vector<std::string> serialLetterFields(dbf::DbServer& t) {
    const std::string anrede = rt::trim(t.fieldText("ANREDE"));
    const std::string titel = rt::trim(t.fieldText("TITEL"));
    const bool herr = rt::equalsPrefix(anrede, "Herr");
    const std::string nname = CONVERT2MAIL(rt::trim(t.fieldText("NNAME")));
    const std::string land = rt::trim(t.fieldText("LAND"));
    // The title carries its own blank, so a missing title leaves no double blank before the name.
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
    // The column is the reverse of the field: a true WERBEMAIL gives "Nein". A value that is not
    // logical counts as false and gives "Ja".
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

// A new file is begun only while a row is left: 1001 rows give files of 500, 500 and 1, and 500
// rows give one. On failure the files already finished stay, out.files counts them, and the
// clearing of old files is not reached.
ExportOutcome writeSerialLetterFiles(dbf::DbServer& t, const std::string& folderPath,
                                     const std::function<void(int)>& progress) {
    ExportOutcome out;
    const std::optional<os::Folder> folder = fw::officeFolder(folderPath, &out.error);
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
        const std::string name = serialLetterFileName(out.files + 1);
        if (!folder || !writeChecked(*folder, name, ansi(text), &out.error)) {
            out.failedFile = os::joinPath(folderPath, name);
            return out;
        }
        ++out.files;
    }
    out.written = true;
    // Past this point at least one file was written, so folder holds a value and may be
    // dereferenced below.
    if (out.files == 0) return out;
    // Files of an earlier, longer export would be merged with the new ones. What is not a file
    // of the program's (a link, a FIFO, a folder …) is set aside and named instead.
    for (int n = out.files + 1;; ++n) {
        const std::string stale = serialLetterFileName(n);
        const std::optional<struct stat> there = folder->entry(stale);
        // The first unused number ends the search, while an entry that could not be removed only
        // goes on the list.
        if (!there) break;
        const bool gone = S_ISREG(there->st_mode) && there->st_nlink == 1
                              ? folder->removeOwn(stale, there->st_ino)
                              : !folder->setAsideTold(stale).empty();
        if (!gone) out.staleFiles.push_back(folder->pathOf(stale));
    }
    return out;
}

// Rows without an address are neither written nor counted. Unlike the serial letters, an empty
// result still writes a file, holding just the header.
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
    const std::optional<fw::FolderEntry> at = fw::entryAt(path, &out.error);
    if (!at || !writeChecked(at->folder, at->name, ansi(text), &out.error)) {
        out.failedFile = path;
        return out;
    }
    out.files = 1;
    out.written = true;
    return out;
}

}  // namespace customers
