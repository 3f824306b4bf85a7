/*
 * Follows a teacher's office requests from the JSON answer to the screen and back to the academy.
 * The first tests check the pieces alone: the split into two lists, the body of a new request and
 * the blocks of a list. The others drive the whole page against a test server: open the sheet,
 * choose a type, write the details and send. A sent request raises the page's list version and
 * reloads the lists, while a refused one leaves both alone and shows its message in the sheet.
 */
#include "office_pages/requests_page.h"

#include "http_server.h"
#include "json_literal.h"
#include "office_pages/new_request_sheet.h"
#include "office_pages/request_list.h"
#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/dropdown.h"
#include "widgets/notice.h"
#include "widgets/side_sheet.h"
#include "widgets/tag.h"
#include "widgets/text_area.h"
#include "widgets/text_block.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// Reads the key "t", which these tests put in each request as a marker; it must be there and be a
// string.
QStringList titles(const QList<const Json*>& requests) {
    QStringList out;
    for (const Json* request : requests) out << toQString((*request)["t"].get<std::string>());
    return out;
}

// Each list's title with its count, top to bottom.
QStringList counts(QWidget& page) {
    // Gives entries such as "Under review 2". The result is empty until the page has built its
    // lists, so tests wait for two entries before they go on.
    QStringList out;
    for (auto* list : page.findChildren<RequestList*>())
        out << list->title() + QStringLiteral(" ") +
                   list->findChild<Tag*>(QStringLiteral("requestCount"))->label();
    return out;
}

SideSheetLayer* openSheet(QWidget& page) {
    return page.findChild<SideSheetLayer*>();
}

// The newest sheet content's widget named `name` (a rebuild leaves the old content until it is deleted).
template <typename T>
T* inSheet(QWidget& page, const char* name) {
    // Null when there is no sheet, no content or no such widget, so a test can poll it until the
    // widget turns up.
    SideSheetLayer* layer = openSheet(page);
    return layer && layer->content() ? layer->content()->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

TEST(RequestsPage, SplitByAnsweredAt) {
    // Only a missing or null "answered_at" means under review: false and "" both count as
    // answered, and a reply does not change the list. The bare string is no request and lands in
    // neither list. The lists hold pointers, so the answer stays in a variable that outlives them.
    const Json answer = j(R"({"requests":[
        {"t":"absent"},{"t":"null","answered_at":null},{"t":"date","answered_at":"2025-03-04T10:00:00Z"},
        {"t":"false","answered_at":false},{"t":"empty","answered_at":""},"not a request",
        {"t":"reply without answer","reply":"Soon.","answered_at":null}]})");
    const RequestsPage::Split parts = RequestsPage::split(answer);
    EXPECT_EQ(titles(parts.underReview), QStringList({"absent", "null", "reply without answer"}));
    EXPECT_EQ(titles(parts.answered), QStringList({"date", "false", "empty"}));
    for (const char* other : {"{}", "[]", R"({"requests":{"a":1}})"}) {
        const RequestsPage::Split none = RequestsPage::split(j(other));
        EXPECT_TRUE(none.underReview.isEmpty() && none.answered.isEmpty()) << other;
    }
}

TEST(RequestsPage, NewRequestBody) {
    // The text is sent untrimmed, and having no type gives a JSON null instead of leaving the key
    // out. The expected value is a raw string, so its \n is a backslash and an n, as dump() writes
    // a line break.
    EXPECT_EQ(newRequestBody(QStringLiteral("leave"), QStringLiteral(" Two days\nin May ")).dump(),
              R"({"kind":"request","request_type":"leave","text":" Two days\nin May "})");
    EXPECT_EQ(newRequestBody(std::nullopt, QString()).dump(),
              R"({"kind":"request","request_type":null,"text":""})");
}

