// Giving a data window a browse view from a column list or from the column lines of an INI.
#include "framework/createbrowser.h"

#include <QApplication>
#include <QFontMetrics>
#include <QStyle>
#include <QTableView>

#include <algorithm>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "framework/brwstandard.h"
#include "framework/colstandard.h"
#include "framework/dtawindow.h"
#include "framework/inifile.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/datawindow.h"
#include "platform/runtime/expr.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

constexpr std::string_view kBrowserName = "BROWSER";

// Names in a column block: the fields of the server, by themselves or as members of the
// server ("Server:NNAME") or of one of the block's parameters ("s:NNAME").
class ServerFields final : public rt::Resolver {
public:
    // The parameter names must arrive in upper case, because member() upper-cases the object name
    // before comparing. compileColumnBlock() prepares them that way.
    ServerFields(const dbf::DbServer& server, std::vector<std::string> params)
        : server_(server), params_(std::move(params)) {}

    std::optional<rt::SlotInfo> field(std::string_view name) const override {
        // Position 0 means the server has no such field. A position that is found becomes the slot
        // number, which ServerValues later passes to fieldGet(), so a block must be evaluated over
        // the server it was compiled against.
        const int pos = server_.fieldPos(name);
        if (pos == 0) return std::nullopt;
        const std::optional<dbf::FieldSpec> spec = server_.fieldInfo(pos);
        if (!spec) return std::nullopt;
        return rt::SlotInfo{pos, spec->type, spec->length, spec->decimals};
    }
    std::optional<rt::SlotInfo> member(std::string_view object,
                                       std::string_view member) const override {
        const std::string who = rt::upper(rt::alltrim(object));
        // Every parameter stands for the same server: with params_ {"S"}, both "s:NNAME" and
        // "Server:NNAME" end in field("NNAME"). Any other object name stays unresolved.
        if (who == "SERVER" || std::find(params_.begin(), params_.end(), who) != params_.end())
            return field(member);
        return std::nullopt;
    }

private:
    const dbf::DbServer& server_;
    std::vector<std::string> params_;
};

// The fields of the record the server stands on.
class ServerValues final : public rt::Source {
public:
    explicit ServerValues(dbf::DbServer& server) : server_(server) {}
    // Read at evaluation time, so a compiled block follows the server as it moves from record to
    // record.
    rt::Value value(int slot) const override { return server_.fieldGet(slot); }

private:
    dbf::DbServer& server_;
};

// Element i (from 1) of a descriptor, nil when it has fewer.
rt::Value element(const rt::Array& descriptor, std::size_t i) {
    // Counting from 1 matches the numbering of the descriptor elements in the header; a short
    // descriptor gives nil instead of a read past its end.
    return i >= 1 && i <= descriptor.size() ? descriptor[i - 1] : rt::Value();
}

// The field a source names: its position in the server, 0 for a block or an unknown name.
int fieldOfSource(const dbf::DbServer& server, const rt::Value& source) {
    if (source.isSymbol()) return server.fieldPos(source.asSymbol().name());
    if (source.isString()) return server.fieldPos(rt::alltrim(source.asString()));
    return 0;
}

int averageCharWidth(const grid::Browser& browser) {
    const QTableView* view = browser.view();
    // A browser without a view is measured with the application font, and the lower bound of 1
    // keeps the character width from becoming zero.
    const QFontMetrics fm(view != nullptr ? view->font() : QApplication::font());
    return std::max(1, fm.averageCharWidth());
}

// A number field of an INI column line: NIL when empty, no number or zero.
rt::Value numberOrNil(const std::string& field) {
    const double n = rt::val(field);
    return n != 0 ? rt::Value(n) : rt::Value();
}

