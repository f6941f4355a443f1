// Showing a stored value that is no number or date as unreadable, and telling it once.
#include "platform/gui/unreadablefield.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <filesystem>

#include "platform/dbf/dbserver.h"
#include "platform/gui/control.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/later.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/qtconvert.h"
#include "platform/gui/window.h"

namespace gui {

void showUnreadable(Control& control) {
    // The line edit's own text: an edit's setText would form the mark into a number or a date.
    if (auto* line = qobject_cast<QLineEdit*>(control.widget()))
        line->setText(detail::qs(kUnreadableText));
    else
        control.setText(kUnreadableText);
    control.setValueChanged(false);
}

bool showsUnreadable(const Control& control) {
    return !control.valueChanged() && control.text() == kUnreadableText;
}

std::string quotedNames(const std::vector<std::string>& names) {
    std::string text;
    for (std::size_t i = 0; i < names.size(); ++i)
        text += std::string(i == 0                  ? ""
                            : i + 1 == names.size() ? " und "
                                                    : ", ") +
                "„" + names[i] + "“";
    return text;
}

std::string unreadableFieldsNotice(const std::string& tablePath, std::uint32_t record,
                                   const std::vector<std::string>& fields) {
    const std::string table = std::filesystem::path(tablePath).filename().string();
    const std::string names = quotedNames(fields);
    const bool one = fields.size() == 1;
    return std::string("Im Datensatz ") + std::to_string(record) + " der Tabelle " + table +
           (one ? " enthält das Feld " : " enthalten die Felder ") + names +
           (one ? " keinen lesbaren Wert (keine Zahl und kein Datum); es wird als \""
                : " keine lesbaren Werte (keine Zahl und kein Datum); sie werden als \"") +
           std::string(kUnreadableText) +
           "\" angezeigt.\r\nDer gespeicherte Wert bleibt erhalten, solange Sie keinen neuen "
           "eingeben.";
}

void UnreadableFieldsNotice::tell(Window& owner, const dbf::DbServer& server,
                                  const std::vector<UnreadableField>& fields) {
    const std::string record = server.path() + "\n" + std::to_string(server.recNo());
    if (record != record_) {
        record_ = record;
        told_.clear();
    }
    std::vector<std::string> untold;
    for (const UnreadableField& f : fields) {
        if (std::find(told_.begin(), told_.end(), f.field) != told_.end()) continue;
        told_.push_back(f.field);
        std::string name = f.label;
        if (name.empty() && f.control != nullptr) name = controlLabel(*f.control);
        if (name.empty()) name = f.field;
        if (std::find(untold.begin(), untold.end(), name) == untold.end())
            untold.push_back(std::move(name));
    }
    if (untold.empty()) return;
    std::string notice = unreadableFieldsNotice(server.path(), server.recNo(), untold);
    // A window that reads its record before it shows tells once it is up, over it.
    QWidget* frame = owner.frameWidget();
    if (frame != nullptr && !frame->window()->isVisible()) {
        later(frame, [&owner, notice] { infoBox(&owner, "Hinweis", notice); });
        return;
    }
    infoBox(&owner, "Hinweis", notice);
}

}  // namespace gui
