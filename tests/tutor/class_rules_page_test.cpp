/*
 * Checks the way of a document from the server's JSON to a folder on disk and, if allowed, to the
 * system's opener. savedName() picks a name that stays inside the folder, and opensAsDocument()
 * judges a name and, for some names, the first bytes. The page downloads and saves the file, and
 * opens it when the name and the download mark permit. Recorders stand in for the opener and the
 * marker, so the tests can read what was asked of them.
 */
#include "office_pages/class_rules_page.h"

#include "http_server.h"
#include "json_literal.h"
#include "platform/platform_services.h"
#include "qt_printers.h"
#include "recorders.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/empty_state.h"
#include "widgets/snack_bar.h"
#include "widgets/text_block.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tlv::tutor {
namespace {

// The name is what follows the last slash of either kind. "docs/" leaves nothing and "a/.." leaves
// "..", which can't name a file, so the name is made from the id instead: 12 gives
// "class-rules-12", whether it is sent as a number or as text.
TEST(ClassRulesPage, SavedNameStaysInTheFolder) {
    // A device name counts in upper or lower case and with an extension, so "NUL.pdf" and "com1"
    // fall back to the id, while "console.pdf" merely starts like one and is kept.
    const struct {
        const char* document;
        const char* name;
    } cases[] = {
        {R"({"id":11,"file_name":"Class etiquette.pdf"})", "Class etiquette.pdf"},
        {R"({"id":12,"file_name":"policies/2026/Camera and dress code.pdf"})", "Camera and dress code.pdf"},
        {R"({"id":12,"file_name":"..\\..\\Windows\\evil.exe"})", "evil.exe"},
        {R"({"id":12,"file_name":"/etc/passwd"})", "passwd"},
        {R"({"id":12})", "class-rules-12"},
        {R"({"id":12,"file_name":null})", "class-rules-12"},
        {R"({"id":12,"file_name":""})", "class-rules-12"},
        {R"({"id":12,"file_name":"docs/"})", "class-rules-12"},
        {R"({"id":12,"file_name":"."})", "class-rules-12"},
        {R"({"id":12,"file_name":"a/.."})", "class-rules-12"},
        {R"({"id":"12","file_name":7})", "class-rules-12"},
        // A drive-relative name or a device would leave the folder on Windows.
        {R"({"id":12,"file_name":"C:evil.pdf"})", "C_evil.pdf"},
        {R"({"id":12,"file_name":"NUL.pdf"})", "class-rules-12"},
        {R"({"id":12,"file_name":"com1"})", "class-rules-12"},
        {R"({"id":12,"file_name":"console.pdf"})", "console.pdf"},
        {R"({"id":12,"file_name":"COM\u00B9.pdf"})", "class-rules-12"},
        {R"({"id":12,"file_name":"lpt\u00B3"})", "class-rules-12"},
        {R"({"id":12,"file_name":"CONIN$"})", "class-rules-12"},
        {R"({"id":12,"file_name":"conout$.txt"})", "class-rules-12"},
        {R"({"id":12,"file_name":"Nul. . "})", "class-rules-12"},
        // Windows drops trailing dots and spaces, so the name is chosen (and marked) without them.
        {R"({"id":12,"file_name":"Class rules.exe."})", "Class rules.exe"},
        {R"({"id":12,"file_name":"Rules.pdf . ."})", "Rules.pdf"},
        {R"({"id":12,"file_name":" Rules "})", " Rules"},
        {R"({"id":12,"file_name":"..."})", "class-rules-12"},
        {R"({"id":12,"file_name":"a/. ."})", "class-rules-12"},
        // Direction controls that would show "exe.pdf" backwards are dropped.
        {R"({"id":12,"file_name":"Rules\u202Efdp.exe"})", "Rulesfdp.exe"},
        {R"({"id":12,"file_name":"\u2066\u2069"})", "class-rules-12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassRulesPage::savedName(j(c.document)), QString::fromUtf8(c.name)) << c.document;
}

// With an extension the bytes don't matter either way: program bytes named Rules.pdf open, PDF
// bytes named setup.exe don't. The name savedName() makes from an id has no extension, so there
// the bytes must begin as a PDF does.
TEST(ClassRulesPage, OnlyDocumentsOpen) {
    const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n";
    // A QByteArray made from a literal ends at the first zero byte, so this holds MZ and one more
    // byte, enough to differ from a PDF's opening.
    const QByteArray program = "MZ\x90\x00\x03\x00\x00\x00\x04\x00";
    const struct {
        const char* name;
        QByteArray bytes;
        bool opens;
    } cases[] = {
        {"Rules.pdf", program, true},  // the extension decides what the system runs
        {"RULES.PDF", pdf, true},
        {"Dress code.docx", {}, true},
        {"Timetable.ods", {}, true},
        {"notes.txt", {}, true},
        {"photo.jpeg", {}, true},
        {"class-rules-12", pdf, true},
        {"class-rules-12", program, false},
        {"class-rules-12", "@echo off", false},
        {"setup.exe", pdf, false},
        {"run.bat", {}, false},
        {"run.cmd", {}, false},
        {"a.js", {}, false},
        {"a.vbs", {}, false},
        {"a.hta", {}, false},
        {"a.lnk", {}, false},
        {"a.scr", {}, false},
        {"a.ps1", {}, false},
        {"a.msi", {}, false},
        {"macros.docm", {}, false},
        {"Rules.pdf.exe", pdf, false},
        // Only a name with no dot at all is judged by its bytes.
        {"Class rules.exe.", pdf, false},
        {"Rules. ", pdf, false},
        {"Rules.", pdf, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ClassRulesPage::opensAsDocument(QString::fromUtf8(c.name), c.bytes), c.opens) << c.name;
}

// A document is opened only when its name is a document's and its download mark was written;
// otherwise it is saved, marked and left alone.
TEST(ClassRulesPage, OnlyAMarkedDocumentIsOpened) {
    test::HttpServer server;
    server.answerMeAsTeacher();
    server.routes().Get("/files/setup.exe", [](const httplib::Request&, httplib::Response& r) {
        r.set_content("MZ\x90 pretend program", "application/octet-stream");
    });
    // A program whose stub carries a PDF's signature.
    server.routes().Get("/files/stub", [](const httplib::Request&, httplib::Response& r) {
        // Three of the rows below fetch these same bytes, so only the file name and the mark can
        // explain their different outcomes.
        r.set_content("%PDF-1.4 MZ\x90 pretend program", "application/octet-stream");
    });
    server.start();
    // In the second row the trailing dot is dropped before anything is saved: "Class rules.exe."
    // becomes "Class rules.exe", and the PDF signature in its bytes doesn't get it opened.
    const struct {
        const char* document;
        bool markFails;
        const char* saved;
        bool opened;
    } cases[] = {
        {R"({"id":4,"file_name":"setup.exe","url":"/files/setup.exe"})", false, "setup.exe", false},
        {R"({"id":4,"file_name":"Class rules.exe.","url":"/files/stub"})", false, "Class rules.exe", false},
        {R"({"id":4,"file_name":"Rules.pdf","url":"/files/stub"})", true, "Rules.pdf", false},
        {R"({"id":4,"file_name":"Rules.pdf","url":"/files/stub"})", false, "Rules.pdf", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.document);
        test::RestoredSession teacher(server.origin());
        test::RecordingUrls urls;
        test::RecordingMarker marker;
        marker.fails = c.markFails;
        PlatformServices services;
        services.urls = &urls;
        services.downloadMarker = &marker;
        registerPlatformServices(services);
        QTemporaryDir folder;
        ClassRulesPage page(*teacher.session, folder.path());
        page.show();
        page.open(j(c.document));

        const QString saved = QDir(folder.path()).filePath(QString::fromUtf8(c.saved));
        if (c.opened) {
            ASSERT_TRUE(test::waitFor([&] { return urls.opened.size() == 1; }));
            EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(saved));
        } else {
            // The message shows that the download has been dealt with. Looking at urls.opened
            // sooner would pass simply because nothing had happened yet.
            ASSERT_TRUE(test::waitFor([&] {
                auto* bar = page.findChild<SnackBarHost*>();
                return bar && bar->isVisible() && bar->text().contains(QStringLiteral("wasn't opened"));
            }));
            EXPECT_TRUE(
                page.findChild<SnackBarHost*>()->text().contains(QDir::toNativeSeparators(folder.path())));
            EXPECT_TRUE(urls.opened.isEmpty());
        }
        EXPECT_TRUE(QFile::exists(saved));
        // A failed mark is recorded too: the third row expects its path here although the marker
        // fails.
        EXPECT_EQ(marker.marked, QStringList{saved});
        // The services were given the addresses of this row's recorders, which are destroyed at
        // the end of the loop body.
        registerPlatformServices({});
    }
}

// A signed-in teacher with a download folder of the test's own. The page is declared last so that
// it is destroyed first, while the session it was given still exists. TearDown() runs before the
// members are destroyed, so the services are unregistered while what they point to is still there.
class ClassRules : public ::testing::Test {
protected:
    void SetUp() override { registerPlatformServices({&teacher.preferences, &teacher.secrets, &urls}); }
    void TearDown() override { registerPlatformServices({}); }

    void showPage() {
        page = std::make_unique<ClassRulesPage>(*teacher.session, folder.path());
        page->resize(1200, 800);
        page->show();
        // One button for each of the four documents; the tests below pick a document by its
        // button's index.
        ASSERT_TRUE(test::waitFor([&] { return page->findChildren<QPushButton*>().size() == 4; }));
    }

    test::SignedIn teacher;
    test::RecordingUrls urls;
    QTemporaryDir folder;
    std::unique_ptr<ClassRulesPage> page;
};

TEST_F(ClassRules, ADocumentIsSavedUnderItsLastNameAndOpened) {
    showPage();
    QStringList details;
    for (auto* detail : page->findChildren<TextBlock*>(QStringLiteral("documentDetail")))
        details << detail->text();
    ASSERT_EQ(details.size(), 4);
    // The page shows the full name with its folders, though the file is saved under the last part
    // alone.
    EXPECT_TRUE(details[1].startsWith(QStringLiteral("policies/2026/Camera and dress code.pdf · ")));

    page->findChildren<QPushButton*>()[1]->click();
    ASSERT_TRUE(test::waitFor([&] { return urls.opened.size() == 1; }));
    const QString saved = QDir(folder.path()).filePath(QStringLiteral("Camera and dress code.pdf"));
    EXPECT_EQ(urls.opened[0], QUrl::fromLocalFile(saved));
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("%PDF-"));
    // Neither a "policies" folder nor a partial download may remain beside the document.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList({"Camera and dress code.pdf"}));

    // Without a file name: named by its id. Opening again replaces the file.
    page->findChildren<QPushButton*>()[2]->click();
    // Nothing runs the event loop between the two clicks, so the second comes before the first has
    // been answered. Each ends in an open, which makes three with the one above.
    page->findChildren<QPushButton*>()[2]->click();
    ASSERT_TRUE(test::waitFor([&] { return urls.opened.size() == 3; }));
    // The later save keeps the plain name instead of taking a numbered one.
    EXPECT_EQ(urls.opened[2],
              QUrl::fromLocalFile(QDir(folder.path()).filePath(QStringLiteral("class-rules-13"))));
}

TEST_F(ClassRules, ADocumentThatCannotBeDownloadedShowsTheMessageBar) {
    showPage();
    page->findChildren<QPushButton*>()[3]->click();  // its file is missing on the server
    ASSERT_TRUE(test::waitFor([&] {
        auto* bar = page->findChild<SnackBarHost*>();
        return bar && bar->isVisible() && bar->text() == QStringLiteral("The document couldn't be opened.");
    }));
    EXPECT_TRUE(urls.opened.isEmpty());
    // A failed download must not leave an empty or partial file behind.
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
}

TEST(ClassRulesPage, AnswersThatAreNotAListHaveNoDocuments) {
    test::SignedIn teacher;
    QTemporaryDir folder;
    ClassRulesPage page(*teacher.session, folder.path());
    // The answer itself must be an array: an object that holds a list counts as no documents, and
    // entries that aren't objects are passed over.
    for (const char* answer : {R"({"documents":[{"id":1}]})", R"("x")", R"([])", R"([1,null,"a"])"}) {
        std::unique_ptr<QWidget> list(page.build(j(answer)));
        EXPECT_NE(list->findChild<EmptyState*>(), nullptr) << answer;
    }
    // A document without an address can't be fetched: the same message as a failed download.
    std::unique_ptr<QWidget> list(page.build(j(R"([{"id":5,"title":{},"file_name":3,"uploaded_at":[]}])")));
    page.show();
    // The wrong types in the other fields don't cost the document its row or its button. No wait
    // is needed after the click: with nothing to fetch, the message is there when click() returns.
    list->findChild<QPushButton*>()->click();
    auto* bar = page.findChild<SnackBarHost*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->text(), QStringLiteral("The document couldn't be opened."));
}

}  // namespace
}  // namespace tlv::tutor
