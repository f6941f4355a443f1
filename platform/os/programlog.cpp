// The "tarvik" logging category, and notes written to it as warnings.
#include "platform/os/programlog.h"

#include <QLoggingCategory>
#include <QString>

namespace os {

const QLoggingCategory& programLog() {
    static const QLoggingCategory category("tarvik", QtWarningMsg);
    return category;
}

void logNote(std::string_view text) {
    qCWarning(programLog).noquote() << QString::fromUtf8(text.data(), qsizetype(text.size()));
}

}  // namespace os
