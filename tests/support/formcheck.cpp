// The check that every caption on a built form fits its control and runs into no neighbour.
#include "tests/support/formcheck.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeView>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/gui/childfit.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/control.h"
#include "platform/gui/dialogfit.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/screen.h"
#include "platform/gui/window.h"

namespace gui::test {

namespace {

std::string str(const QString& s) {
    return s.toStdString();
}

Size sizeOf(const QSize& s) {
    return {s.width(), s.height()};
}

std::string nameOf(const Control& c) {
    return c.name().empty() ? "#" + std::to_string(c.id()) : c.name();
}

// Controls that hold others: a text inside one is where it belongs.
bool isContainer(const Control& c) {
    return c.kind() == ControlKind::GroupBox || c.kind() == ControlKind::RadioButtonGroup ||
           c.kind() == ControlKind::TabControl;
}

// A caption as the check sees it: the room it needs and, for the neighbour test, where its
// text lies on the surface, alone and with a blank on the side where a neighbour would follow.
struct Caption {
    QString text;
    QSize needed;
    QSize available;
    QRect ink;        // empty: the caption stays inside its control
    QRect extent;     // ink with the blank
    int oneLine = 0;  // a wrapping text: its width in one line
};

Caption fixedText(const QLabel& label) {
    Caption c;
    c.text = label.text();
    const QRect inner = label.contentsRect();
    const Qt::Alignment horizontal = label.alignment() & Qt::AlignHorizontal_Mask;
    const int flags =
        int(horizontal | Qt::AlignTop) | (label.wordWrap() ? int(Qt::TextWordWrap) : 0);
    const QFontMetrics fm = label.fontMetrics();
    // Laid out as the label paints it: wrapped to its width, as many lines as that takes.
    const QRect text = fm.boundingRect(QRect(0, 0, inner.width(), INT_MAX / 4), flags, c.text);
    c.needed = text.size();
    c.available = inner.size();
    if (label.wordWrap()) c.oneLine = fm.size(0, c.text).width();
    const int blank = fm.horizontalAdvance(QLatin1Char(' '));
    c.ink = text.translated(label.geometry().topLeft() + inner.topLeft());
    QRect extent = c.ink;
    if (horizontal & Qt::AlignRight)
        extent.setLeft(extent.left() - blank);
    else if (horizontal & Qt::AlignHCenter)
        extent.adjust(-blank, 0, blank, 0);
    else
        extent.setRight(extent.right() + blank);
    c.extent = extent;
    return c;
}

Caption checkOrRadio(const QAbstractButton& button, bool radio) {
    Caption c;
    c.text = button.text();
    // Across: the style's indicator, spacing and text (what the button's size hint asks for).
    // Down: the indicator or a line of text, whichever is higher; the hint's room for a focus
    // frame above and below the text is not needed.
    const QStyle* style = button.style();
    const int indicator = style->pixelMetric(
        radio ? QStyle::PM_ExclusiveIndicatorHeight : QStyle::PM_IndicatorHeight, nullptr, &button);
    const int line = button.fontMetrics().size(Qt::TextShowMnemonic, c.text).height();
    c.needed = QSize(button.sizeHint().width(), std::max(indicator, line));
    c.available = button.size();
    const QRect r = button.geometry();
    const int blank = button.fontMetrics().horizontalAdvance(QLatin1Char(' '));
    const int h = std::min(c.needed.height(), r.height());
    c.ink = QRect(r.x(), r.y() + (r.height() - h) / 2, c.needed.width(), h);
    c.extent = c.ink.adjusted(0, 0, blank, 0);
    return c;
}

Caption pushButton(const QPushButton& button) {
    Caption c;
    c.text = button.text();
    const QStyle* style = button.style();
    const QFontMetrics fm = button.fontMetrics();
    QSize text = fm.size(Qt::TextShowMnemonic, c.text);
    if (!button.icon().isNull()) text.rwidth() += button.iconSize().width() + 4;
    // The style's button margin across, its frame on every side (not the minimum width some
    // styles give a button laid out by a layout).
    const int frame = style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &button);
    int width =
        text.width() + style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button) + 2 * frame;
    if (button.isDefault() || button.autoDefault())
        width += 2 * style->pixelMetric(QStyle::PM_ButtonDefaultIndicator, nullptr, &button);
    c.needed = QSize(width, text.height() + 2 * frame);
    c.available = button.size();
    return c;
}

