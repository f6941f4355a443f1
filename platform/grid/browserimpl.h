#pragma once
// Inside of the grid kit: the state of a Browser and the work behind its interface — binding,
// reading rows, following the server and the user. Only browser*.cpp include this.
//
// Keeping in step with the server. The grid remembers the server's effective change serial
// (rowsource.h) and its shape as of the rows it last gathered (synced*). Then:
//   - a move notification with the serial one further, the same shape and the new record
//     among the rows only selects that row; anything more rebuilds the rows;
//   - Append and Delete rebuild; FieldChange shows the record's values again (rebuilds for an
//     array server, whose order follows the change at once);
//   - while the grid is suspended the notifications only mark it pending; ResetNotification
//     rebuilds once when something is pending or the serial moved;
//   - before a repaint, a serial that moved without a notification (the server was suspended,
//     or changed without telling: commit, order, filter) schedules one rebuild.
// Rebuilding while Qt is in the middle of the user's selection change would pull the model
// from under it; such rebuilds are scheduled for the next turn of the event loop instead.

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/dbf/dbclient.h"
#include "platform/grid/browser.h"
#include "platform/grid/browsermodel.h"
#include "platform/grid/gridview.h"
#include "platform/grid/rowsource.h"
#include "platform/runtime/expr.h"

namespace grid {

struct Browser::Impl final : dbf::DbClient, detail::ModelCore, detail::ViewEvents {
    explicit Impl(Browser& browser);
    ~Impl() override;

    // --- binding (browserimpl.cpp) -------------------------------------------------------------
    bool use(std::unique_ptr<detail::RowSource> newSource, const std::vector<std::string>& names,
             bool allFields);
    void release();
    Column* addColumn(std::unique_ptr<Column> column);
    bool openColumn(Column* column, int position);
    bool closeColumn(Column* column);
    void columnsChanged();
    void compileColumn(const Column& column);
    void compileConditions();
    int derivedWidth(const Column& column) const;
    // The widest value the column's type shows (an amount, a date), "" for texts and blocks.
    QString widestValue(const Column& column) const;
    // The width the view gives the column.
    int shownWidth(const Column& column) const;
    // What the column's caption needs in the header (gui::captionWidth); the width of each
    // caption's text is measured once in the header's font and kept, as every setting of the
    // grid lays its columns out again.
    int captionWidth(const Column& column) const;
    void applyLayout();

    // --- rows ----------------------------------------------------------------------------------
    // Gathers the rows again and selects the server's row.
    void rebuild();
    bool changedSinceSync() const;
    void markSynced();
    void follow();
    // Runs a check on the next turn of the event loop (once, however often asked).
    void scheduleSync(bool force);
    void syncNow();
    // Makes the row current as the program does (0-based, -1: none); reports nothing. The
    // current cell stays in its column, or goes to the column given (0-based).
    void selectRow(int row, int column = -1);
    void selectServerRow(int column = -1);
    void userChangedRow(int row, int column);
    void updateSortIndicator();
    BrowserEvent event(int row0, int column0) const;

    // --- dbf::DbClient -------------------------------------------------------------------------
    bool notify(dbf::Notification code, const rt::Value& description) override;

    // --- detail::ModelCore ---------------------------------------------------------------------
    int shownColumns() const override { return static_cast<int>(open.size()); }
    void readRows(const std::vector<std::uint32_t>& ids, std::size_t first, std::size_t last,
                  std::vector<detail::RowData>& rows) override;
    void readRowsOrThrow(const std::vector<std::uint32_t>& ids, std::size_t first, std::size_t last,
                         std::vector<detail::RowData>& rows);
    QVariant caption(int column, int role) const override;
    Qt::Alignment alignment(int column) const override;
    bool editable(int column) const override;
    bool isCheck(int column) const override;
    bool writeCell(int row, int column, const QVariant& value, int role) override;
    std::optional<std::string> typedRefusal(int column, const QString& typed) const override;
    void tellRefusal(const std::string& notice) override;

    // --- detail::ViewEvents --------------------------------------------------------------------
    void viewDoubleClicked(const QModelIndex& index) override;
    void viewContextMenu(const QPoint& globalPosition, const QModelIndex& index) override;
    void viewPainting() override;
    void viewCaptionClicked(int column) override;

    // What a column shows of a row, and the type that decides its default alignment.
    struct Compiled {
        int field = 0;
        std::optional<rt::Expression> expression;
        char type = 'U';
        int length = 0;
        int decimals = 0;
    };
    struct CompiledCondition {
        std::optional<rt::Expression> expression;
        bool rowWise = true;
        dbf::DbServer* table = nullptr;
        ArrayServer* array = nullptr;
        std::optional<gui::Color> foreground;
        std::optional<gui::Color> background;
    };

    Browser& self;
    std::unique_ptr<detail::RowSource> source;
    std::vector<std::unique_ptr<Column>> columns;
    std::vector<Column*> open;
    std::unordered_map<const Column*, Compiled> compiled;
    ColorConditionList conditions;
    std::vector<CompiledCondition> compiledConditions;
    unsigned conditionsRevision = 0;
    bool conditionsCompiled = false;

    std::unique_ptr<detail::BrowserModel> model;
    QPointer<detail::GridView> view;
    // Context of signal connections and deferred calls; goes with the grid.
    std::unique_ptr<QObject> context;

    bool editableGrid = false;
    bool gridInEmptyArea = false;
    int currentMode = 0;
    int freeze = 0;
    int rowHeight = 0;
    int captionHeight = 0;
    int footerHeight = 0;
    int gridStyle = 1;
    int viewLogicAs = 0;
    bool captionClick = false;

    mutable QString captionFont;  // the key of the font captionTextWidths were measured in
    mutable QHash<QString, int> captionTextWidths;
    int suspended = 0;
    // Open LayoutBatch objects, and what was asked of the layout under them.
    int layoutBatches = 0;
    bool columnsPending = false;
    bool layoutPending = false;
    bool pending = false;
    std::uint64_t syncedSerial = 0;
    std::string syncedShape;
    int currentRow = -1;
    int programSelect = 0;
    int userMoving = 0;
    bool writing = false;
    bool rebuildAfterWrite = false;
    bool syncPosted = false;
    bool syncForced = false;
};

}  // namespace grid
