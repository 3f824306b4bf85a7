#include "pixels.h"
#include "style/theme.h"
#include "wait.h"
#include "widgets/text_area.h"
#include "widgets/text_field.h"

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tlv {
namespace {

using namespace std::chrono_literals;

// The label rests inside the box, floats onto the outline with focus or text, and the outline opens
// under it.
TEST(TextField, TheLabelFloatsOntoTheOutlineWhichOpensUnderIt) {
    QWidget window;
    auto* field = new TextField(QStringLiteral("Email"), &window);
    auto* other = new TextField(QStringLiteral("Other"), &window);
    field->setGeometry(20, 20, 300, field->sizeHint().height());
    other->setGeometry(20, 120, 300, other->sizeHint().height());
    test::showAt(window, {360, 200});
    other->edit()->setFocus();
    test::settle();
    EXPECT_FALSE(field->labelFloats());
    const QRectF resting = field->labelRect();
    EXPECT_GT(resting.top(), field->boxRect().top());

    field->edit()->setText(QStringLiteral("amina@noor.example"));
    ASSERT_TRUE(test::waitFor([&] { return field->floatProgress() == 1.0; }, 2s));
    const QRectF floated = field->labelRect();
    EXPECT_LT(floated.top(), field->boxRect().top());
    EXPECT_GT(floated.bottom(), field->boxRect().top());

    // Where the outline runs under the label there is white, and the outline's colour beside it.
    const QImage image = test::shot(field);
    const int y = int(field->boxRect().top());
    const QColor under = image.pixelColor(int(floated.center().x()), y);
    const QColor beside = image.pixelColor(int(floated.right()) + 20, y);
    EXPECT_TRUE(test::sameColor(beside, colors::fieldLine, 40)) << beside.name().toStdString();
    EXPECT_FALSE(test::sameColor(under, colors::fieldLine, 20)) << under.name().toStdString();

    field->edit()->clear();
    ASSERT_TRUE(test::waitFor([&] { return field->floatProgress() == 0.0; }, 2s));
}

// The look comes from painting, not from a style sheet keyed to a name: renaming keeps it.
TEST(TextArea, KeepsItsLookAfterARename) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* area = new TextArea(4, 8);
    auto* elsewhere = new QLineEdit;
    column->addWidget(area);
    column->addWidget(elsewhere);
    test::showAt(window, {320, 200});
    elsewhere->setFocus();
    test::settle();
    const auto outline = [&] {
        const QImage image = test::shot(area);
        return image.pixelColor(int(area->boxRect().center().x()), int(area->boxRect().top()));
    };
    const QColor before = outline();
    EXPECT_TRUE(test::sameColor(before, colors::fieldLine, 40)) << before.name().toStdString();
    area->setObjectName(QStringLiteral("requestDetails"));
    area->edit()->setObjectName(QStringLiteral("anything"));
    test::settle();
    EXPECT_EQ(outline(), before);
    // Focused: the teal outline.
    area->edit()->setFocus();
    test::settle();
    EXPECT_TRUE(test::sameColor(outline(), colors::teal, 40));
}

}  // namespace
}  // namespace tlv
