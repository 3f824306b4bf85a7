/*
 * Checks the two panels of the complaints page, warnings and complaints. Most tests give JSON
 * literals to the static builders, then read labels back by object name and tags by position,
 * without a session. The last test loads the whole page for a teacher who has neither. Missing or
 * mistyped fields fall back to default text or are left out, and an answer without a usable list
 * gives the empty state.
 */
#include "office_pages/complaints_page.h"

#include "json_literal.h"
#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/icon_box.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// Labels with empty text are included, so they still take a place in the list that is compared.
QStringList labelTexts(QWidget& widget, const char* name) {
    QStringList texts;
    for (auto* label : widget.findChildren<TextBlock*>(QString::fromLatin1(name))) texts << label->text();
    return texts;
}

TEST(ComplaintsPage, WarningTitleAndLine) {
    // Dates without an offset are local already, so this holds in every time zone.
    const struct {
        const char* warning;
        // Only the exact type "leave" gives points and month; "Leave" is treated as a letter, and
        // a letter without a textual kind_label is titled "Warning letter". Numbers are shown for
        // points and month (1 and 7) but not for kind_label (5).
        const char* title;
        // The word "until" stays even when a date is missing or can't be read, as with
        // "yesterday". A reason is added only when it is text and not empty.
        const char* line;
    } cases[] = {
        {R"({"type":"leave","points":"2","month":"March 2025","on":"2025-03-04T10:00:00","until":"2025-06-02T10:00:00"})",
         "Leave warning: 2 points in March 2025", "4 Mar 2025 until 2 Jun 2025"},
        {R"({"type":"letter","kind_label":"Late to class","on":"2025-03-04T10:00:00","until":"2025-06-02T10:00:00",
             "reason":"Three late starts."})",
         "Late to class", "4 Mar 2025 until 2 Jun 2025 · Three late starts."},
        {R"({"type":"Leave","until":"2025-06-02T10:00:00","reason":""})", "Warning letter",
         " until 2 Jun 2025"},
        {R"({"type":"leave","points":1,"month":7,"on":"yesterday","until":null})",
         "Leave warning: 1 points in 7", " until "},
        {R"({"kind_label":5,"reason":["x"]})", "Warning letter", " until "},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ComplaintsPage::warningTitle(j(c.warning)), QString::fromUtf8(c.title)) << c.warning;
        EXPECT_EQ(ComplaintsPage::warningLine(j(c.warning)), QString::fromUtf8(c.line)) << c.warning;
    }
}

TEST(ComplaintsPage, WarningRows) {
    std::unique_ptr<QWidget> panel(ComplaintsPage::warnings(j(R"({"warnings":[
        {"active":true,"type":"leave","points":"2","month":"March"},
        {"active":false,"type":"leave","points":"1","month":"January"},
        {"active":"true","type":"letter"}]})")));
    // The answer has no valid_days, so the default of 90 is shown.
    EXPECT_EQ(labelTexts(*panel, "validDays"), QStringList({"A warning stops counting after 90 days"}));
    const auto tags = panel->findChildren<Tag*>();
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0]->label(), QStringLiteral("Counts now"));
    EXPECT_EQ(tags[0]->tone(), Tone::amber);
    EXPECT_EQ(tags[1]->label(), QStringLiteral("Expired"));
    EXPECT_EQ(tags[1]->tone(), Tone::grey);
    EXPECT_EQ(tags[2]->label(), QStringLiteral("Expired"));  // only the boolean true counts
    // The icons must agree with the tags: one warning that counts and two that have expired.
    EXPECT_EQ(panel->findChildren<IconBox*>(QStringLiteral("activeWarningIcon")).size(), 1);
    EXPECT_EQ(panel->findChildren<IconBox*>(QStringLiteral("expiredWarningIcon")).size(), 2);

    // valid_days sent as text works like a number and replaces the default, even when there are no
    // warnings to list.
    std::unique_ptr<QWidget> none(ComplaintsPage::warnings(j(R"({"warnings":[],"valid_days":"30"})")));
    EXPECT_EQ(labelTexts(*none, "validDays"), QStringList({"A warning stops counting after 30 days"}));
    EXPECT_NE(none->findChild<EmptyState*>(), nullptr);
}