// Makes the column of one descriptor; the descriptor may be replaced in the list.
std::unique_ptr<grid::Column> columnOf(rt::Value& slot, dbf::DbServer& server, int charWidth) {
    // A bare value is wrapped into a one-element descriptor and so counts as the caption.
    if (!slot.isArray() || !slot.asArray()) slot = rt::Value::array({slot});
    // d refers to the array held by slot, which may be replaced further down. Caption and source
    // are therefore taken out first, and desc is fetched anew afterwards; d must not be read after
    // the replacement.
    const rt::Array& d = *slot.asArray();
    const rt::Value caption = element(d, 1);
    const rt::Value source = element(d, 2);
    const int field = fieldOfSource(server, source);
    // A code block names no field whose length could serve as the width, so its descriptor stays
    // as given. For a field, {"Name", NNAME} with a field length of 30 becomes {"Name", NNAME,
    // 30}, and an unavailable length counts as 0.
    if ((d.size() < 3 || element(d, 3).isNil()) && !source.isBlock()) {
        const rt::Value length = server.fieldInfo(dbf::FieldInfoKind::Length, field);
        slot = rt::Value::array({caption, source, length.isNil() ? rt::Value(0) : length});
    }
    const rt::Array& desc = *slot.asArray();
    const int width = static_cast<int>(element(desc, 3).asNumber());

    gui::HyperLabel label;
    label.caption = caption.isString() ? caption.asString() : rt::toDisplayText(caption);
    std::unique_ptr<grid::Column> column;
    if (source.isBlock()) {
        // Captured by value below, because the column calls the block long after this function's
        // locals are gone.
        const rt::Value block = source;
        column = COLSTANDARD(
            width, label, [block](std::vector<rt::Value>& args) { return block.call(args); },
            charWidth);
    } else {
        label.name = source.isSymbol() ? source.asSymbol().name() : rt::alltrim(source.asString());
        column = COLSTANDARD(width, label, charWidth);
        if (server.fieldInfo(dbf::FieldInfoKind::Type, field).asString() == "N")
            column->Alignment(1);
    }
    // Runs after the numeric default so that an explicit alignment wins: {caption, source, 10, 0}
    // on a numeric field ends with 0, not 1. The size is that of the possibly replaced descriptor,
    // which then has three elements.
    if (desc.size() == 4) column->Alignment(static_cast<int>(element(desc, 4).asNumber()));
    return column;
}

}  // namespace

namespace detail {

// With columns of 300 and a scroll bar of 16, a window of 800 gets 318, while a window of 200
// keeps its 200.
int browserWindowWidth(int columnsWidth, int scrollBarWidth, int windowWidth) {
    const int width = 2 + columnsWidth + scrollBarWidth;
    return width < windowWidth ? width : windowWidth;
}

// Peels the text from outside in: "{|s| s:NNAME}" loses its braces, "s" goes into params as "S",
// and "s:NNAME" is what gets compiled. The parameter list may be absent altogether.
rt::Value compileColumnBlock(std::string_view text, dbf::DbServer& server) {
    std::string t = rt::alltrim(text);
    if (t.size() < 2 || t.front() != '{' || t.back() != '}') return {};
    std::string body = rt::alltrim(std::string_view(t).substr(1, t.size() - 2));
    std::vector<std::string> params;
    if (!body.empty() && body.front() == '|') {
        // The search starts behind the opening bar. For "{|| NNAME}" it finds the second bar at 1,
        // so the parameter text is empty and no parameter is added.
        const std::size_t close = body.find('|', 1);
        if (close == std::string::npos) return {};
        for (const std::string& p : rt::string2Array(body.substr(1, close - 1), ","))
            if (!rt::alltrim(p).empty()) params.push_back(rt::upper(rt::alltrim(p)));
        body = rt::alltrim(std::string_view(body).substr(close + 1));
    }
    const ServerFields resolver(server, params);
    std::optional<rt::Expression> expression = rt::Expression::compileOrRaise(body, resolver);
    if (!expression) return {};
    // The block keeps only this pointer, so the server must outlive it. Arguments passed to the
    // block are ignored, since its parameters were already tied to this server when it was
    // compiled.
    dbf::DbServer* s = &server;
    return rt::Value(rt::CodeBlock([e = std::move(*expression), s](std::vector<rt::Value>&) {
        return e.eval(ServerValues(*s));
    }));
}

rt::Value columnOfIniLine(std::string_view line, dbf::DbServer& server) {
    std::vector<std::string> f;
    // Seven fields are pushed whatever the line holds, so the fixed indexes below stay in range.
    // The split knows nothing of braces, which is why a block must write its commas as ";".
    for (int i = 1; i <= 7; ++i) f.push_back(rt::alltrim(TOKEN(line, i, ",")));

    rt::Value source;
    if (f[1].find('{') != std::string::npos) {
        source = compileColumnBlock(rt::strTran(f[1], ";", ","), server);
        // The text is kept as it stood in the line, with its ";" still in place. columnOf() then
        // treats it like any other text source and looks it up as a field name.
        if (source.isNil()) source = rt::Value(f[1]);
    } else {
        source = rt::Value(rt::Symbol(f[1]));
    }
    rt::Array d{rt::Value(f[0]), source};
    // "Name,NNAME,20" gives the caption, the symbol, 20 and four NILs. A width of 0 also turns
    // into NIL, so columnOf() takes the field's length instead.
    for (std::size_t i = 2; i < 7; ++i) d.push_back(numberOrNil(f[i]));
    return rt::Value::array(std::move(d));
}

}  // namespace detail

