// The grid's QTableView with a second view over it for frozen columns, and the footer bar.
#include "platform/grid/gridview.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>

#include "platform/grid/celleditor.h"
#include "platform/runtime/error.h"

namespace grid::detail {

ViewEvents::~ViewEvents() = default;

// The frozen columns: a plain table view that hands double clicks and context menus to the
// grid's view it lies on.
class FrozenView final : public QTableView {
public:
    explicit FrozenView(GridView* main) : QTableView(main), main_(main) {}

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        QTableView::mouseDoubleClickEvent(event);
        main_->frozenDoubleClicked(event, this);
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        main_->frozenContextMenu(event, this);
    }

private:
    GridView* main_;
};

// The footer row: painted from the view's columns, below its viewport.
class FooterBar final : public QWidget {
public:
    explicit FooterBar(GridView* view) : QWidget(view), view_(view) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const int columns = view_->model() != nullptr ? view_->model()->columnCount() : 0;
        // Scrolling columns first, the frozen ones over them.
        for (int pass = 0; pass < 2; ++pass) {
            for (int c = 0; c < columns; ++c) {
                if ((c < view_->frozenColumns()) != (pass == 1)) continue;
                const QRect cell(view_->footerColumnX(c), 0, view_->columnWidth(c), height());
                if (cell.right() < 0 || cell.left() > width()) continue;
                p.fillRect(cell, palette().button());
                const std::optional<FooterCell> f = view_->footerCell(c);
                if (f) {
                    if (f->background.isValid()) p.fillRect(cell, f->background);
                    p.setPen(f->foreground.isValid() ? f->foreground
                                                     : palette().color(QPalette::ButtonText));
                    p.drawText(cell.adjusted(3, 0, -3, 0), int(f->alignment | Qt::AlignVCenter),
                               f->text);
                }
                p.setPen(palette().color(QPalette::Mid));
                p.drawRect(cell.adjusted(0, 0, -1, -1));
            }
        }
    }

private:
    GridView* view_;
};

namespace {

void configure(QTableView& v) {
    v.setSelectionBehavior(QAbstractItemView::SelectRows);
    v.setSelectionMode(QAbstractItemView::SingleSelection);
    v.setEditTriggers(QAbstractItemView::NoEditTriggers);
    v.setWordWrap(false);
    v.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    v.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    v.verticalHeader()->hide();
    v.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v.verticalHeader()->setMinimumSectionSize(1);
    v.horizontalHeader()->setHighlightSections(false);
    v.horizontalHeader()->setSectionsClickable(false);
    v.horizontalHeader()->setStretchLastSection(false);
}

}  // namespace

GridView::GridView(ViewEvents* events) : events_(events) {
    configure(*this);
    setItemDelegate(new grid::CellEditor(this));
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);

    auto* frozen = new FrozenView(this);
    frozenView_ = frozen;
    configure(*frozen);
    frozen->setFocusPolicy(Qt::NoFocus);
    frozen->setFrameStyle(QFrame::NoFrame);
    frozen->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    frozen->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    frozen->hide();

    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int logical, int, int size) {
                if (frozenView_ && logical < frozen_) frozenView_->setColumnWidth(logical, size);
                layoutFrozen();
            });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (events_ != nullptr) rt::runFromLoop([&] { events_->viewCaptionClicked(column); });
    });
    connect(frozen->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (events_ != nullptr) rt::runFromLoop([&] { events_->viewCaptionClicked(column); });
    });
    connect(frozen->verticalScrollBar(), &QAbstractSlider::valueChanged, verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(verticalScrollBar(), &QAbstractSlider::valueChanged, frozen->verticalScrollBar(),
            &QAbstractSlider::setValue);
}

GridView::~GridView() = default;

void GridView::setGridModel(QAbstractItemModel* model) {
    setModel(model);
    if (frozenView_) {
        frozenView_->setModel(model);
        frozenView_->setSelectionModel(selectionModel());
    }
    layoutFrozen();
}

void GridView::setFrozenColumns(int count) {
    frozen_ = std::max(0, count);
    layoutFrozen();
}

void GridView::setRowHeight(int pixels) {
    if (pixels <= 0 || pixels == rowHeight_) return;
    rowHeight_ = pixels;
    verticalHeader()->setDefaultSectionSize(pixels);
    if (frozenView_) frozenView_->verticalHeader()->setDefaultSectionSize(pixels);
}

