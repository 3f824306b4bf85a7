/*
 * Loads a tab-separated text file into two vectors on first use and builds JSON answers from them.
 * Both builders go through quranData(), so whichever runs first pays for the read and later calls
 * share the same unchanging data. A page lookup scans the ayahs in file order, so the file decides
 * the order of the verses.
 */
#include "demo_quran.h"

#include <fstream>
#include <sstream>

namespace demo {

const QuranData& quranData() {
    static const QuranData data = [] {
        QuranData read;
        std::ifstream file(DEMO_QURAN_FILE);
        std::string line;
        while (std::getline(file, line)) {
            std::vector<std::string> fields;
            std::stringstream parts(line);
            for (std::string part; std::getline(parts, part, '\t');) fields.push_back(part);
            // Tag and field count must both fit, or the line is skipped. An ayah line that ends at
            // its last tab yields four fields, not five, and is dropped.
            if (fields.size() == 4 && fields[0] == "S")
                read.surahs.push_back({std::stoi(fields[1]), fields[2], std::stoi(fields[3])});
            else if (fields.size() == 5 && fields[0] == "A")
                read.ayahs.push_back(
                    {std::stoi(fields[1]), std::stoi(fields[2]), std::stoi(fields[3]), fields[4]});
        }
        return read;
    }();
    return data;
}

Json versesByPage(int page) {
    Json verses = Json::array();
    for (const QuranData::Ayah& ayah : quranData().ayahs)
        if (ayah.page == page)
            verses.push_back({{"id", verses.size() + 1},
                              {"verse_key", std::to_string(ayah.surah) + ":" + std::to_string(ayah.ayah)},
                              {"text_uthmani", ayah.text},
                              {"text_indopak", nullptr}});
    return {{"verses", verses},
            {"pagination", {{"per_page", 50}, {"current_page", 1}, {"total_records", verses.size()}}}};
}

Json surahList() {
    Json list = Json::array();
    for (const QuranData::Surah& surah : quranData().surahs)
        list.push_back({{"n", surah.number}, {"name", surah.name}, {"ayahs", surah.ayahs}});
    return list;
}

}  // namespace demo
