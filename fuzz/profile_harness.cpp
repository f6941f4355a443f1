// The profile harness: an INI file of any content, through the document the profile functions
// read and write with.

#include "fuzz/harness.h"
#include "platform/os/profiledocument.h"
#include "platform/os/profilefile.h"
#include "platform/runtime/codepage.h"

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace fuzz {

namespace {

using os::detail::changedProfileFile;
using os::detail::decodeProfileFile;
using os::detail::encodeProfileFile;
using os::detail::ProfileDocument;
using Values = std::map<std::pair<std::string, std::string>, std::string>;

// Every entry the document offers (the first section of a name and the first entry of a key
// count), by section and key as the document spells them first.
Values valuesOf(const ProfileDocument& doc) {
    Values values;
    for (const std::string& section : doc.sections()) {
        for (const std::string& key : doc.keys(section)) {
            values[{section, key}] = doc.value(section, key).value_or("<missing>");
        }
    }
    return values;
}

// A name the profile functions would accept for writing.
bool writable(const std::string& name) {
    return !name.empty() && name.find_first_of(std::string("\r\n\0", 3)) == std::string::npos;
}

// After a change of (section, key): every other entry reads as before, and the written bytes
// read back as the changed document. An entry that reads as the value just set is the changed
// one under another spelling of its names.
std::string compare(const Values& before, const ProfileDocument& doc, const std::string& section,
                    const std::string& key, const std::optional<std::string>& setTo,
                    const char* change) {
    const Values after = valuesOf(doc);
    const ProfileDocument again(doc.bytes());
    if (valuesOf(again) != after) {
        return std::string("the bytes written after ") + change + " read back differently";
    }
    for (const auto& [name, value] : before) {
        if (name == std::pair(section, key)) continue;
        std::optional<std::string> now = doc.value(name.first, name.second);
        if (now != value && !(setTo && now == setTo)) {
            return std::string(change) + " changed the entry [" + name.first + "] " + name.second;
        }
    }
    return {};
}

std::string setAndCheck(std::string_view input, const std::string& section, const std::string& key,
                        const std::string& value) {
    ProfileDocument doc(input);
    const Values before = valuesOf(doc);
    doc.set(section, key, value);
    if (doc.value(section, key) != value) return "a value set does not read back";
    return compare(before, doc, section, key, value, "setting a value");
}

// A name or value of the document as the program reads it (UTF-8), and back.
std::string readText(const ProfileDocument& doc, const std::string& bytes) {
    return doc.isUtf8() ? bytes : rt::toUtf8(bytes, rt::CodePage::Ansi1252);
}
std::string inDocument(const ProfileDocument& doc, const std::string& text) {
    return doc.isUtf8() ? text : rt::fromUtf8(text, rt::CodePage::Ansi1252);
}

// Every entry as the program reads it: names and values in UTF-8.
Values textsOf(const ProfileDocument& doc) {
    Values texts;
    for (const auto& [name, value] : valuesOf(doc))
        texts[{readText(doc, name.first), readText(doc, name.second)}] = readText(doc, value);
    return texts;
}

// A change of one entry as the profile functions write it into the file (a value set, or the
// entry removed when there is none): the file written reads back with the entry changed and
// every other entry's name and value as before, in whatever encoding it is written.
std::string checkWrittenChange(const os::detail::ProfileText& text, const std::string& section,
                               const std::string& key, const std::optional<std::string>& value) {
    const Values before = textsOf(ProfileDocument(text.bytes));
    const std::optional<std::string> written = changedProfileFile(
        text.bytes, text.encoding,
        [&](ProfileDocument& doc) {
            if (!value) return doc.removeEntry(inDocument(doc, section), inDocument(doc, key));
            doc.set(inDocument(doc, section), inDocument(doc, key), inDocument(doc, *value));
            return true;
        },
        value && rt::firstMissingChar(*value, rt::CodePage::Ansi1252) != 0);
    if (!written) return {};
    const std::optional<os::detail::ProfileText> again = decodeProfileFile(*written);
    if (!again) return "a written file does not read";
    const ProfileDocument after(again->bytes);
    const auto now = [&](const std::pair<std::string, std::string>& name) {
        const std::optional<std::string> v =
            after.value(inDocument(after, name.first), inDocument(after, name.second));
        return v ? std::optional<std::string>(readText(after, *v)) : std::nullopt;
    };
    if (now({section, key}) != value) return "a written change does not read back";
    for (const auto& [name, old] : before) {
        if (name == std::pair(section, key)) continue;
        const std::optional<std::string> v = now(name);
        if (v != old && !(value && v == value)) {
            return std::string(value ? "writing" : "removing") + " an entry in the file changed [" +
                   name.first + "] " + name.second;
        }
    }
    return {};
}

// The file's encoding: read and written back unchanged, and a file that gets a letter beyond
// ASCII in the encoding the document reads it in is read in the same encoding afterwards, with
// the same entries.
std::string checkEncoding(std::string_view input) {
    const std::optional<os::detail::ProfileText> text = decodeProfileFile(input);
    if (!text) return {};  // not well-formed UTF-16: never written
    if (encodeProfileFile(text->bytes, text->encoding) != input) {
        return "decoding and encoding back changes the file";
    }
    ProfileDocument doc(text->bytes);
    if (text->encoding != os::detail::ProfileEncoding::Bytes && !doc.isUtf8()) {
        return "a Unicode file does not read as UTF-8";
    }
    doc.set("FuzzNeu", "Schluessel", doc.isUtf8() ? "ge\xC3\xA4ndert" : "ge\xE4ndert");
    const std::optional<os::detail::ProfileText> again =
        decodeProfileFile(encodeProfileFile(doc.bytes(), text->encoding));
    if (!again || again->encoding != text->encoding) {
        return "a file written back reads in another encoding";
    }
    if (valuesOf(ProfileDocument(again->bytes)) != valuesOf(doc)) {
        return "a file written back in its encoding reads back differently";
    }
    // Each of the first entries set to plain ASCII, to a letter Windows-1252 lacks, and removed:
    // the bytes that kept a file from reading as UTF-8 may stand in that very line.
    const ProfileDocument original(text->bytes);
    int checked = 0;
    for (const auto& [name, value] : textsOf(original)) {
        if (!writable(name.first) || !writable(name.second) || ++checked > 4) continue;
        for (const std::optional<std::string>& to :
             {std::optional<std::string>("neu"), std::optional<std::string>("Łódź"),
              std::optional<std::string>()}) {
            if (std::string fault = checkWrittenChange(*text, name.first, name.second, to);
                !fault.empty())
                return fault;
        }
    }
    return {};
}

}  // namespace

std::string checkProfile(std::string_view input) {
    const ProfileDocument doc(input);
    if (doc.bytes() != input) return "reading and writing back changes the file";
    if (std::string fault = checkEncoding(input); !fault.empty()) return fault;

    // A new section, a new entry in the first section, a changed and a removed entry.
    if (std::string fault = setAndCheck(input, "FuzzNeu", "Schluessel", "Wert"); !fault.empty()) {
        return fault;
    }
    const Values values = valuesOf(doc);
    for (const auto& [name, value] : values) {
        const auto& [section, key] = name;
        if (!writable(section) || !writable(key)) continue;
        if (std::string fault = setAndCheck(input, section, "FuzzSchluessel", " mit Blanks ");
            !fault.empty()) {
            return fault;
        }
        if (std::string fault = setAndCheck(input, section, key, "ge\xE4ndert"); !fault.empty()) {
            return fault;
        }
        ProfileDocument removed(input);
        removed.removeEntry(section, key);
        if (removed.value(section, key)) return "a removed entry is still there";
        if (std::string fault =
                compare(values, removed, section, key, std::nullopt, "removing an entry");
            !fault.empty()) {
            return fault;
        }
        break;
    }
    return {};
}

}  // namespace fuzz
