/*
 * Checks when work queued behind a window's first paint runs: after a paint for a shown window, on
 * a later turn of the event loop for a hidden one, and not at all once the context or the window
 * is gone.
 */
#include "desktop/first_frame.h"

#include "wait.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace tlv {
namespace {

// Counts the paints a window has had when the work runs.
class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(FirstFrame, WorkWaitsForTheShownWindowsFirstPaint) {
    PaintCounter window;
    window.resize(200, 100);
    window.show();
    QObject context;
    std::vector<int> paintsWhenRun;
    afterFirstFrame(&window, &context, [&] { paintsWhenRun.push_back(window.paints); });
    EXPECT_TRUE(paintsWhenRun.empty());
    ASSERT_TRUE(test::waitFor([&] { return !paintsWhenRun.empty(); }));
    // The count is read inside the work, so 1 or more shows that a paint event came before it.
    EXPECT_GE(paintsWhenRun[0], 1);
    // Asks for a second paint. Work still tied to the window would run again and make the size 2.
    window.update();
    test::settle();
    EXPECT_EQ(paintsWhenRun.size(), 1u);
}

TEST(FirstFrame, AHiddenWindowDoesNotHoldTheWorkBack) {
    QWidget window;
    QObject context;
    int runs = 0;
    afterFirstFrame(&window, &context, [&] { ++runs; });
    EXPECT_EQ(runs, 0) << "later, not from inside the call";
    ASSERT_TRUE(test::waitFor([&] { return runs == 1; }));
}

TEST(FirstFrame, NothingRunsOnceTheContextOrTheWindowHasGone) {
    int runs = 0;
    {
        QWidget window;
        window.show();
        auto* context = new QObject;
        afterFirstFrame(&window, context, [&] { ++runs; });
        // Deleted before settle() gives the event loop time, while the work is still waiting.
        delete context;
        test::settle();
    }
    {
        QObject context;
        auto* window = new QWidget;
        window->show();
        afterFirstFrame(window, &context, [&] { ++runs; });
        delete window;
        test::settle();
        EXPECT_TRUE(context.children().isEmpty()) << "nothing is left waiting for the window";
    }
    EXPECT_EQ(runs, 0);
}

}  // namespace
}  // namespace tlv
