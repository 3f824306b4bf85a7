// Lays out every page of the demo Mushaf as the class room shows it (surah bands, ayah paragraphs
// and their text layout at the Mushaf's width) and prints the median time per page.
//
// Usage: mushaf_layout [WIDTH]   (the page's width in pixels, default the class room's at 1280)
#include "base/numbers.h"
#include "call/mushaf/mushaf_page_view.h"
#include "call/mushaf/mushaf_pages.h"
#include "demo_quran.h"
#include "style/theme.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include <QApplication>
#include <QElapsedTimer>

namespace {

// The Mushaf page's width in the class room of a 1280-pixel window (the Mushaf runs the full width
// under the video and side columns there), as the tour measures it.
constexpr int kClassRoomWidth = 1182;

double layOut(const QList<tlv::call::Verse>& verses, int width) {
    QElapsedTimer timer;
    timer.start();
    tlv::call::MushafPageView page(verses, QStringLiteral("madani"), {QStringLiteral("2:255")}, {});
    page.resize(width, page.heightForWidth(width));
    return double(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    tlv::TLV::applyTheme(app);
    const int width = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : kClassRoomWidth;
    if (width < 200 || width > 4000) {
        std::fprintf(stderr, "usage: mushaf_layout [WIDTH]  (200 to 4000 pixels)\n");
        return 2;
    }

    std::vector<QList<tlv::call::Verse>> pages;
    for (int page = 1; page <= tlv::call::MushafPages::kPages; ++page)
        pages.push_back(tlv::call::versesOf(demo::versesByPage(page)).value_or(QList<tlv::call::Verse>{}));
    // The first layout loads the fonts' tables; the class room has done that before a page turns.
    layOut(pages[1], width);

    std::vector<double> times;
    for (const auto& verses : pages) times.push_back(layOut(verses, width));
    std::sort(times.begin(), times.end());
    const auto at = [&](double share) { return times[std::size_t(share * double(times.size() - 1))]; };
    const auto ms = [](double value) {
        return tlv::shortestNumber(double(qRound(value * 100)) / 100).toStdString();
    };
    std::printf("%zu pages at %d px: fastest %s ms, 90th percentile %s ms, slowest %s ms\n", times.size(),
                width, ms(times.front()).c_str(), ms(at(0.9)).c_str(), ms(times.back()).c_str());
    std::printf("median %s ms\n", ms(at(0.5)).c_str());
    return 0;
}
