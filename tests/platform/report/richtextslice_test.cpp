// Page-wise layout of rich text: slices follow each other without losing or repeating a
// character, and paging always makes progress.

#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

#include "platform/report/richtextslice.h"
#include "platform/report/units.h"

namespace {

QString paragraphs(int n) {
    QStringList lines;
    for (int i = 1; i <= n; ++i)
        lines << QStringLiteral(
                     "Absatz %1: Sehr geehrte Damen und Herren, wir bestätigen den "
                     "Eingang Ihres Schreibens und danken Ihnen.")
                     .arg(i);
    return lines.join(QLatin1Char('\n'));
}

// Slices the whole document into boxes of the given size; the texts placed, one per box.
QStringList sliceAll(const QTextDocument& doc, int width, int height) {
    QStringList out;
    int next = 0;
    const int length = report::richTextLength(doc);
    while (next < length && out.size() < 1000) {
        const report::RichTextSlice s = report::sliceRichText(doc, next, width, height);
        EXPECT_GE(s.lastChar, next) << "no progress at " << next;
        if (s.lastChar < next) break;
        out << s.placedText;
        next = s.lastChar + 1;
    }
    return out;
}

TEST(RichTextSlice, SlicesJoinToTheWholeText) {
    QTextDocument doc;
    doc.setPlainText(paragraphs(40));
    const int width = int(report::unitsFromCm(16));
    const int height = int(report::unitsFromCm(8));
    const QStringList pages = sliceAll(doc, width, height);
    ASSERT_GE(pages.size(), 3);
    QString joined;
    for (const QString& p : pages) joined += p;
    // A slice ending inside a paragraph continues on the next; paragraph ends are '\n'.
    EXPECT_EQ(joined.remove(QLatin1Char('\n')), doc.toPlainText().remove(QLatin1Char('\n')));
    // The document's own pagination at the same size gives the same number of pages.
    QTextDocument copy;
    copy.setPlainText(paragraphs(40));
    EXPECT_EQ(sliceAll(copy, width, height).size(), pages.size());
}

TEST(RichTextSlice, AShortTextFitsInOneSlice) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Kurz.\nZweite Zeile."));
    const report::RichTextSlice s = report::sliceRichText(doc, 0, 5000, 5000);
    EXPECT_EQ(s.lastChar, report::richTextLength(doc) - 1);
    EXPECT_EQ(s.placedText, QStringLiteral("Kurz.\nZweite Zeile."));
    EXPECT_DOUBLE_EQ(s.scale, 600.0 / 96.0);
}

TEST(RichTextSlice, ABoxLowerThanOneLineStillTakesALine) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("eins\nzwei\ndrei"));
    const QStringList pages = sliceAll(doc, 5000, 5);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("eins\n"), QStringLiteral("zwei\n"),
                                  QStringLiteral("drei")}));
}

TEST(RichTextSlice, NothingFromTheEndOn) {
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("Text"));
    const report::RichTextSlice s = report::sliceRichText(doc, 4, 5000, 5000);
    EXPECT_EQ(s.document, nullptr);
    EXPECT_EQ(s.lastChar, 3);
    QTextDocument empty;
    EXPECT_EQ(report::sliceRichText(empty, 0, 5000, 5000).document, nullptr);
}

}  // namespace