Caption groupTitle(const QGroupBox& box) {
    Caption c;
    c.text = box.title();
    // Where the box puts the title: its indent, its width and the gap around it.
    const QRect title = groupFrameOf(box).title;
    c.needed = QSize(title.x() + title.width(), title.y() + title.height());
    c.available = box.size();
    return c;
}

bool fits(const Caption& c) {
    return c.needed.width() <= c.available.width() && c.needed.height() <= c.available.height();
}

void addMisfit(std::vector<Misfit>& out, std::string control, const Caption& c,
               std::string problem) {
    out.push_back({std::move(control), str(c.text), std::move(problem), sizeOf(c.needed),
                   sizeOf(c.available)});
}

// The caption of a control, when it has one the check measures.
std::optional<Caption> captionOf(const Control& control) {
    QWidget* w = control.widget();
    if (auto* label = qobject_cast<QLabel*>(w)) {
        if (label->text().isEmpty()) return std::nullopt;
        return fixedText(*label);
    }
    const bool radio = qobject_cast<QRadioButton*>(w) != nullptr;
    if (radio || qobject_cast<QCheckBox*>(w) != nullptr) {
        auto* button = static_cast<QAbstractButton*>(w);
        if (button->text().isEmpty()) return std::nullopt;
        return checkOrRadio(*button, radio);
    }
    if (auto* button = qobject_cast<QPushButton*>(w)) {
        if (button->text().isEmpty()) return std::nullopt;
        return pushButton(*button);
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        if (box->title().isEmpty()) return std::nullopt;
        return groupTitle(*box);
    }
    return std::nullopt;
}

// The pixels a cell of the view needs for the text: the item delegate's text margins (the
// focus frame's margin and one pixel on either side) and a pixel for the grid line.
int cellNeeds(const QAbstractItemView& view, const QString& text) {
    const int margin = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    return view.fontMetrics().horizontalAdvance(text) + 2 * margin + 1;
}

// The columns of the grids and lists inside a control: each caption, and the widest value the
// column was made for (an amount or a date as wide as its field), fit the column.
void checkColumns(const Control& control, std::vector<Misfit>& out) {
    QWidget* w = control.widget();
    QList<QAbstractItemView*> views;
    for (QAbstractItemView* v : w->findChildren<QAbstractItemView*>())
        if (qobject_cast<QTableView*>(v) != nullptr || qobject_cast<QTreeView*>(v) != nullptr)
            views.push_back(v);
    if (auto* self = qobject_cast<QAbstractItemView*>(w)) views.prepend(self);
    for (const QAbstractItemView* view : views) {
        // A view hidden inside the control (the frozen columns while none are) shows nothing.
        if (view != w && !view->isVisibleTo(w)) continue;
        const auto* table = qobject_cast<const QTableView*>(view);
        const auto* tree = qobject_cast<const QTreeView*>(view);
        if (table == nullptr && tree == nullptr) continue;
        const QHeaderView* header = table != nullptr ? table->horizontalHeader() : tree->header();
        const QAbstractItemModel* model = view->model();
        if (model == nullptr || header->isHidden()) continue;
        const QStyle* style = header->style();
        const int margin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        // A header not laid out yet gets the height it asks for, within its limits.
        const int height = header->isVisible()
                               ? header->height()
                               : std::clamp(header->sizeHint().height(), header->minimumHeight(),
                                            header->maximumHeight());
        for (int section = 0; section < model->columnCount(); ++section) {
            // A column of no width is the program's way of keeping a value out of sight.
            if (header->isSectionHidden(section) || header->sectionSize(section) == 0) continue;
            const std::string where = nameOf(control) + "[" + std::to_string(section + 1) + "]";
            const QString text = model->headerData(section, Qt::Horizontal).toString();
            if (!text.isEmpty()) {
                const QVariant font = model->headerData(section, Qt::Horizontal, Qt::FontRole);
                const QFontMetrics fm(font.isValid() ? font.value<QFont>() : header->font());
                const QSize size = fm.size(0, text);  // a caption may have several lines
                int width = size.width() + 2 * margin;
                if (header->isSortIndicatorShown() && header->sortIndicatorSection() == section)
                    width +=
                        style->pixelMetric(QStyle::PM_HeaderMarkSize, nullptr, header) + margin;
                Caption c;
                c.text = text;
                c.needed = QSize(width, size.height());
                c.available = QSize(header->sectionSize(section), height);
                if (!fits(c)) addMisfit(out, where, c, "clipped");
            }
            // What a list or grid shows: each row's text, with the row's picture in front (a
            // grid over a table: the rows it has read so far).
            for (int row = 0; row < std::min(model->rowCount(), 1000); ++row) {
                const QModelIndex index = model->index(row, section);
                // Blanks a field pads its text with show nothing.
                QString shown = index.data().toString();
                while (shown.endsWith(QLatin1Char(' '))) shown.chop(1);
                const bool picture = !index.data(Qt::DecorationRole).isNull();
                Caption c;
                c.text = shown;
                c.needed = QSize(gui::contentWidth(*view, shown, picture), 0);
                c.available = QSize(header->sectionSize(section), 0);
                if (!shown.isEmpty() && !fits(c)) {
                    addMisfit(out, where, c, "content clipped");
                    break;
                }
            }
            const QString widest =
                model->headerData(section, Qt::Horizontal, gui::kWidestValueRole).toString();
            if (widest.isEmpty()) continue;
            Caption c;
            c.text = widest;
            c.needed = QSize(cellNeeds(*view, widest), view->fontMetrics().height());
            c.available = QSize(header->sectionSize(section), view->fontMetrics().height());
            if (!fits(c)) addMisfit(out, where, c, "value clipped");
        }
    }
}

