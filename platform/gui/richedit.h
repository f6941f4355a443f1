#pragma once
// RichEdit: an edit of formatted text. Its document is a QTextDocument, which the RTF level
// reads into and writes from; text() is the plain text (lines joined with carriage return and
// line feed). EDITCHANGE fires on every change.

#include "platform/gui/control.h"

class QTextDocument;

namespace gui {

class RichEdit : public Control {
public:
    RichEdit(Window& owner, int id, std::string_view name = {});
    ControlKind kind() const override { return ControlKind::RichEdit; }
    std::string text() const override;
    void setText(std::string_view text) override;
    QTextDocument* document() const;
    void setReadOnly(bool readOnly);
    bool isReadOnly() const;
};

}  // namespace gui
