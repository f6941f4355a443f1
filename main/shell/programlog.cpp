// Sends the program's log notes into Tarvik.log in the program folder, one dated line each.
#include "main/shell/programlog.h"

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <cstdio>

#include "main/shell/logfile.h"
#include "main/shell/programvariables.h"
#include "platform/os/paths.h"
#include "platform/os/programlog.h"

namespace shell {
namespace {

void writeMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const char* category = context.category != nullptr ? context.category : "";
    if (qstrcmp(category, os::programLog().categoryName()) == 0) {
        // Line break, date and time: one dated line per note, appended to what is there.
        LOGFILE log(programLogPath(), true, true, true);
        log.WRITE(text.toStdString());
        log.CLOSE();
        return;
    }
    const QString line = qFormatLogMessage(type, context, text);
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

}  // namespace

std::string programLogPath() {
    return os::joinPath(PROGRAMMPFAD, "Tarvik.log");
}

void installProgramLog() {
    qInstallMessageHandler(&writeMessage);
}

}  // namespace shell