// A picture on the form: where it is drawn (a label aligns it as it aligns text), clipped
// by its box or not.
struct Picture {
    QRect ink;
    QSize needed;
    QSize available;
};

std::optional<Picture> pictureOf(const Control& control) {
    const auto* label = qobject_cast<const QLabel*>(control.widget());
    if (label == nullptr || !label->text().isEmpty()) return std::nullopt;
    const QPixmap pixmap = label->pixmap();
    if (pixmap.isNull()) return std::nullopt;
    const QSize size = pixmap.deviceIndependentSize().toSize();
    const QRect box = label->geometry();
    const QRect inner = label->contentsRect();
    const QRect placed = QStyle::alignedRect(Qt::LeftToRight, label->alignment(), size, inner)
                             .translated(box.topLeft());
    return Picture{placed & box, size, inner.size()};
}

// The title bar of a dialog shows its caption beside the close box and the frame's margins;
// what is wider ends in "…".
constexpr int kTitleBarReserve = 64;

void checkTitle(const Window& window, const QRect& form, std::vector<Misfit>& out) {
    if (dynamic_cast<const DialogWindow*>(&window) == nullptr) return;
    const QString title = QString::fromStdString(window.caption()).trimmed();
    if (title.isEmpty()) return;
    const QFontMetrics fm(QApplication::font("QMdiSubWindowTitleBar"));
    Caption c;
    c.text = title;
    c.needed = QSize(fm.horizontalAdvance(title) + kTitleBarReserve, fm.height());
    c.available = QSize(form.width(), fm.height());
    if (!fits(c)) addMisfit(out, "(title)", c, "clipped");
}

// A control that reaches into a group box lies inside its frame, clear of the frame's line and
// its title: a button laid over the line cuts the frame, one that reaches past it leaves the
// group open. What a control covers: a text only where its letters are, anything else its
// rectangle. A picture may sit on the frame (a symbol in the title line), a group box or tab
// control around the box holds it.
void checkFrames(const std::vector<Control*>& controls, std::vector<Misfit>& out) {
    for (const Control* boxControl : controls) {
        const auto* box = qobject_cast<const QGroupBox*>(boxControl->widget());
        if (box == nullptr || box->isHidden()) continue;
        const QPoint at = box->geometry().topLeft();
        const GroupFrame frame = groupFrameOf(*box);
        const QRect title = frame.title.translated(at);
        // Inside the etched line, two pixels wide.
        const QRect line = frame.line.translated(at);
        const QRect inner = line.adjusted(2, 2, -2, -2);
        for (const Control* other : controls) {
            if (other == boxControl || other->widget()->isHidden() || pictureOf(*other)) continue;
            const QRect o = other->widget()->geometry();
            if (isContainer(*other) && o.contains(box->geometry())) continue;
            // An empty text (a place kept for a panel, a value not yet shown) draws nothing.
            const auto* label = qobject_cast<const QLabel*>(other->widget());
            if (label != nullptr && label->text().isEmpty()) continue;
            const std::optional<Caption> text = captionOf(*other);
            const QRect covers = text && !text->ink.isEmpty() ? text->ink & o : o;
            std::string problem;
            if (covers.intersects(title))
                problem = "covers the title of " + nameOf(*boxControl);
            else if (covers.intersects(line) && !inner.contains(covers))
                problem = "crosses the frame of " + nameOf(*boxControl);
            else
                continue;
            out.push_back({nameOf(*other), text ? str(text->text) : std::string(),
                           std::move(problem), sizeOf(covers.size()), sizeOf(inner.size())});
        }
    }
}

