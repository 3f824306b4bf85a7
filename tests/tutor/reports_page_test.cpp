/*
 * Builds the monthly reports list from literal JSON and reads back what its widgets show: the
 * title, the button texts, the tags and the comment lines. ReportsPage::build takes the answer and
 * the callback its row buttons run, so most cases need no session. The last test shows the whole
 * page for a signed-in teacher and checks the address that reaches the registered URL service.
 */
#include "pages/reports_page.h"

#include "json_literal.h"
#include "platform/platform_services.h"
#include "qt_printers.h"
#include "recorders.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// A missing title gives an empty string, so the comparison with the expected title fails instead
// of a null pointer being followed.
QString panelTitle(QWidget& widget) {
    auto* title = widget.findChild<TextBlock*>(QStringLiteral("panelTitle"));
    return title ? title->text() : QString();
}

QStringList buttonTexts(QWidget& widget) {
    QStringList texts;
    for (auto* button : widget.findChildren<QPushButton*>()) texts << button->text();
    return texts;
}

TEST(ReportsPage, RowsLinkToTheAcademysReports) {
    int opened = 0;
    // The rows cover a missing, a filled and an empty comment. The last status differs from
    // "to_write" only by its capital T, which is enough to get "Open" and a grey tag, so statuses
    // are compared case-sensitively.
    std::unique_ptr<QWidget> list(ReportsPage::build(j(R"({"month_label":"March 2025","items":[
        {"student":{"name":"Yusuf Ali"},"status":"to_write","status_label":"To write"},
        {"student":{"name":"Hafsa Begum"},"qc_comment":"Add the rules.","status":"returned","status_label":"Returned"},
        {"student":{"name":"Omar"},"qc_comment":"","status":"To_write","status_label":"?"}]})"),
                                                     [&] { ++opened; }));
    EXPECT_EQ(panelTitle(*list), QStringLiteral("March 2025"));
    // Exactly "to_write" asks for writing; anything else only opens.
    EXPECT_EQ(buttonTexts(*list), QStringList({"Write", "Open", "Open"}));
    const auto tags = list->findChildren<Tag*>();
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0]->tone(), Tone::amber);
    EXPECT_EQ(tags[1]->tone(), Tone::red);
    EXPECT_EQ(tags[2]->tone(), Tone::grey);
    const auto comments = list->findChildren<TextBlock*>(QStringLiteral("qcComment"));
    ASSERT_EQ(comments.size(), 1);  // neither "" nor a missing comment shows a line
    EXPECT_EQ(comments[0]->text(), QStringLiteral("QC: Add the rules."));
    // "Write" and "Open" run the same callback, so three clicks count three.
    for (auto* button : list->findChildren<QPushButton*>()) button->click();
    EXPECT_EQ(opened, 3);
}

TEST(ReportsPage, WithoutAMonthOrReports) {
    std::unique_ptr<QWidget> list(ReportsPage::build(j(R"({"items":[]})"), [] {}));
    EXPECT_EQ(panelTitle(*list), QStringLiteral("Reports"));
    EXPECT_NE(list->findChild<EmptyState*>(), nullptr);
}

TEST(ReportsPage, UnexpectedAnswersAreShownSafely) {
    // Entries that are not objects are dropped, so [1,null,[]] counts as no reports at all. A
    // month label that is a number falls back to "Reports", like a missing one.
    for (const char* answer :
         {R"({})", R"([])", R"({"items":"x","month_label":5})", R"({"items":[1,null,[]]})"}) {
        std::unique_ptr<QWidget> list(ReportsPage::build(j(answer), [] {}));
        EXPECT_NE(list->findChild<EmptyState*>(), nullptr) << answer;
        EXPECT_EQ(panelTitle(*list), QStringLiteral("Reports")) << answer;
    }
    // An object with wrongly typed fields still keeps its row: a null or missing status gives
    // "Open", and the comment 7 adds no line.
    std::unique_ptr<QWidget> odd(ReportsPage::build(
        j(R"({"items":[{"student":"Ali","qc_comment":7,"status":null},{"student":{"name":{"first":"A"}}}]})"),
        [] {}));
    EXPECT_EQ(buttonTexts(*odd), QStringList({"Open", "Open"}));
    EXPECT_TRUE(odd->findChildren<TextBlock*>(QStringLiteral("qcComment")).isEmpty());
}

TEST(ReportsPage, WriteOpensTheReportsAddressOfTheAcademy) {
    test::SignedIn teacher;
    test::RecordingUrls urls;
    registerPlatformServices({&teacher.preferences, &teacher.secrets, &urls});
    ReportsPage page(*teacher.session);
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(test::waitFor([&] { return page.findChildren<QPushButton*>().size() == 5; }));
    page.findChildren<QPushButton*>()[0]->click();
    // The registered services are locals of this test, so they are unregistered before the checks
    // below, where a failing ASSERT returns at once.
    registerPlatformServices({});
    ASSERT_EQ(urls.opened.size(), 1);
    EXPECT_EQ(urls.opened[0].toString(), teacher.academyOrigin() + QStringLiteral("/teach/reports"));
}

}  // namespace
}  // namespace tlv::tutor
