/*
 * Checks that the fonts, text styles, tone colours, icons and style sheets agree with one another.
 * The font tests ask Qt what it really loaded, so a missing face is not hidden by a substitute.
 * The icon tests walk the whole icon list and each size of the app's mark, and the sheet test
 * searches the finished sheet text for colours the theme does not have.
 */
#include "style/theme.h"

#include "style/fonts.h"
#include "style/icons.h"
#include "style/sheets.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetrics>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Theme, BundledFaceFamiliesLoad) {
    const QStringList families = loadAppFonts();
    for (const char* family : {"Manrope", "Fraunces", "lucide"})
        EXPECT_TRUE(families.contains(QString::fromLatin1(family)))
            << family << " in " << families.join(u',').toStdString();
    EXPECT_FALSE(families.contains(QStringLiteral("Amiri Quran"))) << "the Mushaf loads its own face";

    EXPECT_TRUE(loadQuranFont());
    // QFontInfo tells which font Qt matched, not which was asked for, so a fallback face would
    // show here.
    EXPECT_EQ(QFontInfo(QFont(TLV::kQuranFamily)).family(), TLV::kQuranFamily);
}

TEST(Theme, DisplayStyleSpacingFollowsSize) {
    // The spacing is -0.02 of the size: 34 * -0.02 = -0.68, and likewise -0.4 for 20 and -0.88 for
    // 44.
    const struct {
        qreal size;
        qreal spacing;
    } cases[] = {{34, -0.68}, {20, -0.4}, {44, -0.88}};
    for (const auto& c : cases) {
        const TextStyle style = TLV::display(c.size);
        EXPECT_NEAR(style.font.letterSpacing(), c.spacing, 1.0 / 64);  // Qt keeps 26.6 fixed point
        EXPECT_EQ(style.font.pixelSize(), int(c.size));
        EXPECT_EQ(style.font.family(), QStringLiteral("Fraunces"));
        EXPECT_EQ(style.font.weight(), QFont::DemiBold);
        EXPECT_EQ(style.color, colors::ink);
    }
    EXPECT_EQ(TLV::display(20, Qt::white).color, QColor(Qt::white));
}

TEST(Theme, EveryToneHasItsPair) {
    const struct {
        Tone tone;
        const char* background;
        const char* foreground;
    } cases[] = {
        {Tone::teal, "#e3f4f1", "#0b5f59"}, {Tone::amber, "#fef3c7", "#92400e"},
        {Tone::red, "#fee2e2", "#991b1b"},  {Tone::green, "#dcfce7", "#166534"},
        {Tone::blue, "#e0eaf7", "#1d4e89"}, {Tone::violet, "#ede8fd", "#6d4fd6"},
        {Tone::grey, "#eef1f6", "#3b4766"},
    };
    for (const auto& c : cases) {
        // QColor::name() gives lower-case "#rrggbb", so the table has to be written in lower case
        // too.
        EXPECT_EQ(toneColors(c.tone).background.name().toStdString(), c.background);
        EXPECT_EQ(toneColors(c.tone).foreground.name().toStdString(), c.foreground);
    }
}

TEST(Icons, EveryIconIsInTheIconFont) {
    const QFontMetrics metrics(iconFont(18));
    // Counting up by number needs the Icon values to run from 0 without gaps and kLastIcon to be
    // the highest.
    for (int i = 0; i <= int(kLastIcon); ++i) {
        const Icon icon = Icon(i);
        const QString glyph = iconGlyph(icon);
        // An ASSERT, because front() below may not be called on an empty list.
        ASSERT_FALSE(glyph.isEmpty()) << lucideName(icon);
        EXPECT_TRUE(metrics.inFontUcs4(glyph.toUcs4().front())) << lucideName(icon);
    }
}

TEST(Icons, TheAppsMarkComesAtEverySizeATrayOrWindowAsksFor) {
    const QIcon icon = appIcon();
    for (const int size : kAppIconSizes) {
        EXPECT_TRUE(icon.availableSizes().contains(QSize(size, size))) << size;
        const QImage picture = icon.pixmap(size).toImage();
        ASSERT_EQ(picture.size(), QSize(size, size)) << size;
        // A blank picture would pass the size check, so one pixel near the top centre must be
        // opaque; at size 64 that is (32, 8).
        EXPECT_EQ(picture.pixelColor(size / 2, size / 8).alpha(), 255) << "drawn, not empty: " << size;
    }
}

TEST(Theme, StockWidgetSheetsTakeEveryColourFromTheTheme) {
    const QString themeColours[] = {
        colors::white.name(),    colors::ink.name(),       colors::body.name(),
        colors::line.name(),     colors::fieldLine.name(), colors::teal.name(),
        colors::paleTeal.name(), colors::deepTeal.name(),  colors::lightGoldLine.name()};
    // Besides hex colours this finds the word "white" and any @name left in a sheet. Neither can
    // equal a theme entry, since name() gives "#ffffff" for white, so both fail the test, as does
    // a hex colour in capitals.
    const QRegularExpression colour(QStringLiteral("#[0-9A-Fa-f]{6}\\b|\\bwhite\\b|@\\w+"));
    for (const QString& sheet : {sheets::segmentButton(), sheets::smallLineEdit(), sheets::dropdown(),
                                 sheets::menu(), sheets::progressBar()}) {
        auto found = colour.globalMatch(sheet);
        int colours = 0;
        while (found.hasNext()) {
            const QString named = found.next().captured();
            EXPECT_TRUE(std::find(std::begin(themeColours), std::end(themeColours), named) !=
                        std::end(themeColours))
                << named.toStdString() << " in " << sheet.toStdString();
            ++colours;
        }
        // Without this, a sheet in which the pattern finds nothing would pass unchecked.
        EXPECT_GT(colours, 0) << sheet.toStdString();
    }
}

}  // namespace
}  // namespace tlv
