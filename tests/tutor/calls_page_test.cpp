/*
 * Checks how the calls page turns the server's JSON into text and rows. The static helpers are fed
 * literals, some with wrong types, and need no session. The last test signs in, shows the whole
 * page and waits for its rows. A call shows one tag, so counting tags counts rows.
 */
#include "pages/calls_page.h"

#include "json_literal.h"
#include "pages/api_view.h"
#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

TEST(CallsPage, TimeAndLength) {
    // Without an offset the time is local already, so this holds in every time zone.
    EXPECT_EQ(CallsPage::callTime(j(R"("2025-03-04T14:30:00")")), QStringLiteral("Tue 4 Mar 2025, 14:30"));
    EXPECT_EQ(CallsPage::callTime(j(R"("at noon")")), QString());
    EXPECT_EQ(CallsPage::callTime(j("17")), QString());
    EXPECT_EQ(CallsPage::callLength(j(R"({"minutes":42,"planned_minutes":45})")),
              QStringLiteral("42 of 45 min"));
    // Numbers sent as strings count as numbers.
    EXPECT_EQ(CallsPage::callLength(j(R"({"minutes":"30","planned_minutes":"30"})")),
              QStringLiteral("30 of 30 min"));
    // Without minutes there is no length to give, so a dash replaces the whole text, planned time
    // included.
    EXPECT_EQ(CallsPage::callLength(j(R"({"minutes":null,"planned_minutes":45})")), QStringLiteral("–"));
    EXPECT_EQ(CallsPage::callLength(j(R"({"planned_minutes":45})")), QStringLiteral("–"));
}

TEST(CallsPage, UnexpectedAnswersAreShownSafely) {
    for (const char* answer :
         {R"({})", R"({"calls":"none"})", R"({"calls":[]})", R"({"calls":[1,null,"x"]})"}) {
        std::unique_ptr<QWidget> list(CallsPage::callList(j(answer)));
        EXPECT_NE(list->findChild<EmptyState*>(), nullptr) << answer;
    }
    // An object counts as a call even when its fields have the wrong types, unlike the 1, null and
    // "x" above, which leave the list empty.
    std::unique_ptr<QWidget> odd(CallsPage::callList(j(
        R"({"calls":[{"student":{"n":1},"at":[],"code":7,"status":5,"status_label":null,"minutes":{}}]})")));
    EXPECT_EQ(odd->findChildren<Tag*>().size(), 1);
}

TEST(CallsPage, ListsTheDemoAcademysCalls) {
    test::SignedIn teacher;
    CallsPage page(*teacher.session);
    page.resize(1200, 900);
    page.show();
    ASSERT_TRUE(test::waitFor([&] { return page.findChildren<Tag*>().size() == 5; }));
    QStringList lengths;
    for (auto* text : page.findChildren<TextBlock*>(QStringLiteral("callLength"))) lengths << text->text();
    EXPECT_EQ(lengths, QStringList({"42 of 45 min", "–", "30 of 30 min", "4 of 45 min", "44 of 45 min"}));
    // The second call, one of those without a length, has the red tag.
    EXPECT_EQ(page.findChildren<Tag*>()[1]->tone(), Tone::red);
}

}  // namespace
}  // namespace tlv::tutor
