// What every title bar shares: text, font, icon and colours, drawn over a subclass's ground.
#include "framework/mltitel.h"

#include <QFont>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPainter>
#include <QWidget>

#include <algorithm>
#include <memory>

#include "framework/mlgradienttitel.h"
#include "framework/mlgraytitel.h"
#include "platform/gui/font.h"
#include "platform/gui/form.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace detail {

// The title bar's widget: hands painting and the mouse's coming and going to its control.
class TitleBarWidget : public QWidget {
public:
    // The widget holds a bare pointer to its bar. The bar creates the widget in its constructor
    // and clears the pointer through forget() in its destructor; after that, paint and mouse
    // events here do nothing.
    explicit TitleBarWidget(MLTITEL* bar) : bar_(bar) {}
    void forget() { bar_ = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (bar_ == nullptr) return;
        QPainter p(this);
        bar_->EXPOSE(p);
    }
    void enterEvent(QEnterEvent*) override {
        if (bar_ != nullptr) bar_->MOUSEENTER();
    }
    void leaveEvent(QEvent*) override {
        if (bar_ != nullptr) bar_->MOUSEEXIT();
    }

private:
    MLTITEL* bar_;
};

}  // namespace detail

namespace {

QColor toQColor(gui::Color c) {
    return QColor(c.red, c.green, c.blue);
}

// A font whose character cell (ascent and descent) is `cellHeight` pixels high. Drawn without
// smoothing, as the title bars always were: crisp letters in exactly the text colour.
QFont cellFont(const std::string& face, std::uint32_t cellHeight) {
    QFont f(QString::fromStdString(gui::fontFamilyFor(face)));
    f.setWeight(QFont::Normal);
    f.setStyleStrategy(QFont::NoAntialias);
    const int h = int(std::max<std::uint32_t>(1, cellHeight));
    f.setPixelSize(h);
    const qreal cell = QFontMetricsF(f).height();
    // The pixel size is not the height of the cell, so the font is measured at size h and scaled
    // by the ratio. If h = 20 measures 23, the new size is 400 / 23, rounded to 17.
    if (cell > 0) f.setPixelSize(std::max(1, qRound(h * h / cell)));
    return f;
}

template <class T>
std::unique_ptr<gui::Control> makeFromRow(gui::Window& w, const gui::ControlRow& row) {
    const QFont f = w.surface()->font();
    // The row's numbers are dialog units, which depend on the font of the form's surface, not on
    // the title's font; the constructor needs pixels.
    const gui::DialogUnits u = gui::DialogUnits::of(
        gui::Font{f.family().toStdString(), f.pointSize(), f.bold(), f.italic(), f.underline()});
    const gui::Rect bounds{u.x(row.x), u.y(row.y), u.x(row.width), u.y(row.height)};
    return std::make_unique<T>(w, row.id, bounds, row.name != nullptr ? row.name : "");
}

[[maybe_unused]] const bool kRegistered = (registerTitleBarClasses(), true);

}  // namespace

void registerTitleBarClasses() {
    gui::registerControlClass("MLTITEL", &makeFromRow<MLTITEL>);
    gui::registerControlClass("MLGRADIENTTITEL", &makeFromRow<MLGRADIENTTITEL>);
    gui::registerControlClass("MLGRAYTITEL", &makeFromRow<MLGRAYTITEL>);
}

MLTITEL::MLTITEL(gui::Window& owner, int id, const gui::Rect& bounds, std::string_view name)
    : gui::CustomControl(owner, id, name, "MLTITEL") {
    setWidget(new detail::TitleBarWidget(this));
    setGeometry(bounds);
    // The height is tested first because a negative difference would wrap: a bar 4 pixels high
    // would give -2, a huge unsigned font height.
    fontHeight_ = bounds.height > 7 ? std::uint32_t(bounds.height - 6) : 1u;
    fontFace_ = "Arial";
    title_ = "Titel";
    textColor_ = gui::Color::rgb(250, 250, 250);
    backgroundColor_ = gui::colors::black;
    groups_.clear();
    // Comes last so that the listener finds the defaults set and its own changes are not
    // overwritten. The subclass part does not exist yet, so the listener must treat the bar as a
    // plain MLTITEL. A BACKGROUNDCOLOR set here still becomes a gradient bar's end colour, which
    // is copied afterwards.
    if (auto* listener = dynamic_cast<TitleBarOwner*>(&owner)) listener->REGISTERCONTROL(*this);
}

// Cuts the link before the members go; a later event from the widget would otherwise call into a
// destroyed bar.
MLTITEL::~MLTITEL() {
    if (auto* w = dynamic_cast<detail::TitleBarWidget*>(widget())) w->forget();
}

const std::string& MLTITEL::FONT(std::string_view faceName) {
    fontFace_ = std::string(faceName);
    return fontFace_;
}

std::uint32_t MLTITEL::FONTHEIGHT(std::uint32_t height) {
    fontHeight_ = height;
    return fontHeight_;
}

