/*
 * Changes the text of a shown area and checks that its height follows the line count between the
 * fewest and most lines given to the constructor.
 */
#include "widgets/text_area.h"

#include "wait.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(TextArea, GrowsFromItsFewestToItsMostLines) {
    TextArea area(4, 8);
    area.resize(300, area.height());
    area.show();
    test::settle();
    // The empty area's height is the baseline, which clearing the text has to restore exactly.
    const int fourLines = area.height();
    EXPECT_EQ(area.shownLines(), 4);

    area.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6"));
    test::settle();
    EXPECT_EQ(area.shownLines(), 6);
    EXPECT_GT(area.height(), fourLines);

    area.setPlainText(QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11"));
    test::settle();
    EXPECT_EQ(area.shownLines(), 8);  // beyond that it scrolls
    const int eightLines = area.height();

    area.setPlainText(QString());
    test::settle();
    EXPECT_EQ(area.shownLines(), 4);
    EXPECT_EQ(area.height(), fourLines);
    EXPECT_LT(fourLines, eightLines);
}

TEST(TextArea, WrappedLinesCount) {
    TextArea area(1, 8);
    area.resize(200, area.height());
    area.show();
    // Forty spaces each become "word ", giving 200 characters without a line break, so only
    // wrapping at this width can produce more than one line.
    area.setPlainText(QString(40, QLatin1Char(' ')).replace(QLatin1Char(' '), QStringLiteral("word ")));
    EXPECT_GT(area.lineCount(), 1);
    EXPECT_EQ(area.shownLines(), std::min(area.lineCount(), 8));
}

}  // namespace
}  // namespace tlv
