/*
 * Checks how a text block breaks, measures, shortens and paints its text, mostly by comparing
 * linesAt, heightForWidth and sizeHint for the same width. These must agree, because a layout
 * reserves the height that the painted lines later fill. Shortened text hands its full wording to
 * a tooltip, and one test watches a file on disk to prove that markup in such text is not acted
 * on. The watch relies on inotify, so this test needs Linux.
 */
#include "widgets/text_block.h"

#include "pixels.h"
#include "shown_tool_tip.h"
#include "wait.h"
#include "widgets/tag.h"

#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QTemporaryDir>
#include <QToolTip>
#include <QUrl>

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace tlv {
namespace {

const TextStyle kBody{TLV::text(14), colors::ink};

TEST(TextBlock, AWordWiderThanTheSpaceBreaksInside) {
    // The run of 200 letters offers no place to break, so fitting it into 200 pixels takes breaks
    // inside the word.
    const QString link = QStringLiteral("https://noor.example/") + QString(200, u'x');
    TextBlock text(QStringLiteral("See ") + link + QStringLiteral(" today"), kBody);
    const QStringList lines = text.linesAt(200);
    ASSERT_GT(lines.size(), 3);
    const QFontMetrics metrics(kBody.font);
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 200) << line.toStdString();
    // Spaces may vanish where a line ends, so both sides are compared without them. What remains
    // must match letter for letter, which shows that no break drops or repeats a character.
    EXPECT_EQ(lines.join(QString()).remove(u' '), (QStringLiteral("See") + link + QStringLiteral("today")));
    // It never asks for width it is not given.
    EXPECT_EQ(text.minimumSizeHint().width(), 0);
    EXPECT_EQ(text.heightForWidth(200), int(lines.size()) * text.lineHeight());
}

// The size hint's height is what laying the text out at the hint's width gives.
TEST(TextBlock, TheSizeHintIsTheLayoutAtItsWidth) {
    // U+2028 breaks a line without being a newline, so the last text has five lines from two kinds
    // of break.
    const QString separator(QChar::LineSeparator);
    const QString texts[] = {QString(),
                             QStringLiteral("One line"),
                             QStringLiteral("Two\nlines"),
                             QStringLiteral("Ends with a break\n"),
                             QStringLiteral("\n\nBlank lines first"),
                             QStringLiteral("Trailing spaces   "),
                             QStringLiteral("A\r\nB\rC"),
                             QStringLiteral("ﺍﻟﺴﻼﻡ ﻋﻠﻴﻜﻢ and English"),
                             QString(3000, u'w'),
                             QStringLiteral("one\ntwo\nthree\nfour") + separator + QStringLiteral("five")};
    // The three sets are the defaults, a limit of two lines, and no limit with the flag that folds
    // white space. A maxLines of 0 means no limit.
    for (const TextOptions& options :
         {TextOptions{}, TextOptions{2, Qt::AlignLeft, false}, TextOptions{0, Qt::AlignLeft, true}}) {
        for (const QString& text : texts) {
            TextBlock block(text, {TLV::text(15), colors::ink, 1.5}, options);
            // Four different margins, so that one left out or swapped with another changes the
            // sum.
            block.setContentsMargins(3, 4, 5, 6);
            const QSize hint = block.sizeHint();
            EXPECT_EQ(hint.height(), block.heightForWidth(hint.width()))
                << text.left(40).toStdString() << " with " << options.maxLines << " lines at most";
        }
    }
}

TEST(TextBlock, MarkupIsText) {
    TextBlock text(QStringLiteral("<b>x</b> &amp; <i>y</i>"), kBody);
    EXPECT_EQ(text.linesAt(400), QStringList{QStringLiteral("<b>x</b> &amp; <i>y</i>")});
}

TEST(TextBlock, LineBreaksAndRunsOfSpacesStay) {
    TextBlock text(QStringLiteral("one   two\nthree\r\n\nfour"), kBody);
    // The pair \r\n counts as one break, and the \n after it makes the empty third line. Counting
    // \r and \n apart would give two empty lines.
    EXPECT_EQ(text.linesAt(400), QStringList({"one   two", "three", "", "four"}));
    TextBlock name(QStringLiteral("  Amina \n  Rahman "), kBody, {1, Qt::AlignLeft, true});
    // With the folding flag, the outer spaces go and the run of space, newline and two spaces
    // becomes a single space.
    EXPECT_EQ(name.linesAt(400), QStringList{QStringLiteral("Amina Rahman")});
}

TEST(TextBlock, ClampedTextEndsInAnEllipsisWithTheWholeInATooltip) {
    const QString sentence =
        QStringLiteral("The academy has changed the timetable for the coming week. ").repeated(4);
    TextBlock text(sentence, kBody, {2});
    // The width is too small for four repeats of the sentence on two lines, so the text has to be
    // cut.
    text.resize(220, text.heightForWidth(220));
    text.show();
    const QStringList lines = text.linesAt(220);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[1].endsWith(QChar(0x2026)));
    EXPECT_TRUE(text.elided());
    EXPECT_EQ(test::shownToolTip(&text), sentence);

    // The same block is reused to show that a shorter text also clears the elided state and the
    // old tooltip.
    text.setText(QStringLiteral("Short."));
    text.resize(220, text.heightForWidth(220));
    test::settle();
    EXPECT_FALSE(text.elided());
    EXPECT_TRUE(text.toolTip().isEmpty());
    QToolTip::hideText();
}

