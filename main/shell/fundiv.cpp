// Dial, e-mail and web actions beside fields, the animated pointer, and the cross-selling key sort.
#include "main/shell/fundiv.h"

#include <QApplication>
#include <QByteArray>
#include <QCursor>
#include <QEvent>
#include <QImage>
#include <QPixmap>
#include <QVariant>
#include <QWidget>

#include <cstdint>
#include <optional>

#include "framework/officefolder.h"
#include "platform/os/desktop.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

void TELEFONIEREN(std::string_view number, std::string_view) {
    os::dial(number);
}

void SENDEMAIL(std::string_view address) {
    os::sendMail(rt::trim(address));
}

void OPENWWW(std::string_view address) {
    os::openWebAddress(rt::trim(address));
}

std::string STRINGSORT(std::string_view text) {
    return rt::stringSort(text);
}

namespace shell::detail {

std::string animatedCursorFileName(std::string_view name) {
    std::string file(name);
    if (rt::upper(rt::right(file, 4)) != ".ANI") file += ".ani";
    return file;
}

}  // namespace shell::detail

namespace {

// The most of an animated pointer's file that is read: far more than any pointer.
constexpr std::size_t kCursorFileLimit = 1u << 20;

// The property that marks a window whose pointer ANIMCURSOREIN set, so that ANIMCURSORAUS
// gives back exactly those and leaves pointers the program chose itself alone.
constexpr const char* kMarker = "tarvikAnimatedCursor";

std::uint32_t le32(const QByteArray& b, qsizetype at) {
    const auto u = [&](qsizetype i) { return std::uint32_t(std::uint8_t(b[at + i])); };
    return u(0) | u(1) << 8 | u(2) << 16 | u(3) << 24;
}

std::uint16_t le16(const QByteArray& b, qsizetype at) {
    return std::uint16_t(std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8);
}

// The first picture of an animated cursor file: a RIFF "ACON" file whose "LIST" chunk of type
// "fram" holds one "icon" chunk per picture, each a complete cursor (or icon) file. Every
// length is checked against the bytes there are; a damaged file gives nothing.
std::optional<QCursor> firstFrame(const QByteArray& file) {
    if (file.size() < 12 || file.left(4) != "RIFF" || file.mid(8, 4) != "ACON") return {};
    const auto findIcon = [&file](qsizetype from, qsizetype end,
                                  auto&& self) -> std::optional<QByteArray> {
        qsizetype at = from;
        while (at + 8 <= end) {
            const QByteArray id = file.mid(at, 4);
            const std::uint32_t size = le32(file, at + 4);
            const qsizetype body = at + 8;
            if (size > std::uint32_t(end - body)) return {};
            if (id == "icon") return file.mid(body, qsizetype(size));
            if (id == "LIST" && size >= 4 && file.mid(body, 4) == "fram")
                return self(body + 4, body + qsizetype(size), self);
            at = body + qsizetype(size) + (size & 1);
        }
        return {};
    };
    const std::optional<QByteArray> frame = findIcon(12, file.size(), findIcon);
    if (!frame || frame->size() < 22) return {};
    QImage image;
    if (!image.loadFromData(*frame, "ICO") || image.isNull()) return {};
    // A cursor file (type 2) keeps the hot spot where an icon keeps planes and bit count.
    int hotX = -1;
    int hotY = -1;
    if (le16(*frame, 2) == 2) {
        hotX = le16(*frame, 10);
        hotY = le16(*frame, 12);
        if (hotX >= image.width() || hotY >= image.height()) hotX = hotY = -1;
    }
    return QCursor(QPixmap::fromImage(image), hotX, hotY);
}

// Gives every window shown later the pointer too, as long as it is in force.
class NewWindowWatcher : public QObject {
public:
    std::optional<QCursor> cursor;

    bool eventFilter(QObject* object, QEvent* event) override {
        if (cursor && event->type() == QEvent::Show && object->isWidgetType()) {
            auto* w = static_cast<QWidget*>(object);
            if (w->isWindow()) apply(w);
        }
        return false;
    }

    void apply(QWidget* w) const {
        if (w->property(kMarker).toBool()) {
            w->setCursor(*cursor);
            return;
        }
        // A pointer the program chose for the window stays, as it would over a changed arrow.
        if (w->testAttribute(Qt::WA_SetCursor) && w->cursor().shape() != Qt::ArrowCursor) return;
        w->setCursor(*cursor);
        w->setProperty(kMarker, true);
    }
};

NewWindowWatcher& watcher() {
    static NewWindowWatcher* w = [] {
        auto* made = new NewWindowWatcher;
        if (auto* app = QCoreApplication::instance()) {
            made->setParent(app);
            app->installEventFilter(made);
        }
        return made;
    }();
    return *w;
}

}  // namespace

void ANIMCURSOREIN(std::string_view name) {
    const std::string file =
        os::resolvePath(os::nativePath(shell::detail::animatedCursorFileName(name)));
    if (QApplication::instance() == nullptr) return;
    // Through the file's folder: a link at its name is not followed, a FIFO not waited on.
    bool missing = false;
    const std::optional<std::string> read =
        fw::readFileAt(file, kCursorFileLimit, nullptr, &missing);
    if (missing) return;
    const QByteArray bytes = read ? QByteArray::fromStdString(*read) : QByteArray();
    NewWindowWatcher& w = watcher();
    w.cursor = firstFrame(bytes).value_or(QCursor(Qt::BusyCursor));
    for (QWidget* top : QApplication::topLevelWidgets()) w.apply(top);
}

void ANIMCURSORAUS() {
    if (QApplication::instance() == nullptr) return;
    watcher().cursor.reset();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->property(kMarker).toBool()) continue;
        top->unsetCursor();
        top->setProperty(kMarker, QVariant());
    }
}

bool shell::detail::animatedCursorActive() {
    return QApplication::instance() != nullptr && watcher().cursor.has_value();
}