// The pages of a tab control: what each page's form shows fits the room the tabs leave below
// their bar (a bar taller than the form expected, from a larger font or a scaled desktop, cuts
// the bottom of the page). A tab without a page of its own is skipped.
void checkPages(const Control& control, std::vector<Misfit>& out) {
    const auto* tabs = qobject_cast<const QTabWidget*>(control.widget());
    if (tabs == nullptr) return;
    // Where the pages are shown, as the tab widget lays them out at its size.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.shape = tabs->tabBar()->shape();
    option.tabBarSize = tabs->tabBar()->sizeHint().boundedTo(tabs->size());
    option.rect = tabs->rect();
    option.lineWidth = tabs->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, tabs);
    const QRect area =
        tabs->style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, tabs);
    for (int i = 0; i < tabs->count(); ++i) {
        const QWidget* page = tabs->widget(i);
        const Window* window = Window::of(page);
        if (window == nullptr || window->clientWidget() != page) continue;
        // What the page shows: its controls that the form does not hide.
        QRect shown;
        for (const Control* c : window->controls())
            if (!c->widget()->isHidden()) shown |= c->widget()->geometry();
        const QSize needed(shown.right() + 1, shown.bottom() + 1);
        if (shown.isEmpty() || (needed.width() <= area.width() && needed.height() <= area.height()))
            continue;
        out.push_back({nameOf(control) + "[" + str(tabs->tabText(i)) + "]", formName(*window),
                       "page cut", sizeOf(needed), sizeOf(area.size())});
    }
}

}  // namespace

std::vector<Misfit> misfits(const Window& window) {
    std::vector<Misfit> out;
    const std::vector<Control*> controls = window.controls();
    // The client size the form asked for (the frame may not be laid out before it is shown).
    const QRect form(QPoint(0, 0), window.clientWidget()->sizeHint());
    checkTitle(window, form, out);
    checkFrames(controls, out);
    for (const Control* control : controls) {
        const QRect r = control->widget()->geometry();
        if (!form.contains(r)) {
            out.push_back({nameOf(*control),
                           {},
                           "outside the form",
                           sizeOf(QSize(r.right() + 1, r.bottom() + 1)),
                           sizeOf(form.size())});
        }
        checkColumns(*control, out);
        checkPages(*control, out);
        if (const std::optional<Picture> picture = pictureOf(*control)) {
            const std::string name = nameOf(*control);
            if (picture->needed.width() > picture->available.width() ||
                picture->needed.height() > picture->available.height())
                out.push_back({name, "(picture)", "clipped", sizeOf(picture->needed),
                               sizeOf(picture->available)});
            // A picture is drawn under the controls that lie over it: an edit, a text, a button
            // or a list must leave it free. Pictures may share a place (the window shows one in
            // place of another: grey or coloured, man or woman, firm or persons), and a picture
            // may sit on a group box's frame (a button in its title line).
            for (const Control* other : controls) {
                if (other == control || control->widget()->isHidden() ||
                    other->widget()->isHidden() || isContainer(*other) || pictureOf(*other))
                    continue;
                const QRect o = other->widget()->geometry();
                const std::optional<Caption> text = captionOf(*other);
                const QRect obstacle = text && !text->ink.isEmpty() ? text->ink & o : o;
                if (obstacle.intersects(picture->ink))
                    out.push_back({name, "(picture)", "runs into " + nameOf(*other),
                                   sizeOf(picture->needed), sizeOf(picture->available)});
            }
        }
        const std::optional<Caption> caption = captionOf(*control);
        if (!caption) continue;
        // A family the system does not have is drawn in whatever stands in for it, with other
        // widths than the ones measured for.
        const QFont font = control->widget()->font();
        const QString shown = QFontInfo(font).family();
        if (shown != font.family())
            addMisfit(out, nameOf(*control), *caption,
                      "drawn in " + str(shown) + " for missing " + str(font.family()));
        if (!fits(*caption)) {
            std::string problem = "clipped";
            if (caption->oneLine > caption->needed.width())
                problem += " (" + std::to_string(caption->oneLine) + " wide in one line)";
            addMisfit(out, nameOf(*control), *caption, problem);
        }
        if (caption->ink.isEmpty()) continue;
        // The text, with a blank after it, must not run into a neighbour: a text behind a
        // button or an edit is hidden, two texts that meet read as one. Texts paint no
        // background, so a neighbouring text counts where its letters show (inside its own
        // control), any other control over its whole rectangle.
        // Two controls of which the form hides one never show together: the window shows
        // one in place of the other.
        for (const Control* other : controls) {
            if (other == control) continue;
            if (control->widget()->isHidden() || other->widget()->isHidden()) continue;
            const QRect o = other->widget()->geometry();
            if (isContainer(*other) && o.contains(r)) continue;
            const std::optional<Caption> theirs = captionOf(*other);
            const QRect obstacle = theirs && !theirs->ink.isEmpty() ? theirs->ink & o : o;
            if (obstacle.intersects(caption->extent))
                addMisfit(out, nameOf(*control), *caption, "runs into " + nameOf(*other));
        }
    }
    return out;
}

