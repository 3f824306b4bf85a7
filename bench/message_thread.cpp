// Opens a conversation of 5,000 messages of mixed length (emoji, right-to-left text, long links,
// several lines) the way the thread shows it, scrolls it from the end to the top a wheel step at a
// time and back down, and prints the time to first paint and the frame times. The baseline, run in
// the same process, is every bubble made at once in a plain layout, as a list of widgets does.
// Also prints how many bubbles exist at most and the memory taken, for 500 and 5,000 messages.
//
// Usage: message_thread [MESSAGES]   (default 5000)
#include "messages/bubble.h"
#include "messages/message_column.h"
#include "messages/message_rules.h"
#include "style/theme.h"
#include "widgets/scroll_area.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace tlv;
using namespace tlv::messages;

namespace {

constexpr int kViewWidth = 760;  // the thread's width in a 1280-pixel window
constexpr int kViewHeight = 640;
constexpr int kWheelStep = 120;  // three lines of a mouse wheel's notch, in pixels

const char* const kBodies[] = {
    "Assalamu alaikum, ustadha. Today's sabaq went well 🌙",
    "بسم الله الرحمن الرحيم — please revise Surah Al-Mulk ayat 1 to 10 before Thursday's class.",
    "OK",
    "Here is the recording: "
    "https://files.example-academy.org/recordings/2026/12/16/"
    "class-4471-maryam-siddiqui-surah-al-baqarah-255-revision-long-link-without-breaks.m4a",
    "Jazakallahu khairan! 🤲🏽 We will practise the madd rules again.\nShe struggled with the ghunnah "
    "on noon mushaddad, so please listen for it.\nThank you 🌸",
    "کل کلاس تھوڑی دیر سے شروع ہو گی، معذرت۔",
    "👍",
    "The student's father asked whether the class on Friday can move to 16:30 instead of 15:00; let "
    "me know what suits you and I'll update the timetable. The monthly report is also due on the 28th, "
    "and the academy office would like the tajweed remarks filled in for every student by then.",
};

Json conversation(int count) {
    Json list = Json::array();
    for (int i = 0; i < count; ++i) {
        const bool mine = i % 3 == 2;
        const int minute = i % 60;
        list.push_back(
            {{"mine", mine},
             {"at", "2026-12-16T10:" + std::string(minute < 10 ? "0" : "") + std::to_string(minute) + ":00Z"},
             {"sender", mine ? "Amina Rahman" : "Maryam Siddiqui"},
             {"body", kBodies[(i * 5 + i / 7) % std::size(kBodies)]},
             {"attachment", i % 41 == 0 ? Json{{"name", "lesson.pdf"}} : Json(nullptr)},
             {"tick", mine ? Json(i % 2 ? "read" : "sent") : Json(nullptr)}});
    }
    return list;
}

double residentMb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    return 0;
}

struct Figures {
    double firstPaintMs = 0;
    std::vector<double> frameMs;
    std::size_t mostBubbles = 0;
    double residentGrowthMb = 0;
};

double at(std::vector<double> values, double share) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::size_t(share * double(values.size() - 1))];
}

// One frame: the view moved, the deferred deletions done, the view painted, and one pass of the
// event loop for what waits for idle time (as the next wheel event would find it).
double frame(QScrollArea& area, int value) {
    QElapsedTimer timer;
    timer.start();
    area.verticalScrollBar()->setValue(value);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    area.viewport()->repaint();
    QCoreApplication::processEvents();
    return double(timer.nsecsElapsed()) / 1e6;
}

// Scrolls from the end to the top and back, a wheel step per frame.
void scrollEndToEnd(QScrollArea& area, Figures& figures, const std::function<std::size_t()>& bubbles) {
    QScrollBar* bar = area.verticalScrollBar();
    while (bar->value() > 0) {
        figures.frameMs.push_back(frame(area, std::max(0, bar->value() - kWheelStep)));
        figures.mostBubbles = std::max(figures.mostBubbles, bubbles());
    }
    while (bar->value() < bar->maximum()) {
        figures.frameMs.push_back(frame(area, std::min(bar->maximum(), bar->value() + kWheelStep)));
        figures.mostBubbles = std::max(figures.mostBubbles, bubbles());
    }
}

