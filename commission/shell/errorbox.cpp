#include "commission/shell/errorbox.h"

#include <QApplication>

#include <string>

#include "framework/refusedtable.h"
#include "framework/tableinuse.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace prov {
namespace {

constexpr const char* kErrorBoxCrLf = "\r\n";

// Another window, workstation or program holds the file (a sharing violation, or an operation
// that needs the table to itself).
bool heldElsewhere(const rt::ErrorObject& e) {
    return !e.fileName.empty() &&
           (e.osCode == rt::kOsSharingViolation || e.genCode == rt::kGenShared);
}

std::string errorBoxText(const rt::ErrorObject& e) {
    std::string text =
        e.fileName.empty()
            ? std::string("Bei der Arbeit ist ein Fehler aufgetreten:")
            : "Bei der Arbeit mit der Datei " + e.fileName + " ist ein Fehler aufgetreten:";
    text += kErrorBoxCrLf;
    text += rt::errString(e.genCode);
    if (heldElsewhere(e)) {
        // The table engine's words for it are English; the clerk reads which file and why.
        text += std::string(kErrorBoxCrLf) + "Die Datei „" +
                os::fileName(os::nativePath(e.fileName)) + "“ " +
                std::string(schema::kTableInUseWords) + ".";
    } else if (!e.description.empty() && e.description != rt::errString(e.genCode)) {
        text += std::string(kErrorBoxCrLf) + e.description;
    }
    if (e.osCode != 0) {
        text += kErrorBoxCrLf;
        text += "Betriebssystem: ";
        text += rt::dosErrString(e.osCode);
        text += " (";
        text += std::to_string(e.osCode);
        text += ")";
    }
    return text;
}

// The operation fails and the caller goes on with its failure where the error allows it;
// otherwise the command ends.
rt::ErrorAnswer letItFail(const rt::ErrorObject& e) {
    if (e.canDefault || e.canSubstitute) return rt::ErrorAnswer::byDefault();
    return rt::ErrorAnswer::abort();
}

}  // namespace

rt::ErrorAnswer answerError(rt::ErrorObject& e) {
    // Without a window system nobody can answer.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return rt::ErrorAnswer::abort();
    if (dbf::isClerkNotice(e) && e.canDefault && e.subCode == dbf::kSubCodeTableRefused) {
        // A reorganisation elsewhere refuses every table a window or a start tries: once.
        fw::tellRefusedTable(e.description);
        return rt::ErrorAnswer::byDefault();
    }
    if (dbf::isClerkNotice(e) && e.canDefault) {
        const bool hidden = e.subCode == dbf::kSubCodeHiddenRecords;
        gui::infoBox(nullptr, "Hinweis",
                     hidden ? e.description + kErrorBoxCrLf + kErrorBoxCrLf + kHiddenRecordsRemedy
                            : e.description);
        return rt::ErrorAnswer::byDefault();
    }
    const std::string text = errorBoxText(e);
    if (e.canRetry) {
        const gui::BoxAnswer answer = gui::messageBox(
            nullptr, gui::BoxKind::Error, "Fehler",
            text + kErrorBoxCrLf + kErrorBoxCrLf +
                "\"Wiederholen\" versucht es noch einmal, \"Abbrechen\" bricht den Vorgang ab.",
            gui::BoxButtons::RetryCancel);
        if (answer == gui::BoxAnswer::Retry) return rt::ErrorAnswer::retry();
        return letItFail(e);
    }
    gui::errorBox(nullptr, "Fehler",
                  text + kErrorBoxCrLf + kErrorBoxCrLf + "Der Vorgang wurde abgebrochen.");
    return letItFail(e);
}

void installErrorBox() {
    rt::setErrorHandler([](rt::ErrorObject& e) { return answerError(e); });
}

}  // namespace prov
