/*
 * Checks the two halves of the salary page, the estimate for the current period and the payslips
 * with any advance to repay. The static builders are given literal JSON, and the widgets they
 * return are searched by object name. The last two tests show the whole page, where each half
 * loads and fails on its own.
 */
#include "pages/salary_page.h"

#include "http_server.h"
#include "json_literal.h"
#include "pages/api_view.h"
#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/hero_panel.h"
#include "widgets/notice.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

QString labelText(QWidget& widget, const char* name) {
    auto* label = widget.findChild<TextBlock*>(QString::fromLatin1(name));
    return label ? label->text() : QStringLiteral("<none>");
}

TEST(SalaryPage, EstimateNeedsPayToBeSetUp) {
    // Only the boolean true counts as having pay: the string "true" and the number 1 do not, and
    // an estimate sent along with false is ignored.
    for (const char* answer : {R"({"has_pay":false,"estimate":{"net":5}})", R"({})", R"({"has_pay":"true"})",
                               R"({"has_pay":1})", R"([])"}) {
        std::unique_ptr<QWidget> section(SalaryPage::estimate(j(answer)));
        // The section is the notice itself, not a wrapper around it, so the cast is made on the
        // returned widget.
        auto* notice = qobject_cast<Notice*>(section.get());
        ASSERT_NE(notice, nullptr) << answer;
        EXPECT_EQ(notice->text(), QStringLiteral("Your pay is not set up yet. Ask the office."));
        EXPECT_EQ(notice->tone(), Tone::amber);
    }
}

TEST(SalaryPage, EstimateHero) {
    // The amount is "net", or "total" when net is null: the first case shows 1,184.50 although its
    // total is 1250, the second falls back to 1,250. In the odd cases missing parts stay empty but
    // the separators remain, so an estimate that is no object leaves a single space as its amount.
    const struct {
        const char* answer;
        const char* amount;
        const char* line;
    } cases[] = {
        {R"({"has_pay":true,"estimate":{"currency":"GBP","net":"1184.50","total":"1250","classes":38,"hours":"28.5"},
             "month":"2025-03-01"})",
         "GBP 1,184.50", "March 2025 · 38 classes · 28.5 h taught"},
        {R"({"has_pay":true,"estimate":{"currency":"USD","net":null,"total":1250,"classes":"3","hours":2},
             "month":"2025-03-01T00:00:00Z"})",
         "USD 1,250", "March 2025 · 3 classes · 2 h taught"},
        // Odd types: shown as far as they go, never a crash.
        {R"({"has_pay":true,"estimate":"soon","month":7})", " ", "7 ·  classes ·  h taught"},
        {R"({"has_pay":true,"estimate":{"currency":{},"net":"n/a"},"month":"later"})", " n/a",
         "later ·  classes ·  h taught"},
    };
    for (const auto& c : cases) {
        std::unique_ptr<QWidget> section(SalaryPage::estimate(j(c.answer)));
        ASSERT_NE(qobject_cast<HeroPanel*>(section.get()), nullptr) << c.answer;
        // The expected texts hold a middle dot, which takes more than one byte in UTF-8, hence
        // fromUtf8.
        EXPECT_EQ(labelText(*section, "estimateAmount"), QString::fromUtf8(c.amount)) << c.answer;
        EXPECT_EQ(labelText(*section, "estimateLine"), QString::fromUtf8(c.line)) << c.answer;
        EXPECT_EQ(labelText(*section, "heroKicker"), QStringLiteral("This period so far"));
    }
}

