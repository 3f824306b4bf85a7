/*
 * Checks how the text of a manual is split into blocks and what the page shows for it.
 * manualBlocks() is tested on plain text and manualContent() on answers that hold no manual, both
 * without a session. The last test signs in and waits for the headings of the academy's own
 * manual.
 */
#include "office_pages/manual_page.h"

#include "qt_printers.h"
#include "signed_in.h"
#include "wait.h"
#include "widgets/panel.h"
#include "widgets/text_block.h"

#include <gtest/gtest.h>

namespace tlv::tutor {

// Readable blocks in failure messages (found by argument-dependent lookup).
void PrintTo(const ManualBlock& block, std::ostream* out);
// Without a printer, a failed comparison would show a block as raw bytes.
void PrintTo(const ManualBlock& block, std::ostream* out) {
    *out << (block.heading ? "heading " : "paragraph ") << block.text.toStdString();
}

namespace {

// Only line feeds next to each other split the text: in "one\r\n\r\ntwo" a carriage return stands
// between them, so it stays one block. A block that begins with "## " is a heading and keeps just
// its first line, which is why "hidden line" is gone from the result.
TEST(ManualBlocks, SplitAtRunsOfBlankLines) {
    const struct {
        const char* name;
        const char* manual;
        QList<ManualBlock> blocks;
    } cases[] = {
        {"blank", "  \n\n \t ", {}},
        {"heading hides its further lines",
         "## Title\nhidden line\n\nBody",
         {{true, "Title"}, {false, "Body"}}},
        {"single line breaks stay in the paragraph", "one\ntwo\nthree", {{false, "one\ntwo\nthree"}}},
        {"CRLF pairs do not split", "one\r\n\r\ntwo", {{false, "one\r\n\r\ntwo"}}},
        {"three line feeds split once", "a\n\n\nb", {{false, "a"}, {false, "b"}}},
        {"trimmed at both ends", "\n\n## H\n\n", {{true, "H"}}},
        {"a hash without a space is text", "##Not a heading", {{false, "##Not a heading"}}},
    };
    for (const auto& c : cases) EXPECT_EQ(manualBlocks(QString::fromUtf8(c.manual)), c.blocks) << c.name;
}

TEST(ManualPage, NoManualGivesTheFourBuiltInCards) {
    for (const char* answer :
         {R"({})", R"({"manual":"   "})", R"({"manual":null})", R"({"manual":42})", "[]"}) {
        // A manual that is missing, blank or not text counts as none, and so does an answer that
        // isn't an object.
        std::unique_ptr<QWidget> content(ManualPage::manualContent(Json::parse(answer)));
        EXPECT_EQ(content->objectName(), QStringLiteral("builtInManual")) << answer;
        EXPECT_EQ(content->findChildren<Panel*>().size(), 4) << answer;
    }
}

TEST(ManualPage, ShowsTheAcademysManual) {
    test::SignedIn teacher;
    ManualPage page(*teacher.session);
    page.show();
    ASSERT_TRUE(test::waitFor(
        [&] { return !page.findChildren<TextBlock*>(QStringLiteral("manualHeading")).isEmpty(); }));
    QStringList headings;
    for (auto* label : page.findChildren<TextBlock*>(QStringLiteral("manualHeading")))
        headings << label->text();
    EXPECT_EQ(headings, QStringList({"Welcome to Noor", "Punctuality", "Families"}));
}

}  // namespace
}  // namespace tlv::tutor
