/*
 * Shows single figures and checks them by pixels and by geometry: the colours each tone gives to
 * the value and the icon box, then where label, value and box sit. Children are found by object
 * name and their rectangles mapped into the figure, because the screenshot uses the figure's
 * coordinates.
 */
#include "widgets/figure.h"

#include "pixels.h"
#include "widgets/text_block.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tlv {
namespace {

TEST(Figure, ValueAndIconBoxColoursFollowTheTone) {
    const struct {
        Tone tone;
        // Value and box have separate columns because they can differ: grey writes the value in
        // ink but fills its box with another colour.
        QColor value;
        QColor box;
    } cases[] = {
        {Tone::grey, colors::ink, QColor(0x3B, 0x47, 0x66)},
        {Tone::teal, QColor(0x0B, 0x5F, 0x59), QColor(0x0B, 0x5F, 0x59)},
        {Tone::violet, QColor(0x6D, 0x4F, 0xD6), QColor(0x6D, 0x4F, 0xD6)},
    };
    for (const auto& c : cases) {
        Figure figure(QStringLiteral("Students"), QStringLiteral("248"), Icon::users, c.tone);
        test::showAt(figure, {280, 96});
        const auto* value = figure.findChild<TextBlock*>(QStringLiteral("figureValue"));
        const auto* box = figure.findChild<QWidget*>(QStringLiteral("figureIcon"));
        ASSERT_TRUE(value && box);
        EXPECT_EQ(value->text(), QStringLiteral("248"));

        const QImage image = test::shot(&figure);
        const QRect valueArea(value->mapTo(&figure, QPoint()), value->size());
        // Smoothed glyph edges blend towards the lighter background, so the darkest pixel in the
        // value's area is the one nearest the true text colour.
        EXPECT_TRUE(test::sameColor(test::darkest(image, valueArea), c.value, 3))
            << test::darkest(image, valueArea).name().toStdString();

        const QRect boxArea(box->mapTo(&figure, QPoint()), box->size());
        EXPECT_EQ(boxArea.size(), QSize(38, 38));
        // Three pixels in from the left at mid height is clear of both the corners and the icon.
        EXPECT_EQ(image.pixelColor(boxArea.left() + 3, boxArea.center().y()), c.box);
        // The icon is drawn in white on the box.
        EXPECT_EQ(test::lightest(image, boxArea.adjusted(8, 8, -8, -8)), QColor(Qt::white));
    }
}

TEST(Figure, LabelAboveValueAndBoxAtTopRight) {
    Figure figure(QStringLiteral("Classes today"), QStringLiteral("6"), Icon::calendar, Tone::blue);
    test::showAt(figure, {320, 120});
    EXPECT_GE(figure.minimumHeight(), 96);
    const auto* label = figure.findChild<TextBlock*>(QStringLiteral("figureLabel"));
    const auto* value = figure.findChild<TextBlock*>(QStringLiteral("figureValue"));
    const auto* box = figure.findChild<QWidget*>(QStringLiteral("figureIcon"));
    ASSERT_TRUE(label && value && box);
    const QRect labelArea(label->mapTo(&figure, QPoint()), label->size());
    const QRect valueArea(value->mapTo(&figure, QPoint()), value->size());
    const QRect boxArea(box->mapTo(&figure, QPoint()), box->size());
    EXPECT_EQ(labelArea.topLeft(), QPoint(18, 18));
    // QRect::bottom() is top + height - 1, hence the + 1 before the 10 px gap: a label 20 px high
    // at 18 ends at 37, and the value starts at 48.
    EXPECT_EQ(valueArea.top(), labelArea.bottom() + 1 + 10);
    EXPECT_EQ(boxArea.top(), 18);
    EXPECT_EQ(boxArea.right(), figure.width() - 1 - 18);
    EXPECT_EQ(label->textStyle().color, colors::body);
}

}  // namespace
}  // namespace tlv