TEST(RequestsPage, RequestBlocks) {
    // Between them the two requests leave out each optional part once: the first has an empty text
    // and no date, the second no type label and no reply. The list is given pointers to them, so
    // this variable has to outlive it.
    const Json requests = j(R"([
        {"request_type_label":"Leave","kind":"request","status":"review","status_label":"Under review","text":"",
         "reply":"Checking.","answered_at":null},
        {"kind":"request","status":"rejected","status_label":"Declined","text":"A letter, please.",
         "created_at":"2025-03-04T10:00:00"}])");
    QList<const Json*> items{&requests[0], &requests[1]};
    RequestList list(QStringLiteral("Mixed"), QStringLiteral("Nothing."), items);
    const auto tags = list.findChildren<Tag*>();
    // The count comes first, then one status tag for each request: 1 + 2 = 3.
    ASSERT_EQ(tags.size(), 3);
    EXPECT_EQ(tags[0]->label(), QStringLiteral("2"));
    EXPECT_EQ(tags[0]->tone(), Tone::teal);
    EXPECT_EQ(tags[1]->tone(), Tone::amber);
    EXPECT_EQ(tags[2]->tone(), Tone::red);
    QStringList sent, replies, texts;
    for (auto* label : list.findChildren<TextBlock*>(QStringLiteral("requestSent"))) sent << label->text();
    for (auto* label : list.findChildren<TextBlock*>(QStringLiteral("officeReplyText")))
        replies << label->text();
    for (auto* label : list.findChildren<TextBlock*>(QStringLiteral("requestText"))) texts << label->text();
    // Without a date the "Sent " line stays with nothing after it, whereas an empty text or a
    // missing reply gets no widget. The reply shows although "answered_at" is null.
    EXPECT_EQ(sent, QStringList({"Sent ", "Sent 4 Mar 2025"}));
    EXPECT_EQ(replies, QStringList({"Office: Checking."}));
    EXPECT_EQ(texts, QStringList({"A letter, please."}));

    // Odd types: a title, tag and line are still shown, nothing more.
    const Json odd =
        j(R"({"request_type_label":null,"kind":{"a":1},"status":5,"text":["x"],"created_at":7,"reply":{}})");
    RequestList oddList(QStringLiteral("Odd"), QString(), {&odd});
    // One tag is the count and the other the status, so even the status 5 gets its tag.
    EXPECT_EQ(oddList.findChildren<Tag*>().size(), 2);
    EXPECT_EQ(oddList.findChild<TextBlock*>(QStringLiteral("requestSent"))->text(), QStringLiteral("Sent "));
    EXPECT_EQ(oddList.findChild<TextBlock*>(QStringLiteral("officeReplyText")), nullptr);

    RequestList empty(QStringLiteral("Answered"), QStringLiteral("No answered requests yet."), {});
    // A count of zero turns the tag grey, where a list with requests has it teal.
    EXPECT_EQ(empty.findChild<Tag*>()->label(), QStringLiteral("0"));
    EXPECT_EQ(empty.findChild<Tag*>()->tone(), Tone::grey);
    EXPECT_EQ(empty.findChild<TextBlock*>(QStringLiteral("requestEmptyText"))->text(),
              QStringLiteral("No answered requests yet."));
}

TEST(RequestsPage, ARefusedRequestKeepsTheSheetAndASentOneReloadsTheList) {
    test::SignedIn teacher;
    RequestsPage page(*teacher.session);
    page.resize(1200, 900);
    page.show();
    ASSERT_TRUE(test::waitFor([&] { return counts(page).size() == 2; }));
    // The starting counts of the test academy; the request sent below must raise the first from 2
    // to 3 and leave the second alone.
    EXPECT_EQ(counts(page), QStringList({"Under review 2", "Answered 3"}));

    page.findChild<QPushButton*>(QStringLiteral("sendARequest"))->click();
    ASSERT_NE(openSheet(page), nullptr);
    auto* menu = inSheet<Dropdown>(page, "requestType");
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->count(), 4);
    EXPECT_EQ(menu->currentText(), QStringLiteral("Leave"));
    menu->setCurrentIndex(1);
    // In a QComboBox, setCurrentIndex does not emit activated, the signal of a choice made by the
    // user, so the test emits it by hand.
    emit menu->activated(1);
    inSheet<TextArea>(page, "requestDetails")->setPlainText(QStringLiteral("My laptop needs repairing."));
    inSheet<QPushButton>(page, "sendRequest")->click();

    // The academy refuses a second advance: the message shows and the values stay.
    ASSERT_TRUE(test::waitFor([&] { return inSheet<Notice>(page, "requestError") != nullptr; }));
    EXPECT_EQ(inSheet<Notice>(page, "requestError")->text(),
              QStringLiteral(
                  "You still have a salary advance to repay. Ask the office before requesting another."));
    EXPECT_EQ(inSheet<Dropdown>(page, "requestType")->currentText(), QStringLiteral("Salary advance"));
    EXPECT_EQ(inSheet<TextArea>(page, "requestDetails")->toPlainText(),
              QStringLiteral("My laptop needs repairing."));
    // A refusal must not count as a change, or the lists would be loaded again for nothing.
    EXPECT_EQ(page.listVersion(), 0);

    // Looked up again, since the sheet's content may have been rebuilt to show the refusal and the
    // earlier pointer would then lead to the old menu.
    menu = inSheet<Dropdown>(page, "requestType");
    menu->setCurrentIndex(0);
    emit menu->activated(0);
    inSheet<TextArea>(page, "requestDetails")->setPlainText(QStringLiteral("Leave on Friday, please."));
    inSheet<QPushButton>(page, "sendRequest")->click();
    ASSERT_TRUE(test::waitFor([&] { return page.listVersion() == 1; }));
    // The version goes up before the reloaded answer has to be on screen, so the new counts need a
    // wait of their own.
    ASSERT_TRUE(test::waitFor([&] { return counts(page) == QStringList({"Under review 3", "Answered 3"}); }));
    // The new request stands first, at the top of the list under review.
    EXPECT_EQ(page.findChildren<TextBlock*>(QStringLiteral("requestText")).first()->text(),
              QStringLiteral("Leave on Friday, please."));
    EXPECT_EQ(teacher.server.requestsTo("/api/office/teach/requests/"), 4);  // two loads and two sends
}