const std::string& MLTITEL::TITEL(std::string_view title) {
    title_ = std::string(title);
    return title_;
}

gui::Color MLTITEL::TEXTCOLOR(gui::Color color) {
    textColor_ = color;
    return textColor_;
}

const QPixmap& MLTITEL::ICON(const QPixmap& icon) {
    icon_ = icon;
    return icon_;
}

gui::Color MLTITEL::BACKGROUNDCOLOR(gui::Color color) {
    backgroundColor_ = color;
    return backgroundColor_;
}

// Symbols are stored in upper case and looked up the same way. As none is stored twice,
// REMOVEFROMGROUP need erase only one entry.
void MLTITEL::ASSIGN2GROUP(std::string_view symbol) {
    if (!ISINGROUP(symbol)) groups_.push_back(rt::upper(symbol));
}

bool MLTITEL::ISINGROUP(std::string_view symbol) const {
    return std::find(groups_.begin(), groups_.end(), rt::upper(symbol)) != groups_.end();
}

void MLTITEL::REMOVEFROMGROUP(std::string_view symbol) {
    const auto it = std::find(groups_.begin(), groups_.end(), rt::upper(symbol));
    if (it != groups_.end()) groups_.erase(it);
}

// Geometry is in the owner's coordinates, so the owner's surface is updated. Qt paints later, not
// within this call.
void MLTITEL::REFRESH() {
    const gui::Rect r = geometry();
    owner().surface()->update(QRect(r.x, r.y, r.width, r.height));
}

MLTITEL* setTitleBar(gui::Window& window, std::string_view name, std::string_view text) {
    auto* bar = window.control<MLTITEL>(name);
    if (bar == nullptr) return nullptr;
    bar->TITEL(text);
    bar->REFRESH();
    return bar;
}

void MLTITEL::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    gui::CustomControl::MOUSEBUTTONDOWN(event);
    if (auto* listener = dynamic_cast<TitleBarOwner*>(&owner()))
        listener->ONMOUSEINTITELDOWN(*this);
}

void MLTITEL::EXPOSE(QPainter&) {}

gui::Color MLTITEL::groundAt(int) const {
    return backgroundColor_;
}

gui::Color MLTITEL::readableTextColor(int from, int to) const {
    // The worst contrast of a colour anywhere over the stretch of ground.
    const auto worst = [&](gui::Color c) {
        // 21 is the highest contrast there is, black on white, so each pixel can only lower it.
        // With from greater than to the loop would not run and any colour would pass; PAINTTEXT
        // prevents that.
        double ratio = 21;
        for (int x = from; x <= to; ++x)
            ratio = std::min(ratio, gui::contrastRatio(c, groundAt(x)));
        return ratio;
    };
    if (worst(textColor_) >= gui::kReadableContrast) return textColor_;
    // Neither may reach the threshold on a ground that varies; the better worst case wins, black
    // on a tie.
    return worst(gui::colors::black) >= worst(gui::colors::white) ? gui::colors::black
                                                                  : gui::colors::white;
}

void MLTITEL::PAINTTEXT(QPainter& dc) {
    const int height = size().height;
    QRect rect(0, 0, size().width, height);
    dc.save();
    dc.setBackgroundMode(Qt::TransparentMode);
    const QFont font = cellFont(fontFace_, fontHeight_);
    dc.setFont(font);
    if (!icon_.isNull()) {
        const int side = std::max(0, height - 6);
        dc.drawPixmap(QRect(3, rect.top() + 3, side, side), icon_);
        // For a height of 24 the icon covers x = 3 to 20 and the text starts at 26.
        rect.setLeft(8 + (height - 6));
    } else {
        rect.setLeft(5);
    }
    const QString text = QString::fromStdString(title_);
    // The 2 extra pixels cover the shift of the second copy; text wider than the bar is checked
    // only up to its right edge.
    const int textEnd =
        std::min(rect.right(), rect.left() + 2 + QFontMetrics(font).horizontalAdvance(text));
    // In a bar 4 pixels wide without icon, rect.right() is 3 and the text starts at 5; max keeps
    // the stretch at one pixel instead of none.
    const QColor colour = toQColor(readableTextColor(rect.left(), std::max(rect.left(), textEnd)));
    dc.setPen(colour);
    constexpr int kLine = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    if (const std::optional<gui::Color> first = shadowCopyColor()) {
        // A first copy in the text colour (no shade) reads as the text does.
        dc.setPen(*first == textColor_ ? colour : toQColor(*first));
        dc.drawText(rect, kLine, text);
        rect.setLeft(rect.left() + 2);
        // The text is centred vertically, so raising the top edge by 2 lifts it by only 1 pixel.
        rect.setTop(rect.top() - 2);
        dc.setPen(colour);
    }
    dc.drawText(rect, kLine, text);
    dc.restore();
}

}  // namespace fw
