// Opening documents, mail, phone and web addresses through the replaceable desktop object.
#include "platform/os/desktop.h"

#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

#include <QString>
#include <QUrl>

#include <cstdio>

namespace os {
namespace {

// Turns addresses, phone numbers and stored paths into encoded addresses or native paths and hands
// them to the object desktop() returns. That is the replacement this pointer holds while a
// ScopedDesktop lives, else the system's desktop. telUrl() and webUrl() answer unusable input with
// an empty string, and their callers then return false without asking the desktop.
Desktop* installedDesktop = nullptr;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || isDigit(c) || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

// The byte must arrive unsigned, as a negative char would widen to more than two hex digits. The
// buffer holds "%", two digits and the terminating zero.
void appendPercent(std::string& out, unsigned char byte) {
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%%%02X", byte);
    out += buffer;
}

}  // namespace

Desktop& desktop() {
    return installedDesktop != nullptr ? *installedDesktop : detail::systemDesktop();
}

// The old pointer is saved before the body overwrites it, so guards nest; they must end in reverse
// order, or a finished guard's desktop comes back.
ScopedDesktop::ScopedDesktop(Desktop& replacement) : previous_(installedDesktop) {
    installedDesktop = &replacement;
}

ScopedDesktop::~ScopedDesktop() {
    installedDesktop = previous_;
}

std::string mailUrl(std::string_view address) {
    // The characters that may stand unencoded in the address part of a mailto address.
    constexpr std::string_view kKept = "!$'()*+,;:@";
    std::string url = "mailto:";
    for (char c : address) {
        if (isUnreserved(c) || kKept.find(c) != std::string_view::npos) {
            url += c;
        } else {
            // Works byte by byte, so a UTF-8 "ü" (C3 BC) becomes "%C3%BC".
            appendPercent(url, static_cast<unsigned char>(c));
        }
    }
    return url;
}

std::string telUrl(std::string_view number) {
    std::string trimmedNumber = rt::alltrim(number);
    std::string_view rest = trimmedNumber;
    std::string dialled;
    // Only a plus in front survives; the digit loop drops any later one. A non-empty dialled also
    // marks the number as international for the trunk step below.
    if (!rest.empty() && rest.front() == '+') {
        dialled = "+";
        rest.remove_prefix(1);
    }
    std::string digits(rest);
    if (!dialled.empty()) {
        // "+49 (0)711": the trunk prefix in brackets is not dialled from abroad.
        if (std::size_t trunk = digits.find("(0)"); trunk != std::string::npos) {
            digits.erase(trunk, 3);
        }
    }
    bool anyDigit = false;
    for (char c : digits) {
        if (isDigit(c)) {
            dialled += c;
            anyDigit = true;
        } else if (c == '*') {
            dialled += c;
        } else if (c == '#') {
            // A bare "#" would begin the fragment of the address, so it goes out as "%23".
            appendPercent(dialled, static_cast<unsigned char>(c));
        }
    }
    // A number such as "+*" has nothing to dial and gives the empty string that dial() tests for.
    return anyDigit ? "tel:" + dialled : std::string();
}

std::string webUrl(std::string_view address) {
    std::string text = rt::alltrim(address);
    if (text.empty()) return {};
    QUrl url =
        QUrl::fromUserInput(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    // A web address of a customer record opens a web page and nothing else: no local file, no
    // script, no other program's scheme.
    if (!url.isValid() || (url.scheme() != "http" && url.scheme() != "https")) return {};
    return url.toEncoded().toStdString();
}

bool openDocument(std::string_view path) {
    return desktop().openPath(resolvePath(path));
}

bool openWebAddress(std::string_view address) {
    std::string url = webUrl(address);
    return !url.empty() && desktop().openUrl(url);
}

bool sendMail(std::string_view address) {
    return desktop().openUrl(mailUrl(address));
}

bool dial(std::string_view number) {
    std::string url = telUrl(number);
    return !url.empty() && desktop().openUrl(url);
}

bool startProgram(std::string_view program, const std::vector<std::string>& arguments,
                  std::string_view workingFolder) {
    // An empty folder stays empty, which startProgram() of the desktop takes as the current
    // folder. The arguments are passed on as given, since they need not be paths.
    std::string folder = workingFolder.empty() ? std::string() : resolvePath(workingFolder);
    return desktop().startProgram(resolvePath(program), arguments, folder);
}

std::optional<std::string> chooseFolder(const FolderRequest& request) {
    return desktop().chooseFolder(request);
}

}  // namespace os
