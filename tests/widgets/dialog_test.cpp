/*
 * Opens dialogs over a real window, works them with clicks and keys, and checks their look, the
 * answer they give and when they go away. The fixture opens one dialog and records what its
 * callback is told; a test that needs several ways out builds a new fixture for each, because an
 * answer closes the dialog. The QPointer turns null once the dialog is deleted, which is how the
 * tests see that it is gone. Answers and deletion are waited for, up to 3 s, so they may arrive
 * after the input has been handled.
 */
#include "widgets/dialog.h"

#include "pixels.h"
#include "wait.h"
#include "widgets/text_block.h"

#include <functional>
#include <memory>
#include <optional>

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tlv {
namespace {

using namespace std::chrono_literals;

// The callback captures this, so an Asked has to stay where it was built while its dialog can
// still answer. Members are destroyed in reverse order, so the receiver goes before the window
// that parents the dialog.
struct Asked {
    QWidget window;
    std::unique_ptr<QObject> receiver = std::make_unique<QObject>();
    std::optional<bool> answer;
    int calls = 0;
    QPointer<QWidget> dialog;

    Asked() {
        test::showAt(window, {900, 640});
        dialog = showDialog(&window, QStringLiteral("Cancel this class?"),
                            QStringLiteral("The student will be told at once."), QStringLiteral("Keep it"),
                            QStringLiteral("Cancel class"), receiver.get(), [this](bool confirmed) {
                                answer = confirmed;
                                ++calls;
                            });
        test::settle();
    }

    // Gives null when the dialog has no button of that name. It reads through the dialog pointer,
    // so call it only while the dialog is alive.
    QPushButton* button(const char* name) const {
        return dialog->findChild<QPushButton*>(QString::fromLatin1(name));
    }
};

TEST(Dialog, OpensWindowModalWithoutBlocking) {
    Asked asked;
    ASSERT_TRUE(asked.dialog);
    EXPECT_TRUE(asked.dialog->isVisible());
    EXPECT_FALSE(asked.answer.has_value());
    // A layer inside the window, over all of it: no window of its own.
    EXPECT_FALSE(asked.dialog->isWindow());
    EXPECT_EQ(asked.dialog->parentWidget(), &asked.window);
    EXPECT_EQ(asked.dialog->geometry(), asked.window.rect());

    const auto* title = asked.dialog->findChild<TextBlock*>(QStringLiteral("dialogTitle"));
    const auto* text = asked.dialog->findChild<TextBlock*>(QStringLiteral("dialogText"));
    ASSERT_TRUE(title && text);
    EXPECT_EQ(title->text(), QStringLiteral("Cancel this class?"));
    EXPECT_EQ(title->font().pixelSize(), 22);
    EXPECT_EQ(text->text(), QStringLiteral("The student will be told at once."));
    ASSERT_TRUE(asked.button("dialogCancel") && asked.button("dialogConfirm"));
    EXPECT_EQ(asked.button("dialogCancel")->text(), QStringLiteral("Keep it"));
    EXPECT_EQ(asked.button("dialogCancel")->property("tlvKind").toString(), QStringLiteral("text"));
    EXPECT_EQ(asked.button("dialogConfirm")->property("tlvKind").toString(), QStringLiteral("filled"));
    // Cancel sits before confirm.
    EXPECT_LT(asked.button("dialogCancel")->x(), asked.button("dialogConfirm")->x());

    // A white rounded box over the dimmed window.
    const auto* box = asked.dialog->findChild<QWidget*>(QStringLiteral("dialogBox"));
    ASSERT_TRUE(box);
    const QImage image = test::shot(asked.dialog);
    // The image is in the dialog's coordinates and box->x() counts from the box's parent, so this
    // relies on the box being a direct child of the dialog.
    EXPECT_EQ(image.pixelColor(box->x() + box->width() / 2, box->y() + 4), QColor(Qt::white));
    EXPECT_NE(image.pixelColor(box->x() + 1, box->y() + 1), QColor(Qt::white));  // rounded corner
    EXPECT_GT(image.pixelColor(5, 5).alpha(), 0);
}

TEST(Dialog, EveryWayOutAnswersOnce) {
    const struct {
        const char* what;
        std::function<void(Asked&)> act;
        bool confirmed;
    } cases[] = {
        {"confirm", [](Asked& a) { QTest::mouseClick(a.button("dialogConfirm"), Qt::LeftButton); }, true},
        {"cancel", [](Asked& a) { QTest::mouseClick(a.button("dialogCancel"), Qt::LeftButton); }, false},
        {"escape", [](Asked& a) { QTest::keyClick(a.dialog, Qt::Key_Escape); }, false},
        {"click beside", [](Asked& a) { QTest::mouseClick(a.dialog, Qt::LeftButton, {}, QPoint(5, 5)); },
         false},
    };
    for (const auto& c : cases) {
        Asked asked;
        ASSERT_TRUE(asked.dialog) << c.what;
        c.act(asked);
        // An assertion rather than an expectation, because the next line reads the optional, which
        // must hold a value by then.
        ASSERT_TRUE(test::waitFor([&] { return asked.answer.has_value(); }, 3s)) << c.what;
        EXPECT_EQ(*asked.answer, c.confirmed) << c.what;
        // The count is read only after the dialog is gone, so a second answer sent while it closes
        // would make it 2.
        EXPECT_TRUE(test::waitFor([&] { return asked.dialog.isNull(); }, 3s)) << c.what;
        EXPECT_EQ(asked.calls, 1) << c.what;
    }
}

TEST(Dialog, ClickInsideTheBoxDoesNotCancel) {
    Asked asked;
    const auto* box = asked.dialog->findChild<QWidget*>(QStringLiteral("dialogBox"));
    ASSERT_TRUE(box);
    // The click goes to the layer itself, at a point over the box and 30 px along, past the
    // rounded corner. The layer therefore has to tell inside from beside by position.
    QTest::mouseClick(asked.dialog, Qt::LeftButton, {}, box->geometry().topLeft() + QPoint(30, 12));
    test::settle();
    EXPECT_FALSE(asked.answer.has_value());
    EXPECT_TRUE(asked.dialog && asked.dialog->isVisible());
}

TEST(Dialog, GoneReceiverGetsNoAnswer) {
    Asked asked;
    // Destroying the receiver must close the dialog by itself; settling afterwards gives a late
    // callback the chance to show up in the count.
    asked.receiver.reset();
    EXPECT_TRUE(test::waitFor([&] { return asked.dialog.isNull(); }, 3s));
    test::settle();
    EXPECT_EQ(asked.calls, 0);
}

TEST(Dialog, EmptyCancelLabelLeavesOnlyConfirm) {
    QWidget window;
    test::showAt(window, {800, 600});
    QObject receiver;
    std::optional<bool> answer;
    QPointer<QWidget> dialog =
        showDialog(&window, QStringLiteral("Saved"), QStringLiteral("Your notes are kept."), {},
                   QStringLiteral("OK"), &receiver, [&](bool ok) { answer = ok; });
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QPushButton*>(QStringLiteral("dialogCancel")), nullptr);
    QPushButton* confirm = dialog->findChild<QPushButton*>(QStringLiteral("dialogConfirm"));
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->text(), QStringLiteral("OK"));
    // The key is sent to the dialog, not to the button, so Return has to confirm from there.
    QTest::keyClick(dialog, Qt::Key_Return);
    ASSERT_TRUE(test::waitFor([&] { return answer.has_value(); }, 3s));
    EXPECT_TRUE(*answer);
}

}  // namespace
}  // namespace tlv