namespace {

// Each control of the window's own form that lies outside `reach` (in the form's pixels):
// "out of reach", with the corner it needs and the size it has. A page's controls are its
// page's to answer for.
void addOutOfReach(const Window& window, const QRect& reach, std::vector<Misfit>& out) {
    for (const Control* control : window.controls()) {
        const QWidget* w = control->widget();
        if (w->isHidden() || w->parentWidget() != window.surface()) continue;
        if (!reach.contains(w->geometry()))
            out.push_back({nameOf(*control),
                           {},
                           "out of reach",
                           sizeOf(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1)),
                           sizeOf(reach.size())});
    }
}

// The whole form, when it scrolls.
QRect scrolledForm(const Window& window) {
    const QWidget* client = window.clientWidget();
    return {QPoint(0, 0), client->minimumSize().expandedTo(client->size())};
}

}  // namespace

std::vector<Misfit> screenMisfits(DialogWindow& dialog, Size screen) {
    const ScopedScreenSize small(screen);
    fitToScreen(dialog);
    std::vector<Misfit> out;
    const QWidget* frame = dialog.frameWidget();
    const Size outer = sizeOnScreen(dialog);
    if (outer.width > screen.width || outer.height > screen.height)
        out.push_back({"(dialog)", dialog.caption(), "larger than the screen", outer, screen});
    // What the user reaches: the whole form when it scrolls, else what the frame shows of it.
    const QWidget* client = dialog.clientWidget();
    const bool scrolls =
        client->parentWidget() != nullptr &&
        qobject_cast<const QScrollArea*>(client->parentWidget()->parentWidget()) != nullptr;
    addOutOfReach(dialog, scrolls ? scrolledForm(dialog) : QRect(QPoint(0, 0), frame->size()), out);
    return out;
}

std::vector<Misfit> areaMisfits(const Window& child) {
    std::vector<Misfit> out;
    const auto* sub = qobject_cast<const QMdiSubWindow*>(child.frameWidget());
    if (sub == nullptr || sub->mdiArea() == nullptr) {
        out.push_back({"(window)", child.caption(), "not a document window", {}, {}});
        return out;
    }
    const QWidget* area = sub->mdiArea()->viewport();
    if (!area->rect().contains(sub->geometry()))
        out.push_back({"(window)", child.caption(), "cut by the main window",
                       sizeOf(QSize(sub->geometry().right() + 1, sub->geometry().bottom() + 1)),
                       sizeOf(area->size())});
    // What the user reaches: the whole form when it scrolls, else the part of the client area
    // that the main window shows.
    const QWidget* client = child.clientWidget();
    const QRect shown(client->mapFrom(area, QPoint(0, 0)), area->size());
    addOutOfReach(child, formScrolls(child) ? scrolledForm(child) : client->rect() & shown, out);
    return out;
}

std::string describe(const std::string& form, const Misfit& m) {
    return form + ": " + m.control + " \"" + m.text + "\" " + m.problem + ": needs " +
           std::to_string(m.needed.width) + "x" + std::to_string(m.needed.height) + ", has " +
           std::to_string(m.available.width) + "x" + std::to_string(m.available.height);
}

std::string formName(const Window& window) {
    return str(window.surface()->objectName());
}

}  // namespace gui::test
