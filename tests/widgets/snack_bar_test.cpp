/*
 * Drives the snack bar in a shown window: a widget nested in that window asks for a message, and
 * the bar is expected as a child of the window, not of the asker. The Window helper builds that
 * nesting, and a test then calls showSnackBar and inspects the host it returns. One host serves a
 * window for message after message, so the tests keep the first pointer and go on reading it after
 * later calls.
 */
#include "widgets/snack_bar.h"

#include "pixels.h"
#include "style/theme.h"
#include "wait.h"
#include "widgets/text_block.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tlv {
namespace {

using namespace std::chrono_literals;

struct Window {
    QWidget window;
    // Owned by the window, because adding it to the window's layout makes it a child. It dies with
    // the window and must not be deleted here.
    QWidget* inner;

    explicit Window(QSize size) {
        auto* column = new QVBoxLayout(&window);
        inner = new QWidget;
        column->addWidget(inner);
        test::showAt(window, size);
    }
};

TEST(SnackBar, ShowsAtTheBottomCentreOfTheWindow) {
    const struct {
        QSize window;
        // The limit is 560 in the wide window. The narrow one has no room for that, so there it is
        // the window's width less 32, which is 368.
        int maxWidth;
    } cases[] = {{{1000, 700}, 560}, {{400, 500}, 400 - 32}};
    for (const auto& c : cases) {
        Window w(c.window);
        SnackBarHost* bar =
            showSnackBar(w.inner, QStringLiteral("Attendance saved. The class notes were sent to the "
                                                 "families of every student in the group."));
        test::settle();
        ASSERT_EQ(w.window.findChild<QWidget*>(QStringLiteral("snackBar")), bar);
        EXPECT_EQ(bar->parentWidget(), &w.window);
        EXPECT_TRUE(bar->isVisible());
        // QRect::bottom() is the last row inside the rectangle, hence the extra 1: in the window
        // 700 high, a gap of 16 puts it at 683.
        EXPECT_EQ(bar->geometry().bottom(), c.window.height() - 1 - 16);
        EXPECT_LE(bar->width(), c.maxWidth);
        // One pixel of slack, since integer halves round differently for odd and even widths.
        EXPECT_LE(std::abs(bar->geometry().center().x() - c.window.width() / 2), 1);
        const auto* label = bar->findChild<TextBlock*>(QStringLiteral("snackBarText"));
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), bar->text());
        EXPECT_EQ(label->textStyle().color, QColor(Qt::white));
        // Ink box above the window's own background.
        const QImage image = test::shot(&w.window);
        EXPECT_EQ(image.pixelColor(bar->x() + bar->width() / 2, bar->y() + 3), colors::ink);
    }
}

TEST(SnackBar, NewMessageReplacesTheShownOne) {
    Window w({800, 600});
    SnackBarHost* first = showSnackBar(w.inner, QStringLiteral("Saved"));
    SnackBarHost* second = showSnackBar(&w.window, QStringLiteral("Sent to the office"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(w.window.findChildren<SnackBarHost*>().size(), 1);
    EXPECT_EQ(second->text(), QStringLiteral("Sent to the office"));
    EXPECT_TRUE(second->isVisible());
}

TEST(SnackBar, HidesWhenItsTimeIsUp) {
    Window w({800, 600});
    SnackBarHost* bar = showSnackBar(w.inner, QStringLiteral("Saved"));
    EXPECT_TRUE(bar->hideTimer().isActive());
    EXPECT_EQ(bar->hideTimer().intervalAsDuration(), SnackBarHost::kShowFor);
    EXPECT_EQ(SnackBarHost::kShowFor, 4000ms);

    // Shortened before the next message so that the wait below ends soon instead of after four
    // seconds.
    bar->setShowFor(80ms);
    showSnackBar(w.inner, QStringLiteral("Saved again"));
    EXPECT_TRUE(bar->isVisible());
    ASSERT_TRUE(test::waitFor([&] { return !bar->isVisible(); }, 3s));

    // A later message shows it again, with the timer restarted.
    showSnackBar(w.inner, QStringLiteral("Back"));
    EXPECT_TRUE(bar->isVisible());
    EXPECT_TRUE(bar->hideTimer().isActive());
}

TEST(SnackBar, StaysAboveWidgetsAddedLaterAndFollowsResizes) {
    Window w({800, 600});
    SnackBarHost* bar = showSnackBar(w.inner, QStringLiteral("Saved"));
    // Qt stacks a new child above its older siblings, so this one would hide the bar unless the
    // bar raised itself again.
    auto* cover = new QWidget(&w.window);
    cover->setGeometry(0, 0, 800, 600);
    cover->show();
    test::settle();
    QWidget* top = w.window.childAt(bar->geometry().center());
    // childAt returns the deepest widget at the point, which may be the text inside the bar, so a
    // descendant counts too.
    EXPECT_TRUE(top == bar || bar->isAncestorOf(top));
    w.window.resize(500, 400);
    test::settle();
    EXPECT_EQ(bar->geometry().bottom(), 400 - 1 - 16);
    EXPECT_LE(std::abs(bar->geometry().center().x() - 250), 1);
}

}  // namespace
}  // namespace tlv
