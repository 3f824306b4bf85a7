/*
 * Opens a modal side sheet over a plain window and checks its place, each way of closing it, and
 * the rebuilding of its content. The content's buttons call the controls the sheet hands to its
 * builder, and the closing callback records the value and counts the calls, which the tests read
 * after letting the event loop settle.
 */
#include "side_sheet.h"

#include "wait.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

class SideSheet : public ::testing::Test {
protected:
    void SetUp() override {
        window.resize(1100, 700);
        window.show();
        test::settle();
    }

    SideSheetLayer* open() {
        QWidget* layer = showModalSideSheet(
            &window, QStringLiteral("Send a request"),
            [this](const SideSheetControls& controls) {
                ++builds;
                auto* send = new QPushButton(QStringLiteral("Send"));
                send->setObjectName(QStringLiteral("send"));
                QObject::connect(send, &QPushButton::clicked, [controls] { controls.done(42); });
                auto* again = new QPushButton(QStringLiteral("Again"));
                again->setObjectName(QStringLiteral("again"));
                QObject::connect(again, &QPushButton::clicked, [controls] { controls.rebuild(); });
                auto* box = new QWidget;
                send->setParent(box);
                again->setParent(box);
                again->move(0, 40);
                return box;
            },
            &window,
            [this](const std::optional<QVariant>& value) {
                closed = value;
                ++closings;
            });
        // The condition is never true, so this simply runs the event loop for the length of the
        // entrance and a little more. Positions and clicks tested earlier would meet a sheet still
        // moving.
        test::waitFor([] { return false; }, std::chrono::milliseconds(SideSheetLayer::kEnterMs + 80));
        return static_cast<SideSheetLayer*>(layer);
    }

    QWidget window;
    std::optional<QVariant> closed;
    // Needed beside the value: closed is empty before any closing and also after one without a
    // value, so only the count tells the two apart.
    int closings = 0;
    int builds = 0;
};

TEST_F(SideSheet, StandsAtTheRightEdgeFullHeight) {
    SideSheetLayer* layer = open();
    EXPECT_EQ(layer->accessibleName(), QStringLiteral("Send a request"));
    EXPECT_EQ(layer->geometry(), window.rect());
    // The sheet is 520 wide, so in a window of 1100 it starts at x = 580. The click tests below
    // rely on this: 100 is outside it and 1000 inside.
    EXPECT_EQ(layer->sheet()->geometry(), QRect(1100 - 520, 0, 520, 700));
    window.resize(1200, 800);
    test::settle();
    EXPECT_EQ(layer->sheet()->geometry(), QRect(1200 - 520, 0, 520, 800));
}

TEST_F(SideSheet, ClickOutsideClosesWithNoValue) {
    SideSheetLayer* layer = open();
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(100, 300));
    test::settle();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(closed.has_value());
    EXPECT_EQ(window.findChild<SideSheetLayer*>(), nullptr);
}

TEST_F(SideSheet, ClickInsideKeepsItOpen) {
    SideSheetLayer* layer = open();
    // The click is sent to the layer itself, not to the sheet, so the layer has to judge by the
    // position that it is not outside.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(1000, 300));
    test::settle();
    EXPECT_EQ(closings, 0);
}

TEST_F(SideSheet, ClosePanelClosesWithNoValue) {
    SideSheetLayer* layer = open();
    auto* close = layer->findChild<QToolButton*>(QStringLiteral("closePanel"));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->toolTip(), QStringLiteral("Close panel"));
    close->click();
    test::settle();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(closed.has_value());
}

TEST_F(SideSheet, EscapeClosesWithNoValue) {
    SideSheetLayer* layer = open();
    QTest::keyClick(layer, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(closed.has_value());
}

TEST_F(SideSheet, DoneClosesWithItsValueOnce) {
    SideSheetLayer* layer = open();
    layer->findChild<QPushButton*>(QStringLiteral("send"))->click();
    test::settle();
    EXPECT_EQ(closings, 1);
    ASSERT_TRUE(closed.has_value());
    EXPECT_EQ(closed->toInt(), 42);
}

TEST_F(SideSheet, RebuildMakesTheContentAgain) {
    SideSheetLayer* layer = open();
    EXPECT_EQ(builds, 1);
    layer->findChild<QPushButton*>(QStringLiteral("again"))->click();
    test::settle();
    EXPECT_EQ(builds, 2);
    // The old content must be gone as well: were it kept beside the new one, two send buttons
    // would be found.
    EXPECT_EQ(layer->findChildren<QPushButton*>(QStringLiteral("send")).size(), 1);
}

}  // namespace
}  // namespace tlv
