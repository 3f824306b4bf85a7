#include "pixels.h"
#include "style/app_style.h"
#include "style/theme.h"
#include "wait.h"
#include "widgets/buttons.h"
#include "widgets/field_frame.h"
#include "widgets/scroll_area.h"

#include <memory>

#include <QAccessible>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOption>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Paints itself navy while its palette stays the page's: whatever shows navy is see-through.
class NavyGround : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), colors::ink); }
};

TEST(Styles, TheApplicationHasNoStyleSheetButTheAppsStyle) {
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    EXPECT_NE(dynamic_cast<AppStyle*>(QApplication::style()), nullptr);
}

TEST(Styles, EveryButtonKindDrawsItsOwnLook) {
    const struct {
        ButtonKind kind;
        QColor fill;  // above the label; the navy ground where the button is see-through
        bool enabled = true;
    } cases[] = {
        {ButtonKind::filled, colors::teal},
        {ButtonKind::gold, colors::gold},
        {ButtonKind::danger, colors::error},
        {ButtonKind::outlined, colors::ink},
        {ButtonKind::text, colors::ink},
        {ButtonKind::outlinedOnNavy, colors::ink},
        {ButtonKind::filled, colors::disabledFill, false},
    };
    for (const auto& c : cases) {
        NavyGround ground;
        auto* column = new QVBoxLayout(&ground);
        column->setContentsMargins(20, 20, 20, 20);
        QPushButton* button = makeButton(QStringLiteral("Continue"), c.kind);
        button->setEnabled(c.enabled);
        column->addWidget(button);
        test::showAt(ground, {300, 120});
        const QPoint top(button->geometry().center().x(), button->geometry().top() + 5);
        EXPECT_TRUE(test::sameColor(test::pixel(&ground, top), c.fill))
            << int(c.kind) << " " << test::pixel(&ground, top).name().toStdString();
        EXPECT_EQ(button->font().weight(), QFont::Bold) << int(c.kind);
        EXPECT_EQ(button->font().pixelSize(), 14) << int(c.kind);
    }
}

TEST(Styles, AScrollAreaShowsWhatLiesBehindIt) {
    NavyGround ground;
    auto* column = new QVBoxLayout(&ground);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    area->setWidgetResizable(true);
    auto* content = new QWidget;
    content->setMinimumHeight(600);  // taller than the area: the scroll bar shows
    area->setWidget(content);
    styleScrollArea(area);
    column->addWidget(area);
    test::showAt(ground, {300, 200});

    EXPECT_TRUE(test::sameColor(test::pixel(&ground, {100, 100}), colors::ink)) << "no fill";
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, {0, 0}), colors::ink)) << "no frame";
    EXPECT_EQ(area->verticalScrollBar()->width(), 10) << "the thin bar";

    // Content put in later is see-through as well.
    auto* next = new QWidget;
    setScrolledWidget(area, next);
    next->setMinimumHeight(600);
    test::showAt(ground, {300, 200});
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, {100, 100}), colors::ink));
}

TEST(Styles, AThinScrollBarDrawsOnlyItsHandle) {
    NavyGround ground;
    auto* column = new QVBoxLayout(&ground);
    column->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    auto* content = new QWidget;
    content->setMinimumHeight(900);
    area->setWidget(content);
    styleScrollArea(area);
    column->addWidget(area);
    test::showAt(ground, {200, 200});
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const QPoint origin = bar->mapTo(&ground, QPoint(0, 0));
    // The handle: two pixels wide in the middle of the bar, from the top of its track.
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, origin + QPoint(4, 10)), colors::fieldLine));
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, origin + QPoint(1, 10)), colors::ink)) << "no track";
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, origin + QPoint(4, 100)), colors::ink))
        << "below the handle";
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = Qt::Vertical;
    option.maximum = bar->maximum();
    option.pageStep = bar->pageStep();
    EXPECT_TRUE(bar->style()
                    ->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, bar)
                    .isEmpty())
        << "no arrows";
    // Scrolled to the end, the handle is at the foot of the track.
    bar->setValue(bar->maximum());
    test::showAt(ground, {200, 200});
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, origin + QPoint(4, 190)), colors::fieldLine));
}

TEST(Styles, AnEditorInAFieldFrameIsSeeThroughWithTheAppsHintAndPasswordCharacter) {
    NavyGround ground;
    auto* column = new QVBoxLayout(&ground);
    auto* edit = new QLineEdit;
    styleBareEditor(edit);
    column->addWidget(edit);
    test::showAt(ground, {300, 80});
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, edit->geometry().center()), colors::ink))
        << "see-through";
    EXPECT_TRUE(test::sameColor(test::pixel(&ground, edit->geometry().topLeft()), colors::ink)) << "no frame";
    EXPECT_EQ(edit->sizeHint().height(), edit->fontMetrics().height() + 2) << "no frame or padding";
    EXPECT_EQ(edit->palette().color(QPalette::PlaceholderText), colors::fieldHint);
    EXPECT_EQ(edit->style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, edit), 0x2022);
    EXPECT_TRUE(edit->styleSheet().isEmpty());
}

// An assistive client (a screen reader) asks a scroll area for its number of children and then for
// each of them; a scroll bar that goes in between leaves an index that is no longer there, which
// must answer nothing rather than end the app.
TEST(Styles, AScrollAreaAnswersAScreenReaderForChildrenThatAreGone) {
    installAccessibleScrollAreas();
    struct Page : QScrollArea {};  // the app's scroll areas are their own classes
    for (QScrollArea* area : {new QScrollArea, static_cast<QScrollArea*>(new Page)}) {
        std::unique_ptr<QScrollArea> owner(area);
        auto* content = new QWidget;
        content->setMinimumHeight(2000);
        area->setWidget(content);
        area->setWidgetResizable(true);
        styleScrollArea(area);
        test::showAt(*area, {300, 300});
        QAccessibleInterface* reader = QAccessible::queryAccessibleInterface(area);
        ASSERT_NE(reader, nullptr);
        const int asked = reader->childCount();
        ASSERT_GT(asked, 0);
        for (int i = 0; i < asked; ++i) {
            QAccessibleInterface* child = reader->child(i);
            ASSERT_NE(child, nullptr) << i;
            EXPECT_EQ(reader->indexOfChild(child), i);
        }
        // The content shrinks: the scroll bar goes.
        content->setMinimumHeight(10);
        test::settle();
        ASSERT_FALSE(area->verticalScrollBar()->isVisible());
        const int now = reader->childCount();
        for (const int index : {asked, now, now + 3, -1}) {
            EXPECT_EQ(reader->child(index), nullptr) << index;
        }
    }
}

TEST(AppStyle, TooltipsAreRoundedInkPanels) {
    AppStyle style;
    QStyleOption option;
    option.rect = QRect(0, 0, 120, 32);
    option.palette = QApplication::palette();
    QImage image(option.rect.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    style.drawPrimitive(QStyle::PE_PanelTipLabel, &option, &painter);
    painter.end();
    EXPECT_EQ(image.pixelColor(60, 16), colors::ink);
    EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << "a rounded corner";

    QStyleHintReturnMask mask;
    EXPECT_TRUE(style.styleHint(QStyle::SH_ToolTip_Mask, &option, nullptr, &mask));
    EXPECT_TRUE(mask.region.contains(QPoint(60, 16)));
    EXPECT_FALSE(mask.region.contains(QPoint(0, 0)));
    // The label's margin is one more than the frame width.
    EXPECT_EQ(style.pixelMetric(QStyle::PM_ToolTipLabelFrameWidth) + 1, AppStyle::kTipPadding);
}

}  // namespace
}  // namespace tlv
