/*
 * Checks how a name is cut down to at most two capital letters, and how the widget that shows them
 * is painted. The first two tests call initials() with plain strings; the last shows the widget
 * and reads its colours back from one grabbed image.
 */
#include "widgets/initial.h"

#include "pixels.h"
#include "style/theme.h"

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Runs of spaces, tabs and newlines count as one break, and only the first two words give a
// letter, so the three-word name ends as AB. A name with no word at all gives a question mark.
TEST(Initials, FirstLettersOfTheFirstTwoWords) {
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"  Amina   bint \t Rahman ", "AB"},
        {"Fatima", "F"},
        {"yusuf ali", "YA"},
        {"", "?"},
        {"   \t\n ", "?"},
        {"o'neil  van dyke", "OV"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(initials(QString::fromLatin1(c.name)), QString::fromLatin1(c.expected))
            << '"' << c.name << '"';
}

TEST(Initials, KeepsLettersOutsideLatin) {
    EXPECT_EQ(initials(QStringLiteral("\u0639\u0644\u064A \u062D\u0633\u0646")),
              QStringLiteral("\u0639\u062D"));
    // Letters beyond U+FFFF take two UTF-16 units in a QString, so taking a single QChar would
    // yield half a letter.
    EXPECT_EQ(initials(QStringLiteral("\U0001D49C\U0001D49D x")), QStringLiteral("\U0001D49CX"));
    EXPECT_EQ(initials(QStringLiteral("émile zola")), QStringLiteral("ÉZ"));
}

TEST(Initial, PaintsItsSquareAndLetters) {
    const struct {
        bool gold;
        int size;
        QColor fill;
        QColor letters;
    } cases[] = {
        {true, 44, colors::gold, colors::ink},
        {false, 64, colors::paleTeal, colors::deepTeal},
        {false, 32, colors::paleTeal, colors::deepTeal},
    };
    for (const auto& c : cases) {
        Initial initial(QStringLiteral("Maryam Idris"), c.size, c.gold);
        test::showAt(initial, {c.size, c.size});
        EXPECT_EQ(initial.size(), QSize(c.size, c.size));
        EXPECT_EQ(initial.text(), QStringLiteral("MI"));
        const QImage image = test::shot(&initial);
        EXPECT_EQ(image.pixelColor(c.size / 2, 2), c.fill) << c.size;
        // The rounded corner leaves the very corner pixel clear.
        EXPECT_EQ(image.pixelColor(0, 0), colors::page) << c.size;
        EXPECT_TRUE(test::sameColor(test::darkest(image, image.rect()), c.letters, 3))
            << test::darkest(image, image.rect()).name().toStdString();
    }
}

}  // namespace
}  // namespace tlv
