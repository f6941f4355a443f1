// The label: access marks taken out of its text, alignment, mouse input left to the window.
#include "platform/gui/fixedtext.h"

#include <QLabel>

#include "platform/gui/qtconvert.h"

namespace gui {

// Keeps two versions of a label's text: text_ holds what the caller gave, the QLabel holds what is
// drawn. setCaption strips the access marks on the way to the QLabel and setText does not, so
// after setCaption("&Name") text() returns "&Name" while shownText() reads "Name" back from the
// widget.
std::string withoutAccessMarks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out.push_back(text[i]);
        } else if (i + 1 < text.size() && text[i + 1] == '&') {
            // Skipping the second mark keeps it from starting another pair, so "&&&" gives one
            // "&"; a lone mark, even at the end, is dropped.
            out.push_back('&');
            ++i;
        }
    }
    return out;
}

FixedText::FixedText(Window& owner, int id, std::string_view name)
    : Control(owner, id, name, new QLabel) {
    auto* label = static_cast<QLabel*>(widget());
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FixedText::setText(std::string_view text) {
    text_ = std::string(text);
    static_cast<QLabel*>(widget())->setText(detail::qs(text_));
}

void FixedText::setCaption(std::string_view caption) {
    text_ = std::string(caption);
    static_cast<QLabel*>(widget())->setText(detail::qs(withoutAccessMarks(text_)));
}

std::string FixedText::shownText() const {
    return detail::str(static_cast<QLabel*>(widget())->text());
}

void FixedText::setAlignment(Alignment alignment) {
    Qt::Alignment a = Qt::AlignLeft;
    if (alignment == Alignment::Center) a = Qt::AlignHCenter;
    if (alignment == Alignment::Right) a = Qt::AlignRight;
    static_cast<QLabel*>(widget())->setAlignment(a | Qt::AlignTop);
}

}  // namespace gui