TEST(SalaryPage, AdvanceToRepay) {
    // Zero gives no text whether it comes as 0, "0" or "0.00", just like null or a missing value.
    const struct {
        const char* answer;
        const char* shown;
    } cases[] = {
        {R"({"advance_left":"150.5","currency":"GBP"})", "Advance to repay: GBP 150.50"},
        {R"({"advance_left":"200.00","currency":"USD"})", "Advance to repay: USD 200"},
        {R"({"advance_left":"0","currency":"GBP"})", ""},
        {R"({"advance_left":"0.00","currency":"GBP"})", ""},
        {R"({"currency":"GBP"})", ""},
        {R"({"advance_left":null,"currency":"GBP"})", ""},
        {R"({"advance_left":0,"currency":"GBP"})", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SalaryPage::advanceText(j(c.answer)), QString::fromUtf8(c.shown)) << c.answer;
}

TEST(SalaryPage, Payslips) {
    // "net" comes once as a string and once as a number, and both are formatted alike.
    std::unique_ptr<QWidget> panel(SalaryPage::payslips(j(R"({"salaries":[
        {"label":"March 2025","currency":"GBP","net":"1210.00","status":"approved","status_label":"Approved"},
        {"label":"February 2025","currency":"GBP","net":1187.5,"status":"paid","status_label":"Paid"}],
        "advance_left":"150.50","currency":"GBP"})")));
    QStringList amounts;
    for (auto* amount : panel->findChildren<TextBlock*>(QStringLiteral("payslipAmount")))
        amounts << amount->text();
    EXPECT_EQ(amounts, QStringList({"GBP 1,210", "GBP 1,187.50"}));
    const auto tags = panel->findChildren<Tag*>();
    // The advance comes first, then one status tag for each payslip: 1 + 2 = 3.
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0]->label(), QStringLiteral("Advance to repay: GBP 150.50"));
    EXPECT_EQ(tags[0]->tone(), Tone::amber);
    EXPECT_EQ(tags[1]->tone(), Tone::green);

    // Entries that are not objects are dropped, so [1,"x"] shows the empty state too. With no
    // advance and no rows there is nothing to tag.
    for (const char* answer :
         {R"({"salaries":[]})", R"({})", R"({"salaries":{"a":1}})", R"({"salaries":[1,"x"]})"}) {
        std::unique_ptr<QWidget> empty(SalaryPage::payslips(j(answer)));
        EXPECT_NE(empty->findChild<EmptyState*>(), nullptr) << answer;
        EXPECT_TRUE(empty->findChildren<Tag*>().isEmpty()) << answer;
    }
}

TEST(SalaryPage, ATeacherWithoutPayStillSeesThePayslips) {
    test::SignedIn teacher("bilal@huda.example", "HUDA");
    SalaryPage page(*teacher.session);
    page.resize(1200, 800);
    page.show();
    // Waits for both halves, since either answer may come first; the check that no hero panel
    // exists would pass trivially on a page still loading.
    ASSERT_TRUE(test::waitFor([&] { return page.findChild<Notice*>() && page.findChild<EmptyState*>(); }));
    EXPECT_EQ(page.findChild<Notice*>()->tone(), Tone::amber);
    EXPECT_EQ(page.findChild<HeroPanel*>(), nullptr);
}

TEST(SalaryPage, OneSectionFailsWhileTheOtherShows) {
    test::HttpServer server;
    server.answerMeAsTeacher();
    // The estimate fails with a message under "detail", which the page must show as it was sent.
    server.routes().Get("/api/teach/salary/live/", [](const httplib::Request&, httplib::Response& response) {
        response.status = 503;
        response.set_content(R"({"detail":"Pay is being recalculated."})", "application/json");
    });
    server.routes().Get("/api/teach/salary/", [](const httplib::Request&, httplib::Response& response) {
        response.set_content(R"({"salaries":[{"label":"March","currency":"GBP","net":5,"status":"paid"}]})",
                             "application/json");
    });
    server.start();
    test::RestoredSession teacher(server.origin());
    SalaryPage page(*teacher.session);
    page.resize(1200, 800);
    page.show();
    ASSERT_TRUE(test::waitFor(
        [&] { return page.findChild<TextBlock*>(QStringLiteral("payslipAmount")) != nullptr; }));
    ASSERT_TRUE(test::waitFor([&] {
        // Searches inside the estimate's own view, so a notice elsewhere on the page cannot
        // satisfy the wait. While the view is still loading there may be no notice, hence the null
        // check.
        auto* notice = page.findChild<ApiView*>(QStringLiteral("estimateView"))->findChild<Notice*>();
        return notice && notice->text() == QStringLiteral("Pay is being recalculated.");
    }));
    // Red marks a failed load; pay that is not set up shows amber instead.
    EXPECT_EQ(page.findChild<ApiView*>(QStringLiteral("estimateView"))->findChild<Notice*>()->tone(),
              Tone::red);
}

}  // namespace
}  // namespace tlv::tutor
