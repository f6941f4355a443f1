// Putting a control's text into a table's field without cutting it unnoticed.
#include "platform/gui/fieldput.h"

#include <QString>

#include <optional>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/editrules.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/typingnotice.h"
#include "platform/runtime/strings.h"

namespace gui {

void limitToField(Control& control, const dbf::FieldSpec& spec) {
    if (spec.type != 'C' || spec.length <= 0) return;
    if (auto* edit = dynamic_cast<SingleLineEdit*>(&control)) {
        const std::size_t pictured = edit->rules().picture().mask.size();
        if (pictured != 0 && pictured <= std::size_t(spec.length)) return;
        if (edit->maxLength() == 0 || edit->maxLength() > spec.length)
            edit->setMaxLength(spec.length);
    } else if (auto* mle = dynamic_cast<MultiLineEdit*>(&control)) {
        if (mle->maxLength() == 0 || mle->maxLength() > spec.length) mle->setMaxLength(spec.length);
    } else if (auto* list = dynamic_cast<ComboBox*>(&control); list && list->isEditable()) {
        if (list->maxLength() == 0 || list->maxLength() > spec.length)
            list->setMaxLength(spec.length);
    }
}

void limitToField(Control& control, const dbf::DbServer& server, std::string_view field) {
    if (const std::optional<dbf::FieldSpec> spec = server.fieldInfo(server.fieldPos(field)))
        limitToField(control, *spec);
}

bool acceptControlText(Control& control, const dbf::DbServer& server, std::string_view field,
                       const std::string& text) {
    const std::optional<dbf::FieldSpec> spec = server.fieldInfo(server.fieldPos(field));
    if (!spec) return true;
    std::string why;
    if (spec->type == 'C') {
        const std::string kept = rt::rtrim(text);
        if (QString::fromUtf8(kept.data(), qsizetype(kept.size())).size() > spec->length)
            why = textTooLongNotice(spec->length);
    }
    if (why.empty() && (spec->type == 'C' || spec->type == 'M'))
        if (const char32_t c = dbf::firstUnstorableChar(text))
            why = dbf::unstorableCharText(c, server.path());
    if (why.empty()) {
        // Limited only once its text fits: a shorter limit would cut the text to correct.
        limitToField(control, *spec);
        return true;
    }
    infoBox(&control.owner(), "Hinweis", why);
    control.setFocus();
    return false;
}

bool putControlText(Control& control, dbf::DbServer& server, std::string_view field,
                    const std::string& text) {
    return acceptControlText(control, server, field, text) &&
           server.fieldPut(field, rt::Value(text));
}

bool putControlText(Control& control, dbf::DbServer& server, std::string_view field) {
    return putControlText(control, server, field, control.text());
}

}  // namespace gui