// Tells whether anything opens a file while it is watched.
class OpenWatch {
public:
    // Non-blocking, so that opened() returns at once when nothing has happened instead of waiting
    // for an event.
    explicit OpenWatch(const QString& path) : _watch(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        inotify_add_watch(_watch, QFile::encodeName(path).constData(), IN_OPEN);
    }
    ~OpenWatch() { close(_watch); }
    // A copy would close the same descriptor a second time.
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool opened() const {
        char events[4096];
        // Reading takes the waiting events out of the queue, so a call reports only opens since
        // the previous one. With an empty queue read returns -1, which counts as not opened.
        return read(_watch, events, sizeof events) > 0;
    }

private:
    int _watch;
};

// Outside text in a tooltip (a clamped name or preview, an elided status) shows as written: markup
// in it is not read, so a picture it names on this computer or a network share is never opened.
TEST(TextBlock, OutsideTextInATooltipIsNeverMarkup) {
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("picture.png"));
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(picture));
    const QString text = QStringLiteral("<img src=\"%1\"> Yusuf & <b>Maryam</b> sent their homework")
                             .arg(QUrl::fromLocalFile(picture).toString());
    // Starts only after the picture is saved, since writing it opens the file too and would be
    // reported.
    const OpenWatch watch(picture);

    TextBlock clamped(text, kBody, {1});
    // Both widgets are made too narrow for the text, because only a shortened text gets a tooltip.
    clamped.resize(120, clamped.heightForWidth(120));
    clamped.show();
    Tag tag(text, Tone::amber);
    tag.resize(90, tag.sizeHint().height());
    tag.show();
    for (QWidget* widget : std::initializer_list<QWidget*>{&clamped, &tag}) {
        SCOPED_TRACE(widget->metaObject()->className());
        EXPECT_EQ(test::shownToolTip(widget), text);
        // Lets pending events run, so that a picture loaded after the tooltip appears would be
        // noticed too.
        test::settle();
        EXPECT_FALSE(watch.opened());
        QToolTip::hideText();
    }
}

TEST(TextBlock, LineHeightIsAMultipleOfTheSize) {
    // The size times the factor is rounded to the nearest pixel: 15 × 1.55 = 23.25 gives 23, 15 ×
    // 1.45 = 21.75 gives 22, and 34 × 1.1 = 37.4 gives 37.
    const struct {
        TextStyle style;
        int line;
    } cases[] = {
        {{TLV::text(15), colors::ink, 1.55}, 23},
        {{TLV::text(15), colors::body, 1.45}, 22},
        {TLV::display(34), 37},
        {TLV::display(20), 22},
    };
    for (const auto& c : cases) {
        TextBlock text(QStringLiteral("One\nTwo"), c.style);
        EXPECT_EQ(text.lineHeight(), c.line);
        EXPECT_GE(text.heightForWidth(300), 2 * c.line);
    }
    EXPECT_EQ(TLV::display(34).lineHeight, 1.1);
    EXPECT_EQ(TLV::subtitle().lineHeight, 1.45);
}

TEST(TextBlock, RightToLeftAndEmojiDrawWithoutBoxes) {
    test::settle();
    // An Arabic word, then Latin letters forced right to left by U+202E until U+202C ends it, then
    // an emoji outside the 16-bit range, which QString stores as two units.
    TextBlock text(QStringLiteral("\u0645\u062D\u0645\u062F \u202Eevil\u202C \U0001F600"),
                   {TLV::text(24), colors::ink});
    test::showAt(text, {300, 60});
    const QImage image = test::shot(&text);
    // The emoji comes from a colour face: some pixel is neither grey nor the ink.
    bool coloured = false;
    for (int y = 0; y < image.height() && !coloured; ++y)
        for (int x = 0; x < image.width() && !coloured; ++x) {
            const QColor c = image.pixelColor(x, y);
            // High saturation rules out greys and smoothed edges close to grey, high value rules
            // out dark pixels. The first match ends both loops.
            coloured = c.alpha() == 255 && c.saturation() > 120 && c.value() > 120;
        }
    EXPECT_TRUE(coloured) << "no colour emoji was drawn";
}

}  // namespace
}  // namespace tlv
