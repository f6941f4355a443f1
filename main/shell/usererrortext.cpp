// German texts for the user about file errors: the file, the failed step, the reason, the remedy.
#include "main/shell/usererrortext.h"

#include "framework/collectederrors.h"
#include "framework/tableinuse.h"
#include "main/shell/errorruntime.h"
#include "platform/dbf/hiddenrecords.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace shell {
namespace {

constexpr int kOsWriteProtected = 19;
constexpr int kOsHandleDiskFull = 39;

// The failed step of a file error; nothing for an error that is no file error.
const char* failedStep(int genCode) {
    switch (genCode) {
        case rt::kGenCreate:
            return "kann nicht angelegt werden";
        case rt::kGenOpen:
            return "kann nicht geöffnet werden";
        case rt::kGenClose:
            return "kann nicht geschlossen werden";
        case rt::kGenRead:
            return "kann nicht gelesen werden";
        case rt::kGenWrite:
            return "kann nicht geschrieben werden";
        case rt::kGenCorruption:
            return "ist beschädigt";
        case rt::kGenLock:
        case rt::kGenAppendLock:
            return "ist von einem anderen Benutzer gesperrt";
        case rt::kGenReadOnly:
            return "ist nur zum Lesen geöffnet";
        case rt::kGenShared:
            return schema::kTableInUseWords.data();
        default:
            return nullptr;
    }
}

// What helps against an operating-system error code, as one sentence; "" when nothing general
// can be said.
std::string remedyForOsCode(int osCode) {
    switch (osCode) {
        case rt::kOsAccessDenied:
        case kOsWriteProtected:
            return "Bitte prüfen Sie die Schreibrechte im Ordner der Datei.";
        case rt::kOsDiskFull:
        case kOsHandleDiskFull:
            return std::string(fw::kMakeRoomWords) + ".";
        case rt::kOsFileNotFound:
        case rt::kOsPathNotFound:
            return "Bitte prüfen Sie, ob die Datei vorhanden ist.";
        case rt::kOsSharingViolation:
        case rt::kOsLockViolation:
            return "Bitte versuchen Sie es später noch einmal.";
        default:
            return {};
    }
}

}  // namespace

std::string userErrorText(const rt::ErrorObject& e) {
    if (e.fileName.empty() || e.genCode == rt::kGenNone) return e.description;
    // The table's refusal of a character, or of an append over records its header does not
    // count, says in German what and what to do.
    if (dbf::isClerkNotice(e)) return e.description;
    const std::string name = os::fileName(e.fileName);
    // Any other error about a file says which file and the runtime's German text of its code.
    const char* step = failedStep(e.genCode);
    std::string text = step != nullptr ? "Die Datei „" + name + "“ " + step
                                       : "Die Datei „" + name + "“: " + rt::errString(e.genCode);
    if (e.osCode != 0 && e.genCode != rt::kGenCorruption)
        text += " (" + rt::dosErrString(e.osCode) + ")";
    text += ".";
    std::string remedy = remedyForOsCode(e.osCode);
    if (remedy.empty() && e.genCode == rt::kGenCorruption) {
        remedy = rt::upper(name).ends_with(".NTX")
                     ? "Eine Reorganisation baut sie neu auf."
                     : "Bitte wenden Sie sich an Ihren Systembetreuer.";
    } else if (remedy.empty() && (e.genCode == rt::kGenLock || e.genCode == rt::kGenAppendLock)) {
        remedy = remedyForOsCode(rt::kOsLockViolation);
    }
    if (!remedy.empty()) text += " " + remedy;
    return text;
}

std::string userFileErrorText(int genCode, const std::string& path, int err) {
    rt::ErrorObject e;
    e.genCode = genCode;
    e.fileName = path;
    e.osCode = dosErrorOfErrno(err);
    if (path.empty()) return rt::errString(genCode) + " (" + rt::dosErrString(e.osCode) + ").";
    return userErrorText(e);
}

}  // namespace shell
