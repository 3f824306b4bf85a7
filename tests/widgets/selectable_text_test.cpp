/*
 * Checks text that wraps, can be selected by mouse or keyboard, and gives back exactly the
 * characters it was given. Heights are compared with the font's own metrics, not fixed pixel
 * counts, because the font differs between machines.
 */
#include "widgets/selectable_text.h"

#include "pixels.h"
#include "wait.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace tlv {
namespace {

const TextStyle kBody{TLV::text(14), colors::ink, 1.4};

TEST(SelectableText, WrapsInsideAWordTooLongForTheSpaceAndAsksNoWidth) {
    // With no space among the 300 letters, a height of more than four lines at width 200 can only
    // come from breaking inside the word.
    const QString word(300, u'w');
    SelectableText text(QStringLiteral("Listen: ") + word, kBody);
    const int line = QFontMetrics(kBody.font).lineSpacing();
    const int narrow = text.heightForWidth(200);
    EXPECT_GT(narrow, 4 * line);
    // Leaves room for two lines at the style's 1.4 line height, plus a pixel for rounding.
    EXPECT_LT(text.heightForWidth(5000), 2 * line * 1.4 + 1);
    EXPECT_EQ(text.minimumSizeHint().width(), 0);
    // Short text asks for its own width only.
    SelectableText shortText(QStringLiteral("Salam"), kBody);
    EXPECT_LT(shortText.sizeHint().width(), 80);
    EXPECT_EQ(text.heightForWidth(200), narrow);  // asked again, the same answer
}

TEST(SelectableText, MarkupAndLineBreaksStayText) {
    SelectableText text(QStringLiteral("<b>one</b>\n\n  two &amp;"), kBody);
    EXPECT_EQ(text.text(), QStringLiteral("<b>one</b>\n\n  two &amp;"));
    text.selectAll();
    // The breaks must come back as newlines, not as the U+2029 separators that QTextCursor puts in
    // its selected text.
    EXPECT_EQ(text.selectedText(), QStringLiteral("<b>one</b>\n\n  two &amp;"));
}

TEST(SelectableText, SelectedByMouseAndKeysAndCopied) {
    SelectableText text(QStringLiteral("Revise noon sakinah\nbefore Tuesday"), kBody);
    test::showAt(text, {400, 80});
    const int row = QFontMetrics(kBody.font).height() / 2;
    QTest::mouseDClick(&text, Qt::LeftButton, {}, QPoint(5, row));
    EXPECT_EQ(text.selectedText(), QStringLiteral("Revise"));

    // A drag from the start to the far right of the first line takes the whole line.
    QTest::mousePress(&text, Qt::LeftButton, {}, QPoint(1, row));
    // A move has no button of its own; the held one goes in the buttons state, which is what marks
    // it as a drag.
    QMouseEvent move(QEvent::MouseMove, QPointF(390, row), text.mapToGlobal(QPointF(390, row)), Qt::NoButton,
                     Qt::LeftButton, {});
    QCoreApplication::sendEvent(&text, &move);
    QTest::mouseRelease(&text, Qt::LeftButton, {}, QPoint(390, row));
    EXPECT_EQ(text.selectedText(), QStringLiteral("Revise noon sakinah"));

    // Emptied first, so that text left from before cannot pass for the copy.
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(&text, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&text, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Revise noon sakinah\nbefore Tuesday"));
}

}  // namespace
}  // namespace tlv