BRWSTANDARD* browserOf(const gui::DataWindow& window) {
    return window.control<BRWSTANDARD>(kBrowserName);
}

bool CREATEBROWSER(gui::DataWindow& window, dbf::DbServer& server, rt::Array& columns) {
    if (columns.empty()) return false;
    window.use(&server);
    BRWSTANDARD* browser = browserOf(window);
    if (browser == nullptr) {
        int id = 1;
        // The new control gets an id above all present ones: ids 3 and 7 lead to 8, and a window
        // without controls gives 1.
        for (const gui::Control* c : window.controls()) id = std::max(id, c->id() + 1);
        browser = static_cast<BRWSTANDARD*>(
            &window.addControl(std::make_unique<BRWSTANDARD>(window, id, kBrowserName)));
    }
    browser->Use(&server, {});
    const int charWidth = averageCharWidth(*browser);
    // Taken by reference, because columnOf() writes the completed descriptors back into the
    // caller's list.
    for (rt::Value& descriptor : columns) {
        grid::Column* column = browser->AddColumn(columnOf(descriptor, server, charWidth));
        browser->OpenColumn(column);
    }
    // Done once all columns are in, and before GETWIDTH() is asked for the width that sizes the
    // window.
    browser->Recalculate();

    const int scrollBar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const gui::Size size = window.size();
    const int width =
        detail::browserWindowWidth(static_cast<int>(browser->GETWIDTH()), scrollBar, size.width);
    // Only the width shrinks; the height is carried over from the size read before.
    if (width < size.width) window.setSize({width, size.height});

    grid::setAsBrowseView(window, *browser);
    return window.viewAs(gui::DataWindow::View::Browse);
}

rt::Array browserColumnsOfIni(dbf::DbServer& server, std::string_view iniFile,
                              std::string_view section) {
    const INIFILE ini(iniFile);
    // A section cannot hold more column lines than entries: a damaged count does not make
    // the reader ask for billions of keys.
    const std::uint32_t count = std::min<std::uint32_t>(
        ini.GETINT(section, "Spalten"), static_cast<std::uint32_t>(ini.GETSECTION(section).size()));
    rt::Array list;
    list.reserve(count);
    // The keys count from 1, so a count of 3 reads Spalte1, Spalte2 and Spalte3, and their order
    // becomes the column order from left to right.
    for (std::uint32_t i = 1; i <= count; ++i) {
        const std::string line = ini.GETSTRING(section, "Spalte" + std::to_string(i));
        list.push_back(detail::columnOfIniLine(line, server));
    }
    return list;
}

bool CREATEBROWSERINI(gui::DataWindow& window, dbf::DbServer& server, std::string_view iniFile,
                      std::string_view section) {
    // The list is local, so widths that columnOf() fills in are dropped on return. Callers who
    // need them use browserColumnsOfIni() and CREATEBROWSER() themselves.
    rt::Array list = browserColumnsOfIni(server, iniFile, section);
    return CREATEBROWSER(window, server, list);
}

}  // namespace fw
