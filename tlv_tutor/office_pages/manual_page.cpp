/*
 * Shows the teacher manual, either the academy's own text or a built-in one. The constructor's
 * ApiView hands the answer to `manualContent`, which has `manualBlocks` cut the text into headings
 * and paragraphs and lays them out in one panel. When that gives no blocks, `builtInManual` draws
 * the fixed cards in a grid instead. Both ways share `paragraph`, so their body text differs only
 * in size.
 */
#include "office_pages/manual_page.h"

#include "pages/api_view.h"
#include "style/theme.h"
#include "widgets/icon_box.h"
#include "widgets/page_scaffold.h"
#include "widgets/panel.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace tlv::tutor {
namespace {

// Width of the dot before each card line. It is used both for the dot's size and for centring it,
// so the two stay matched.
constexpr int kDot = 7;

struct Card {
    QString title;
    QStringList lines;
};

// The manual the app brings along for academies that have not written their own.
const QList<Card>& builtInCards() {
    // Built on the first call and kept, so the returned reference stays valid. `builtInManual`
    // reads indexes 0 to 3 directly: a removed card would put it out of range, and a fifth would
    // not be shown.
    static const QList<Card> cards = {
        {QStringLiteral("Before each class"),
         {QStringLiteral(
              "Use a headset and a quiet room. Check your camera and microphone before the first class of "
              "the day."),
          QStringLiteral(
              "Start opens 10 minutes before the class: press Start class and the student's phone and "
              "computer ring.")}},
        {QStringLiteral("During the class"),
         {QStringLiteral("Turn the Mushaf page for the student and tap an ayah to note a mistake."),
          QStringLiteral(
              "Five minutes before the end you see a reminder: set the homework and save the lesson."),
          QStringLiteral(
              "If the student asks to stop, use Student declined so the class is recorded the right way.")}},
        {QStringLiteral("The lesson log"),
         {QStringLiteral(
              "Log every lesson: the course and book, Sabaq, Sabqi and Manzil, the Tajweed rule and the "
              "homework."),
          QStringLiteral("Fill from this page puts the ayahs of the Mushaf page into Sabaq.")}},
        {QStringLiteral("After the class"),
         {QStringLiteral(
              "Write the monthly report for each student at the start of the month; QC checks it before "
              "the family gets it."),
          QStringLiteral("Messages to families go through the app, never your own phone number.")}},
    };
    return cards;
}

// Unchanged, line breaks and runs of spaces included, at line height 1.55.
TextBlock* paragraph(const QString& text, qreal size) {
    return makeText(text, {TLV::text(size), colors::ink, 1.55}, {}, QStringLiteral("manualParagraph"));
}

QWidget* cardPanel(const Card& card) {
    auto* body = new QWidget;
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    for (const QString& line : card.lines) {
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        TextBlock* text = paragraph(line, 14);
        // The dot level with the middle of the first line.
        auto* dotColumn = new QVBoxLayout;
        // Half of what the line height leaves over goes above the dot: a 21 pixel line gives (21 -
        // 7) / 2 = 7 above and 7 below.
        dotColumn->setContentsMargins(0, (text->lineHeight() - kDot) / 2, 0, 0);
        // Dividing by 2.0 keeps the half at 3.5; whole-number division would give 3.
        dotColumn->addWidget(new IconBox(kDot, kDot / 2.0, colors::teal));
        // Takes up the height of a wrapped text, so the dot stays beside the first line.
        dotColumn->addStretch(1);
        row->addLayout(dotColumn);
        row->addWidget(text, 1);
        column->addLayout(row);
    }
    // The two cards of a grid row share one height. The stretch gathers the spare room below the
    // lines of the shorter card instead of spreading them apart.
    column->addStretch(1);
    return new Panel(body, 20, card.title);
}

QWidget* builtInManual() {
    auto* grid = new QWidget;
    grid->setObjectName(QStringLiteral("builtInManual"));
    auto* rows = new QVBoxLayout(grid);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(14);
    const QList<Card>& cards = builtInCards();
    // Row 0 takes cards 0 and 1, row 1 takes cards 2 and 3; equal stretch makes both columns the
    // same width.
    for (int r = 0; r < 2; ++r) {
        auto* row = new QHBoxLayout;
        row->setSpacing(14);
        row->addWidget(cardPanel(cards[r * 2]), 1);
        row->addWidget(cardPanel(cards[r * 2 + 1]), 1);
        rows->addLayout(row);
    }
    return grid;
}

}  // namespace

// Two or more line breaks end a block, while a single one stays inside it. "## Start\n\nPress
// it\nnow" gives the heading "Start" and the paragraph "Press it\nnow".
QList<ManualBlock> manualBlocks(const QString& manual) {
    QList<ManualBlock> blocks;
    // Trimming first means no empty block can come from breaks at either end, and a manual of only
    // white space returns no blocks.
    const QString text = manual.trimmed();
    if (text.isEmpty()) return blocks;
    static const QRegularExpression breaks(QStringLiteral("\n{2,}"));
    for (const QString& block : text.split(breaks)) {
        // The space is part of the mark: "##Start" and "### Start" stay paragraphs. `mid(3)` drops
        // the mark, and the heading takes only the block's first line.
        if (block.startsWith(QLatin1String("## ")))
            blocks.push_back({true, block.mid(3).section(u'\n', 0, 0)});
        else
            blocks.push_back({false, block});
    }
    return blocks;
}

QWidget* ManualPage::manualContent(const Json& answer) {
    const QList<ManualBlock> blocks = manualBlocks(textField(answer, "manual").value_or(QString()));
    // A missing manual, an empty one and one of only white space all end here.
    if (blocks.isEmpty()) return builtInManual();

    auto* body = new QWidget;
    body->setObjectName(QStringLiteral("academyManual"));
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    for (const ManualBlock& block : blocks) {
        if (block.heading) {
            column->addWidget(makeText(block.text, TLV::display(20), {}, QStringLiteral("manualHeading")));
        } else {
            column->addWidget(paragraph(block.text, 15));
        }
    }
    return new Panel(body, 24);
}

ManualPage::ManualPage(Session& session, QWidget* parent) : QWidget(parent) {
    auto* view = new ApiView(
        session, QStringLiteral("/api/teach/manual/"),
        [](const ApiResult& result, const std::function<void()>&) { return manualContent(result.map()); });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageScaffold(QStringLiteral("Teacher manual"),
                                       QStringLiteral("How the teacher app works, step by step."), {},
                                       {view}));
}

}  // namespace tlv::tutor