Figures windowed(const Json& messages) {
    Figures figures;
    const double before = residentMb();
    QScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleScrollArea(&area);
    auto* column = new MessageColumn(&area);
    area.resize(kViewWidth, kViewHeight);
    area.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    column->setMessages(messages);
    column->jumpToEnd();
    area.viewport()->repaint();
    figures.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
    scrollEndToEnd(area, figures, [&] { return column->bubbles().size(); });
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    figures.residentGrowthMb = residentMb() - before;
    return figures;
}

// Every bubble at once, in rows of a plain layout.
Figures allAtOnce(const Json& messages) {
    Figures figures;
    const double before = residentMb();
    QScrollArea area;
    area.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area.setWidgetResizable(true);
    styleScrollArea(&area);
    area.resize(kViewWidth, kViewHeight);
    area.show();
    QCoreApplication::processEvents();

    QElapsedTimer timer;
    timer.start();
    auto* content = new QWidget;
    auto* rows = new QVBoxLayout(content);
    rows->setContentsMargins(MessageColumn::kSide, MessageColumn::kEnds, MessageColumn::kSide,
                             MessageColumn::kEnds);
    rows->setSpacing(MessageColumn::kSpacing);
    rows->addStretch(1);
    for (std::size_t i = 0; i < messages.size(); ++i) {
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 0, 0);
        auto* bubble = new Bubble(messages[i], showsSender(messages, i));
        if (bubble->mine()) line->addStretch(1);
        line->addWidget(bubble);
        if (!bubble->mine()) line->addStretch(1);
        rows->addWidget(row);
    }
    area.setWidget(content);
    QCoreApplication::processEvents();  // the layout of every row
    area.verticalScrollBar()->setValue(area.verticalScrollBar()->maximum());
    area.viewport()->repaint();
    figures.firstPaintMs = double(timer.nsecsElapsed()) / 1e6;
    figures.mostBubbles = messages.size();
    scrollEndToEnd(area, figures, [&] { return messages.size(); });
    figures.residentGrowthMb = residentMb() - before;
    return figures;
}

std::string ms(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

void print(const char* name, const Figures& f) {
    const auto over = std::count_if(f.frameMs.begin(), f.frameMs.end(), [](double ms) { return ms >= 16; });
    std::printf(
        "%-12s first paint %8s ms, frames: median %s ms, 95th percentile %s ms, slowest %s ms, "
        "%td of %zu at 16 ms or more; bubbles at most %zu, memory +%.1f MB\n",
        name, ms(f.firstPaintMs).c_str(), ms(at(f.frameMs, 0.5)).c_str(), ms(at(f.frameMs, 0.95)).c_str(),
        ms(at(f.frameMs, 1.0)).c_str(), over, f.frameMs.size(), f.mostBubbles, f.residentGrowthMb);
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TLV::applyTheme(app);
    const int count = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 5000;
    if (count < 10 || count > 100000) {
        std::fprintf(stderr, "usage: message_thread [MESSAGES]  (10 to 100000)\n");
        return 2;
    }
    const Json messages = conversation(count);
    // The fonts' first use is paid once, as the app has by the time a conversation opens.
    windowed(conversation(50));

    // A tenth of the length first: the windowed list's memory should not grow with the length.
    const Figures tenth = windowed(conversation(count / 10));
    const Figures lazy = windowed(messages);
    const Figures eager = allAtOnce(messages);
    std::printf("%d messages in a %d×%d view, scrolled end to end in %d-pixel steps\n", count, kViewWidth,
                kViewHeight, kWheelStep);
    print("windowed", lazy);
    print("all at once", eager);
    std::printf("windowed, %d messages: bubbles at most %zu, memory +%.1f MB\n", count / 10,
                tenth.mostBubbles, tenth.residentGrowthMb);
    std::printf("ratio windowed / all at once: first paint %s, 95th percentile frame %s\n",
                ms(lazy.firstPaintMs / eager.firstPaintMs).c_str(),
                ms(at(lazy.frameMs, 0.95) / std::max(0.001, at(eager.frameMs, 0.95))).c_str());
    const bool met = lazy.firstPaintMs <= 100 && at(lazy.frameMs, 1.0) < 16;
    std::printf("goal (first paint <= 100 ms, every frame < 16 ms): %s\n", met ? "met" : "not met");
    return 0;
}
