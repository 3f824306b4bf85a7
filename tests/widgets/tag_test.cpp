/*
 * Measures tags against the font metrics and tone colours they should be built from, and reads
 * pixels to tell pill, text and window apart. A tag sized to its hint shows its whole label; given
 * less room it shortens the label and offers the full one as a tooltip. The size hint itself has
 * an upper limit, so a very long label is shortened even at its preferred width.
 */
#include "widgets/tag.h"

#include "pixels.h"
#include "shown_tool_tip.h"

#include <QFontMetrics>
#include <QToolTip>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// The loop over tones covers just what is listed here, so a new tone has to be added by hand.
constexpr Tone kTones[] = {Tone::teal, Tone::amber,  Tone::red, Tone::green,
                           Tone::blue, Tone::violet, Tone::grey};

TEST(Tag, EmptyLabelIsAPillOfItsTone) {
    for (const Tone tone : kTones) {
        Tag tag({}, tone);
        test::showAt(tag, tag.sizeHint());
        // With no text, only the horizontal padding is left, the same 20 that the labelled tags
        // add to their text width.
        EXPECT_EQ(tag.width(), 20);
        EXPECT_GT(tag.height(), 8);
        const QImage image = test::shot(&tag);
        EXPECT_EQ(image.pixelColor(tag.width() / 2, tag.height() / 2), toneColors(tone).background);
        // Fully rounded ends: the window shows in the corners.
        EXPECT_EQ(image.pixelColor(0, 0), colors::page);
        EXPECT_EQ(image.pixelColor(tag.width() - 1, tag.height() - 1), colors::page);
    }
}

TEST(Tag, LabelInToneForegroundWithPadding) {
    const struct {
        const char* label;
        Tone tone;
    } cases[] = {{"Scheduled", Tone::teal}, {"Missed", Tone::red}, {"Off", Tone::grey}};
    for (const auto& c : cases) {
        Tag tag(QString::fromLatin1(c.label), c.tone);
        test::showAt(tag, tag.sizeHint());
        // Has to match the font the tag draws with, or the width and height computed from these
        // metrics are off.
        QFont font = TLV::text(12, QFont::Bold);
        const QFontMetrics metrics(font);
        EXPECT_EQ(tag.width(), metrics.horizontalAdvance(tag.label()) + 20) << c.label;
        EXPECT_EQ(tag.height(), metrics.height() + 8) << c.label;
        const QImage image = test::shot(&tag);
        const ToneColors colors = toneColors(c.tone);
        // The padding is bare pill; the text's darkest pixels are the foreground.
        EXPECT_EQ(image.pixelColor(tag.height() / 2 + 1, 2), colors.background) << c.label;
        // Smoothed glyph edges mix with the background, and thin strokes may hold no pixel of the
        // pure colour, hence the wide tolerance.
        EXPECT_TRUE(test::sameColor(test::darkest(image, image.rect()), colors.foreground, 24)) << c.label;
    }
}

TEST(Tag, EmptyAndFullTagsAreEquallyTall) {
    Tag empty({}, Tone::blue);
    Tag full(QStringLiteral("Info"), Tone::blue);
    EXPECT_EQ(empty.sizeHint().height(), full.sizeHint().height());
    EXPECT_LT(empty.sizeHint().width(), full.sizeHint().width());
}

TEST(Tag, ALongLabelGivenLessRoomEndsInAnEllipsisWithATooltip) {
    const QString label = QStringLiteral("Waiting for the QC team");
    Tag tag(label, Tone::amber);
    EXPECT_LT(tag.minimumSizeHint().width(), 80);
    // Starts at the full preferred width to show that an unshortened label has no tooltip; the
    // resize to 90 then forces the ellipsis.
    tag.resize(tag.sizeHint());
    tag.show();
    EXPECT_EQ(tag.shownLabel(), label);
    EXPECT_TRUE(tag.toolTip().isEmpty());
    tag.resize(90, tag.sizeHint().height());
    EXPECT_TRUE(tag.shownLabel().endsWith(QChar(0x2026)));
    EXPECT_EQ(test::shownToolTip(&tag), label);
    // The tooltip is a window shared by the application and would otherwise stay up into what
    // follows.
    QToolTip::hideText();

    // A label far longer than a status never asks for more than a status needs.
    Tag sentence(QStringLiteral("Waiting for the quality-control team of the academy to read this report and "
                                "approve it before the family can see it"),
                 Tone::amber);
    EXPECT_EQ(sentence.sizeHint().width(), Tag::kWidest);
}

}  // namespace
}  // namespace tlv
