#pragma once
// Collects the messages that Qt's logging hands out (qWarning, qCWarning, Qt's own warnings)
// while the object lives, instead of printing them; the previous handler comes back at its end.
//
//   QtMessages messages;
//   ... code under test ...
//   EXPECT_TRUE(messages.contains("Bild nicht lesbar"));

#include <QLoggingCategory>
#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

namespace tarvik_test {

class QtMessages {
public:
    struct Message {
        QtMsgType type = QtDebugMsg;
        std::string category;
        std::string text;
    };

    QtMessages() : outer_(current()), previous_(qInstallMessageHandler(&collect)) {
        current() = this;
    }
    ~QtMessages() {
        qInstallMessageHandler(previous_);
        current() = outer_;
    }
    QtMessages(const QtMessages&) = delete;
    QtMessages& operator=(const QtMessages&) = delete;

    const std::vector<Message>& all() const { return messages_; }
    // The texts of one category ("tarvik", "default" for plain qWarning).
    std::vector<std::string> texts(std::string_view category) const {
        std::vector<std::string> list;
        for (const Message& m : messages_)
            if (m.category == category) list.push_back(m.text);
        return list;
    }
    // Some message holds the part.
    bool contains(std::string_view part) const {
        for (const Message& m : messages_)
            if (m.text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    static QtMessages*& current() {
        static QtMessages* collector = nullptr;
        return collector;
    }
    static void collect(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (QtMessages* c = current())
            c->messages_.push_back(
                {type, context.category != nullptr ? context.category : "", text.toStdString()});
    }

    QtMessages* outer_;
    QtMessageHandler previous_;
    std::vector<Message> messages_;
};

}  // namespace tarvik_test
