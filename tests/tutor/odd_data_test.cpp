// Every record page against an academy whose answers hold the hardest well-typed data: nothing is
// wider than the page, nothing is read as markup, numbers read as sent.
#include "demo_odd_data.h"
#include "desktop/desktop.h"
#include "desktop/updater.h"
#include "pages/api_view.h"
#include "platform/linux/xdg_autostart.h"
#include "shell/app_shell.h"
#include "shell_parts.h"
#include "signed_in.h"
#include "teacher_nav.h"
#include "wait.h"
#include "widgets/page_scaffold.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// The record pages, by their place in the sidebar.
const std::pair<int, const char*> kRecordPages[] = {
    {1, "Weekly timetable"}, {2, "My students"}, {3, "Monthly reports"},
    {4, "Call history"},     {6, "My salary"},   {7, "Requests"},
    {8, "Complaints"},       {9, "Class rules"}, {10, "Teacher manual"},
};

class OddData : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override { teacher.server.setOddData(true); }

    // The selected page once every view on it has its answer.
    PageScaffold* loadedPage(AppShell& shell, int entry) {
        shell.select(entry);
        EXPECT_TRUE(test::waitFor([&] {
            const auto views = shell.page()->findChildren<ApiView*>();
            return std::all_of(views.begin(), views.end(),
                               [](ApiView* v) { return v->result().has_value(); });
        }));
        test::settle();
        return shell.page()->findChild<PageScaffold*>();
    }

    test::SignedIn teacher;
    test::ShellParts parts{teacher.preferences};
    Desktop& desktop = parts.desktop;
    Updater& updater = parts.updater;
};

TEST_P(OddData, EveryRecordPageStaysInsideTheWindowAndPlain) {
    const int width = GetParam();
    QWidget window;
    auto* shell = new AppShell(*teacher.session, updater, teacherEntries(*teacher.session, desktop));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(shell);
    window.resize(width, 720);
    window.show();
    QStringList shown;
    for (const auto& [entry, name] : kRecordPages) {
        SCOPED_TRACE(name);
        PageScaffold* page = loadedPage(*shell, entry);
        ASSERT_NE(page, nullptr);
        QWidget* viewport = page->viewport();
        EXPECT_EQ(page->horizontalScrollBar()->maximum(), 0);
        EXPECT_LE(page->widget()->width(), viewport->width());
        for (QWidget* w : page->widget()->findChildren<QWidget*>()) {
            if (!w->isVisibleTo(viewport)) continue;
            // A text is never squeezed away by its neighbours.
            if (auto* text = qobject_cast<TextBlock*>(w); text && !text->text().trimmed().isEmpty()) {
                EXPECT_GE(w->width(), std::min(w->sizeHint().width(), 40))
                    << text->text().left(40).toStdString();
            }
            if (w->width() == 0) continue;
            const QRect area(w->mapTo(viewport, QPoint(0, 0)), w->size());
            EXPECT_LE(area.right(), viewport->width() - 1)
                << w->metaObject()->className() << " " << w->objectName().toStdString() << " reaches x "
                << area.right() << " in a page " << viewport->width() << " wide";
            EXPECT_GE(area.left(), 0) << w->metaObject()->className();
            // Nothing is squeezed below what it needs to show itself (its text would be cut off).
            if (qobject_cast<TextBlock*>(w) || qobject_cast<Tag*>(w) || qobject_cast<QAbstractButton*>(w)) {
                EXPECT_GE(w->width(), w->minimumSizeHint().width())
                    << w->metaObject()->className() << " " << w->objectName().toStdString();
            }
        }
        for (auto* text : page->findChildren<TextBlock*>()) shown << text->text();
        for (auto* tag : page->findChildren<Tag*>()) shown << tag->label();
        // Whatever labels remain are plain text.
        for (auto* label : page->findChildren<QLabel*>())
            EXPECT_TRUE(label->textFormat() == Qt::PlainText || !Qt::mightBeRichText(label->text()))
                << label->text().toStdString();
    }
    const auto contains = [&shown](const std::string& text) {
        return std::any_of(shown.begin(), shown.end(),
                           [&](const QString& s) { return s.contains(QString::fromStdString(text)); });
    };
    // The markup is shown as written, the numbers as sent.
    EXPECT_TRUE(contains(demo::odd::kMarkup));
    EXPECT_TRUE(contains(demo::odd::kLongWord));
    EXPECT_TRUE(contains("28.3"));
    EXPECT_TRUE(contains("9007199254740993"));
    EXPECT_FALSE(contains("28.300000000000001"));
    EXPECT_FALSE(contains("1e-07"));
    EXPECT_FALSE(contains("e+15"));
}

INSTANTIATE_TEST_SUITE_P(Widths, OddData, ::testing::Values(980, 1280),
                         [](const ::testing::TestParamInfo<int>& width) {
                             return std::to_string(width.param);
                         });

}  // namespace
}  // namespace tlv::tutor
