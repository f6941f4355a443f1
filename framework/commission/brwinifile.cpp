// Notices the user's column drags and writes the browser's column layout into an INI section.

#include "framework/commission/brwinifile.h"

#include <QEvent>
#include <QHeaderView>
#include <QObject>
#include <QTableView>

#include <algorithm>

#include "framework/inifile.h"
#include "platform/grid/column.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/error.h"
#include "platform/runtime/strings.h"

namespace fwc {

// The header's resizes come from the user's drag (between press and release of a mouse button
// on the header) or from the grid laying its columns out; only the first counts. Moves only
// ever come from the user.
class BRWINIFILE::HeaderDrag : public QObject {
public:
    // True between press and release; the resize handler reads it to tell the user's drag from a
    // layout by the grid.
    bool dragging = false;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) dragging = true;
        if (event->type() == QEvent::MouseButtonRelease) dragging = false;
        // False lets the event go on to the header, which still has to carry out the drag itself.
        return false;
    }
};

// Hooks the header up so that a user's resize or move ends in COLUMNRESIZE or COLUMNMOVED. Nothing
// is written here; the two only mark the layout as pending.
BRWINIFILE::BRWINIFILE(gui::Window& owner, int id, std::string_view name)
    : fw::BRWSTANDARD(owner, id, name) {
    QHeaderView* header = view()->horizontalHeader();
    header->setSectionsMovable(true);
    auto* drag = new HeaderDrag;
    // The header owns the filter object. It is also the context of both connections, so they end
    // when it is deleted.
    drag->setParent(header);
    // Mouse events of a scroll area arrive at its viewport, so a filter on the header itself would
    // miss them.
    header->viewport()->installEventFilter(drag);
    QObject::connect(
        header, &QHeaderView::sectionResized, drag, [this, drag](int logical, int, int size) {
            if (!drag->dragging) return;
            // The grid lays its columns out again from their widths: keep the
            // user's width there.
            if (grid::Column* c = GetOpenColumn(logical + 1); c != nullptr && c->Width() != size)
                c->UserWidth(size);
            rt::runFromLoop([this] { COLUMNRESIZE(); });
        });
    QObject::connect(header, &QHeaderView::sectionMoved, drag,
                     [this](int, int, int) { rt::runFromLoop([this] { COLUMNMOVED(); }); });
}

BRWINIFILE::~BRWINIFILE() = default;

void BRWINIFILE::COLUMNRESIZE() {
    saveSetting_ = true;
}

void BRWINIFILE::COLUMNMOVED() {
    saveSetting_ = true;
}

// Qt counts sections from 0, this class from 1. A third column dragged to the front has visual
// index 0 and gives 1; a section Qt does not know has index -1 and gives 0.
int BRWINIFILE::visualPosition(int column) const {
    return view()->horizontalHeader()->visualIndex(column - 1) + 1;
}

int BRWINIFILE::columnWidth(int column) const {
    return view()->horizontalHeader()->sectionSize(column - 1);
}

// Reads every entry before writing any, because a moved column's entry goes to another key. With
// the third of three columns dragged to the front, the entry of Spalte3 goes to Spalte1, that of
// Spalte1 to Spalte2 and that of Spalte2 to Spalte3.
void BRWINIFILE::SAVESETTINGS(std::string_view iniFile, std::string_view section) {
    const int count = ColumnCount();
    fw::INIFILE ini(iniFile);
    std::vector<std::string> entries(std::size_t(std::max(count, 0)));
    for (int i = 1; i <= count; ++i) {
        const std::string entry = ini.GETSTRING(section, "Spalte" + std::to_string(i));
        const int position = visualPosition(i);
        // Position 0 means the header has no such section; there is no slot for it in the list.
        if (position < 1) continue;
        // The header may place a column beyond ColumnCount(); the list grows so that the
        // assignment stays within it.
        if (std::size_t(position) > entries.size()) entries.resize(std::size_t(position));
        // A column 102 pixels wide turns "a, b, 80, d" into "a, b, 100, d".
        entries[std::size_t(position - 1)] =
            CHANGETOKEN(entry, 3, std::to_string(columnWidth(i) - 2));
    }
    // A slot that no column filled is written as an empty string.
    for (std::size_t k = 0; k < entries.size(); ++k)
        ini.WRITESTRING(section, "Spalte" + std::to_string(k + 1), entries[k]);
    saveSetting_ = false;
}

void BRWINIFILE::DESTROY() {
    if (destroyed_) return;
    // Set before the question is asked, so a further call that arrives while the box is open
    // returns at once. It also keeps the question from coming again after a No, which leaves
    // saveSetting_ true.
    destroyed_ = true;
    if (saveSetting_) {
        const gui::BoxAnswer answer = gui::questionBox(
            nullptr, "Browser in " + rt::upper(iniFile_),
            "Browser-Konfiguration in Sektion [" + rt::upper(iniSection_) + "] sichern?",
            gui::BoxButtons::YesNo);
        if (answer == gui::BoxAnswer::Yes) SAVESETTINGS(iniFile_, iniSection_);
    }
    hide();
}

// --- list helpers ------------------------------------------------------------------------------

std::string CHANGETOKEN(std::string_view list, int tokenNumber, std::string_view newToken,
                        std::string_view separator) {
    if (separator.empty()) separator = ",";
    std::vector<std::string> tokens = fw::STRING2ARRAY(list, separator);
    // ARRAY2STRING puts a blank after each separator; without trimming, the blanks would grow with
    // every split and join.
    for (std::string& t : tokens) t = rt::alltrim(t);
    // Numbers below 1 also take the appending branch.
    if (tokenNumber >= 1 && std::size_t(tokenNumber) <= tokens.size())
        tokens[std::size_t(tokenNumber - 1)] = std::string(newToken);
    else
        tokens.emplace_back(newToken);
    return ARRAY2STRING(tokens, separator);
}

std::string CHANGETOKEN(std::string* list, int tokenNumber, std::string_view newToken,
                        std::string_view separator) {
    // The cast selects the string_view overload, which builds a new string, so the list is still
    // intact while it is being read. The pointer must not be null.
    std::string result = CHANGETOKEN(std::string_view(*list), tokenNumber, newToken, separator);
    *list = result;
    return result;
}

std::string ARRAY2STRING(const std::vector<std::string>& elements, std::string_view separator) {
    std::string result;
    for (const std::string& e : elements) {
        result += e;
        result += separator;
        result += ' ';
    }
    // Cuts the separator and blank that follow the last element: "a, b, " becomes "a, b". Without
    // the test for an empty list, the size calculation would wrap below zero.
    if (!elements.empty()) result.resize(result.size() - separator.size() - 1);
    return result;
}

}  // namespace fwc
