/*
 * Opens a modal sheet over a window and checks its place, the ways it closes, the rebuilding of
 * its content and the keyboard focus. The fixture's open() fills the sheet with two buttons that
 * drive its controls, and its callback records the outcome in closed and closings. Tests act on
 * the returned layer and let events settle before they read those. The last test works without the
 * fixture, because it has to delete the sheet's owner while the window lives on.
 */
#include "widgets/side_sheet.h"

#include "wait.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace tlv {
namespace {

// GoogleTest builds a new fixture for each test, so the window and the counters start fresh every
// time.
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
                // The controls are captured by value: the click comes long after the builder has
                // returned, when its reference parameter may no longer be valid.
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
        // The condition never holds, so this waits out the full time: the length of the entry plus
        // 80 ms. Without it, tests would measure and click a sheet that may still be moving.
        test::waitFor([] { return false; }, std::chrono::milliseconds(SideSheetLayer::kEnterMs + 80));
        return static_cast<SideSheetLayer*>(layer);
    }

    QWidget window;
    // Empty both before any close and after a close without a value, so tests read closings as
    // well to tell the two apart.
    std::optional<QVariant> closed;
    int closings = 0;
    int builds = 0;
};

TEST_F(SideSheet, StandsAtTheRightEdgeFullHeight) {
    SideSheetLayer* layer = open();
    EXPECT_EQ(layer->accessibleName(), QStringLiteral("Send a request"));
    EXPECT_EQ(layer->geometry(), window.rect());
    // The sheet keeps its width of 520 and follows the right edge: its left side is at 580 in a
    // window 1100 wide and moves to 680 at 1200.
    EXPECT_EQ(layer->sheet()->geometry(), QRect(1100 - 520, 0, 520, 700));
    window.resize(1200, 800);
    test::settle();
    EXPECT_EQ(layer->sheet()->geometry(), QRect(1200 - 520, 0, 520, 800));
}

TEST_F(SideSheet, ClickOutsideClosesWithNoValue) {
    SideSheetLayer* layer = open();
    // The point is on the layer but left of 580, where the sheet begins.
    QTest::mouseClick(layer, Qt::LeftButton, {}, QPoint(100, 300));
    test::settle();
    EXPECT_EQ(closings, 1);
    EXPECT_FALSE(closed.has_value());
    // After closing, the layer has left the window's tree and is not merely hidden, so the pointer
    // from open() must not be used again.
    EXPECT_EQ(window.findChild<SideSheetLayer*>(), nullptr);
}

TEST_F(SideSheet, ClickInsideKeepsItOpen) {
    SideSheetLayer* layer = open();
    // Sent to the layer itself, though x 1000 lies within the sheet, so the layer has to tell by
    // position that this click is not outside.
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
    // Exactly one button of that name shows that the old content was taken away and not left
    // beside the new.
    EXPECT_EQ(layer->findChildren<QPushButton*>(QStringLiteral("send")).size(), 1);
}

// The keyboard stays inside an open sheet: Tab and Shift+Tab go round its own controls and never
// reach what the layer covers.
TEST_F(SideSheet, TabStaysInsideTheSheet) {
    auto* under = new QPushButton(QStringLiteral("Under the layer"), &window);
    under->show();
    SideSheetLayer* layer = open();
    QList<QWidget*> visited;
    // Eight steps are more than the stops expected here, so the focus has to wrap round, first
    // forwards and then backwards.
    for (int i = 0; i < 8; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        visited << focused;
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    for (int i = 0; i < 8; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    visited << QApplication::focusWidget();
    for (QWidget* w : visited) EXPECT_TRUE(layer->isAncestorOf(w)) << w->metaObject()->className();
    EXPECT_GE(QSet<QWidget*>(visited.begin(), visited.end()).size(), 3);  // close, send, again
    // Something that grabs the focus by itself under the layer does not keep it.
    under->setFocus();
    test::settle();
    EXPECT_TRUE(layer->isAncestorOf(QApplication::focusWidget()));
}

// A sheet belongs to whoever opened it: when that goes (the page replaced on sign-out), so does
// the sheet, and nobody is told it closed.
TEST(SideSheetOwner, GoesWithItsOwner) {
    QWidget window;
    window.resize(900, 600);
    window.show();
    auto* page = new QWidget(&window);
    int closings = 0;
    // The QPointer turns null by itself when the layer is destroyed, so it can be checked after
    // the owner is gone. The page is given both as the place to open over and as the owner.
    QPointer<QWidget> layer = showModalSideSheet(
        page, QStringLiteral("Send a request"), [](const SideSheetControls&) { return new QWidget; }, page,
        [&closings](const std::optional<QVariant>&) { ++closings; });
    ASSERT_TRUE(layer);
    delete page;
    // Waits with the event loop running, so the layer may go at once or by a deferred delete.
    ASSERT_TRUE(test::waitFor([&] { return layer.isNull(); }));
    EXPECT_EQ(closings, 0);
}

}  // namespace
}  // namespace tlv