void GridView::setCaptionHeight(int pixels) {
    for (QTableView* v : {static_cast<QTableView*>(this), static_cast<QTableView*>(frozenView_)}) {
        if (v == nullptr) continue;
        if (pixels > 0) {
            v->horizontalHeader()->setFixedHeight(pixels);
        } else {
            v->horizontalHeader()->setMinimumHeight(0);
            v->horizontalHeader()->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    }
    layoutFrozen();
}

void GridView::setGridLines(bool show) {
    setShowGrid(show);
    if (frozenView_) frozenView_->setShowGrid(show);
}

void GridView::setCaptionsClickable(bool clickable) {
    horizontalHeader()->setSectionsClickable(clickable);
    if (frozenView_) frozenView_->horizontalHeader()->setSectionsClickable(clickable);
}

void GridView::setColumnWidthBoth(int column, int pixels) {
    setColumnWidth(column, pixels);
    if (frozenView_ && column < frozen_) frozenView_->setColumnWidth(column, pixels);
}

int GridView::frozenWidth() const {
    if (model() == nullptr) return 0;
    const int n = std::min(frozen_, model()->columnCount());
    int width = 0;
    for (int c = 0; c < n; ++c) width += columnWidth(c);
    return width;
}

void GridView::layoutFrozen() {
    if (!frozenView_) return;
    const int columns = model() != nullptr ? model()->columnCount() : 0;
    if (frozen_ <= 0 || columns == 0) {
        frozenView_->hide();
        return;
    }
    const int n = std::min(frozen_, columns);
    for (int c = 0; c < columns; ++c) {
        frozenView_->setColumnHidden(c, c >= n);
        if (c < n) frozenView_->setColumnWidth(c, columnWidth(c));
    }
    // Set only when it differs: setting it resizes every row of the view.
    if (const int rowHeight = verticalHeader()->defaultSectionSize();
        frozenView_->verticalHeader()->defaultSectionSize() != rowHeight)
        frozenView_->verticalHeader()->setDefaultSectionSize(rowHeight);
    frozenView_->horizontalHeader()->setFixedHeight(horizontalHeader()->height());
    const int left = (verticalHeader()->isVisible() ? verticalHeader()->width() : 0) + frameWidth();
    frozenView_->setGeometry(left, frameWidth(), frozenWidth(),
                             viewport()->height() + horizontalHeader()->height());
    frozenView_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    viewport()->stackUnder(frozenView_);
    frozenView_->show();
}

void GridView::frozenDoubleClicked(QMouseEvent* event, QTableView* from) {
    const QModelIndex index = from->indexAt(event->position().toPoint());
    if (index.isValid() && events_ != nullptr)
        rt::runFromLoop([&] { events_->viewDoubleClicked(index); });
}

void GridView::frozenContextMenu(QContextMenuEvent* event, QTableView* from) {
    if (events_ != nullptr)
        rt::runFromLoop(
            [&] { events_->viewContextMenu(event->globalPos(), from->indexAt(event->pos())); });
    event->accept();
}

void GridView::mouseDoubleClickEvent(QMouseEvent* event) {
    QTableView::mouseDoubleClickEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid() && events_ != nullptr)
        rt::runFromLoop([&] { events_->viewDoubleClicked(index); });
}

void GridView::contextMenuEvent(QContextMenuEvent* event) {
    if (events_ != nullptr)
        rt::runFromLoop(
            [&] { events_->viewContextMenu(event->globalPos(), indexAt(event->pos())); });
    event->accept();
}

void GridView::paintEvent(QPaintEvent* event) {
    if (events_ != nullptr) rt::runFromLoop([this] { events_->viewPainting(); });
    QTableView::paintEvent(event);
    if (!gridInEmptyArea_ || !showGrid() || model() == nullptr) return;
    // Grid lines on below the last row, one row height apart, as far as the columns reach.
    const int rows = model()->rowCount();
    const int columns = model()->columnCount();
    if (columns == 0) return;
    const int top = rows > 0 ? rowViewportPosition(rows - 1) + rowHeight(rows - 1) : 0;
    const int step = std::max(1, verticalHeader()->defaultSectionSize());
    const int bottom = viewport()->height();
    if (top >= bottom) return;
    const int right = columnViewportPosition(columns - 1) + columnWidth(columns - 1);
    QPainter p(viewport());
    const QColor lineColor = QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, nullptr, this)));
    p.setPen(lineColor.isValid() ? lineColor : palette().color(QPalette::Mid));
    for (int y = top + step - 1; y < bottom; y += step) p.drawLine(0, y, right - 1, y);
    for (int c = 0; c < columns; ++c) {
        if (isColumnHidden(c)) continue;
        const int x = columnViewportPosition(c) + columnWidth(c) - 1;
        p.drawLine(x, top, x, bottom);
    }
}

void GridView::setFooter(int height, FooterProvider provider) {
    footer_ = std::move(provider);
    footerHeight_ = std::max(0, height);
    if (!footerBar_) {
        footerBar_ = new FooterBar(this);
        connect(horizontalScrollBar(), &QScrollBar::valueChanged, footerBar_.data(),
                [this] { footerBar_->update(); });
        connect(horizontalHeader(), &QHeaderView::sectionResized, footerBar_.data(),
                [this] { footerBar_->update(); });
    }
    footerBar_->setVisible(footerHeight_ > 0);
    updateGeometries();
    footerBar_->update();
}

void GridView::updateFooter() {
    if (footerBar_) footerBar_->update();
}

std::optional<FooterCell> GridView::footerCell(int column) const {
    if (!footer_ || footerHeight_ <= 0) return std::nullopt;
    return footer_(column);
}

int GridView::footerColumnX(int column) const {
    if (column < frozen_) {
        int x = 0;
        for (int c = 0; c < column; ++c) x += columnWidth(c);
        return x;
    }
    return columnViewportPosition(column);
}