// A page shown against a server whose answers the tests choose. Loading gives an empty list
// without types; the answer to a sent request comes from postStatus and postAnswer, which are read
// when the request arrives, so a test can change them after SetUp.
class RequestsAtAnAcademy : public ::testing::Test {
protected:
    void SetUp() override {
        server.answerMeAsTeacher();
        server.routes().Get(
            "/api/office/teach/requests/", [](const httplib::Request&, httplib::Response& response) {
                response.set_content(R"({"requests":[]})", "application/json");  // no types offered
            });
        server.routes().Post("/api/office/teach/requests/",
                             [this](const httplib::Request&, httplib::Response& response) {
                                 response.status = postStatus;
                                 response.set_content(postAnswer, "application/json");
                             });
        server.start();
        teacher = std::make_unique<test::RestoredSession>(server.origin());
        page = std::make_unique<RequestsPage>(*teacher->session);
        page->resize(1200, 900);
        page->show();
        // A fatal failure in SetUp keeps the test body from running, so the tests can take it that
        // both lists are there.
        ASSERT_TRUE(test::waitFor([&] { return counts(*page).size() == 2; }));
    }

    // Leaves out the loads, so an empty result means that nothing was sent.
    std::vector<std::string> bodiesSent() {
        std::vector<std::string> bodies;
        for (const auto& request : server.received(0))
            if (request.method == "POST") bodies.push_back(request.body);
        return bodies;
    }

    // Members are destroyed in reverse order: the page goes before the session it uses, the
    // session before the server, and the server before the two values its handler reads.
    int postStatus = 201;
    std::string postAnswer = "{}";
    test::HttpServer server;
    std::unique_ptr<test::RestoredSession> teacher;
    std::unique_ptr<RequestsPage> page;
};

TEST_F(RequestsAtAnAcademy, BothListsEmptyAndNoTypesToChoose) {
    EXPECT_EQ(counts(*page), QStringList({"Under review 0", "Answered 0"}));
    for (auto* tag : page->findChildren<Tag*>(QStringLiteral("requestCount")))
        EXPECT_EQ(tag->tone(), Tone::grey);
    page->findChild<QPushButton*>(QStringLiteral("sendARequest"))->click();
    // With no types offered the menu is empty, yet sending still works and the type goes out as
    // null.
    EXPECT_EQ(inSheet<Dropdown>(*page, "requestType")->count(), 0);
    inSheet<TextArea>(*page, "requestDetails")->setPlainText(QStringLiteral("  As typed \n"));
    inSheet<QPushButton>(*page, "sendRequest")->click();
    // The version rises only after the send has succeeded, so the body has reached the server by
    // the time it is read.
    ASSERT_TRUE(test::waitFor([&] { return page->listVersion() == 1; }));
    EXPECT_EQ(bodiesSent(),
              std::vector<std::string>({R"({"kind":"request","request_type":null,"text":"  As typed \n"})"}));
}

TEST_F(RequestsAtAnAcademy, ARefusalWithoutAMessageShowsTheFallback) {
    // The body is not JSON and so holds no message to show, which leaves the default text.
    postStatus = 500;
    postAnswer = "<html>oops</html>";
    page->findChild<QPushButton*>(QStringLiteral("sendARequest"))->click();
    inSheet<QPushButton>(*page, "sendRequest")->click();
    ASSERT_TRUE(test::waitFor([&] { return inSheet<Notice>(*page, "requestError") != nullptr; }));
    EXPECT_EQ(inSheet<Notice>(*page, "requestError")->text(), ApiResult::kDefaultFallback);
    EXPECT_EQ(inSheet<Notice>(*page, "requestError")->tone(), Tone::red);
}

TEST_F(RequestsAtAnAcademy, ClosingTheSheetOtherwiseChangesNothing) {
    page->findChild<QPushButton*>(QStringLiteral("sendARequest"))->click();
    // Closing without a value stands for leaving the sheet with nothing sent.
    openSheet(*page)->close(std::nullopt);
    // Gives a reload started by mistake the time to show up in the checks below.
    test::settle();
    EXPECT_EQ(page->listVersion(), 0);
    EXPECT_EQ(server.received(1).size(), 2u);  // "/api/me/" and the one list load
    EXPECT_TRUE(bodiesSent().empty());
}

}  // namespace
}  // namespace tlv::tutor