TEST(ComplaintsPage, ComplaintBlocks) {
    std::unique_ptr<QWidget> panel(ComplaintsPage::complaints(j(R"({"complaints":[
        {"subject":"Class started late","kind_label":"Punctuality","status":"resolved","status_label":"Resolved",
         "message":"Fifteen minutes late.","resolution":"Made up the next day.","created_at":"2025-03-04T10:00:00"},
        {"subject":"Homework","status":"review","status_label":"Under review","message":"","resolution":""}]})")));
    const auto tags = panel->findChildren<Tag*>();
    // Each complaint has two tags, kind and then status: 0 and 1 belong to the first complaint, 2
    // and 3 to the second.
    ASSERT_EQ(tags.size(), 4);
    EXPECT_EQ(tags[0]->label(), QStringLiteral("Punctuality"));
    EXPECT_EQ(tags[0]->tone(), Tone::grey);
    EXPECT_EQ(tags[1]->tone(), Tone::green);
    EXPECT_EQ(tags[2]->label(), QString());  // no kind: an empty grey tag
    EXPECT_EQ(tags[2]->tone(), Tone::grey);
    EXPECT_EQ(tags[3]->tone(), Tone::amber);  // the office's tones: "review" waits on someone
    // An empty message or resolution gets no label at all, so the second complaint adds nothing to
    // these two lists. A missing day is different: its label is there, with empty text.
    EXPECT_EQ(labelTexts(*panel, "complaintMessage"), QStringList({"Fifteen minutes late."}));
    EXPECT_EQ(labelTexts(*panel, "complaintResolution"), QStringList({"Resolution: Made up the next day."}));
    EXPECT_EQ(labelTexts(*panel, "complaintDay"), QStringList({"4 Mar 2025", ""}));
}

TEST(ComplaintsPage, UnexpectedAnswersAreShownSafely) {
    // None of these has a usable list under either key, so each answer can be given to both
    // builders.
    for (const char* answer : {R"({})", R"([])", R"({"complaints":"none"})", R"({"complaints":[1,null]})"}) {
        std::unique_ptr<QWidget> complaints(ComplaintsPage::complaints(j(answer)));
        EXPECT_NE(complaints->findChild<EmptyState*>(), nullptr) << answer;
        std::unique_ptr<QWidget> warnings(ComplaintsPage::warnings(j(answer)));
        EXPECT_NE(warnings->findChild<EmptyState*>(), nullptr) << answer;
    }
    std::unique_ptr<QWidget> odd(ComplaintsPage::complaints(j(
        R"({"complaints":[{"subject":{},"kind_label":3,"status":[],"message":5,"resolution":{},"created_at":9}]})")));
    // The complaint is still shown with both tags though each field it has is of the wrong type; a
    // resolution that isn't text is left out.
    EXPECT_EQ(odd->findChildren<Tag*>().size(), 2);
    EXPECT_TRUE(labelTexts(*odd, "complaintResolution").isEmpty());
}

TEST(ComplaintsPage, ANewTeacherHasNothingFiled) {
    test::SignedIn teacher("bilal@huda.example", "HUDA");
    ComplaintsPage page(*teacher.session);
    page.resize(1200, 800);
    page.show();
    // One empty state for each panel, so the wait ends only when both have been built.
    ASSERT_TRUE(test::waitFor([&] { return page.findChildren<EmptyState*>().size() == 2; }));
    EXPECT_EQ(labelTexts(page, "validDays"), QStringList({"A warning stops counting after 90 days"}));
}

}  // namespace
}  // namespace tlv::tutor