void GridView::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    layoutFrozen();
}

GridView::BarsFor GridView::barsNeeded() const {
    // The room of the rows: the frame's inside less the headers and the footer row.
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* left = verticalHeader();
    const int captionHeight =
        top->isHidden()
            ? 0
            : std::clamp(top->sizeHint().height(), top->minimumHeight(), top->maximumHeight());
    const int headerWidth =
        left->isHidden()
            ? 0
            : std::clamp(left->sizeHint().width(), left->minimumWidth(), left->maximumWidth());
    BarsFor bars;
    bars.size = size();
    bars.rowsLength = left->length();
    bars.columnsLength = top->length();
    bars.captionHeight = captionHeight;
    bars.headerWidth = headerWidth;
    bars.footerHeight = footerHeight_;

    // What a bar takes from the rows' room, as the scroll area lays it out.
    QStyleOption option;
    option.initFrom(this);
    const bool overlaid =
        style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarOverlap, &option, this) != 0;
    const int spacing =
        frameStyle() != QFrame::NoFrame &&
                style()->styleHint(QStyle::SH_ScrollView_FrameOnlyAroundContents, &option, this)
            ? style()->pixelMetric(QStyle::PM_ScrollView_ScrollBarSpacing, &option, this)
            : 0;
    const int verticalBar = overlaid ? 0 : verticalScrollBar()->sizeHint().width() + spacing;
    const int horizontalBar = overlaid ? 0 : horizontalScrollBar()->sizeHint().height() + spacing;

    const int height = bars.size.height() - 2 * frameWidth() - captionHeight - footerHeight_;
    const int width = bars.size.width() - 2 * frameWidth() - headerWidth;
    bars.vertical = bars.rowsLength > height;
    bars.horizontal = bars.columnsLength > width - (bars.vertical ? verticalBar : 0);
    if (bars.horizontal && !bars.vertical) bars.vertical = bars.rowsLength > height - horizontalBar;
    return bars;
}

void GridView::pinScrollBars() {
    // Inputs as the last pass found them: the bars stay as they are, and nothing is laid out
    // again for them.
    const BarsFor bars = barsNeeded();
    if (pinnedFor_ && *pinnedFor_ == bars) return;
    pinnedFor_ = bars;
    const Qt::ScrollBarPolicy vertical =
        bars.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    const Qt::ScrollBarPolicy horizontal =
        bars.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
    if (verticalScrollBarPolicy() != vertical) setVerticalScrollBarPolicy(vertical);
    if (horizontalScrollBarPolicy() != horizontal) setHorizontalScrollBarPolicy(horizontal);
}

void GridView::updateGeometries() {
    // The table view lays the headers out and sets the viewport's margins and the scroll ranges
    // for a viewport without the footer row; the footer then takes its room below. Left to the
    // scroll area, a bar shown "as needed" would be hidden for the moment the viewport is the
    // footer's height taller and shown again after, each turn posting the next relayout, for
    // ever where the rows fit without the footer but not with it. So each bar is decided once
    // from the final sizes (footer included) and pinned on or off before the table view lays
    // out, and the ranges are set from the final viewport. A nested call while the margins
    // change is left out.
    if (placingFooter_) return;
    placingFooter_ = true;
    pinScrollBars();
    const int top = verticalScrollBar()->value();
    const int side = horizontalScrollBar()->value();
    QTableView::updateGeometries();
    const QMargins m = viewportMargins();
    if (m.bottom() != footerHeight_)
        setViewportMargins(m.left(), m.top(), m.right(), footerHeight_);
    // The ranges from the final viewport; a position the table view cut back for the taller one
    // is put back where the final range holds it.
    const QSize room = viewport()->size();
    verticalScrollBar()->setPageStep(room.height());
    verticalScrollBar()->setRange(0, std::max(0, verticalHeader()->length() - room.height()));
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setPageStep(room.width());
    horizontalScrollBar()->setRange(0, std::max(0, horizontalHeader()->length() - room.width()));
    horizontalScrollBar()->setValue(side);
    layoutFrozen();
    if (footerBar_ && footerHeight_ > 0) {
        const QRect v = viewport()->geometry();
        footerBar_->setGeometry(v.left(), v.bottom() + 1, v.width(), footerHeight_);
        footerBar_->raise();
        footerBar_->update();
    }
    placingFooter_ = false;
}

QModelIndex GridView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
    const QModelIndex current = QTableView::moveCursor(action, modifiers);
    // A column moved to from the right must not end up beneath the frozen ones.
    if (action == MoveLeft && frozen_ > 0 && current.column() >= frozen_) {
        const int x = visualRect(current).topLeft().x();
        if (x < frozenWidth())
            horizontalScrollBar()->setValue(horizontalScrollBar()->value() + x - frozenWidth());
    }
    return current;
}

void GridView::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (frozen_ > 0 && index.isValid() && index.column() < frozen_) {
        // A frozen cell is always in sight sideways: scroll up or down only.
        const int h = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(h);
        return;
    }
    QTableView::scrollTo(index, hint);
}

}  // namespace grid::detail
