#pragma once

#include "demo_http.h"

#include <string>
#include <vector>

namespace demo {

// The Quran text the demo serves (quran/quran.tsv): the surahs and every ayah with its page.
struct QuranData {
    struct Surah {
        int number;
        std::string name;
        int ayahs;
    };
    struct Ayah {
        int surah;
        int ayah;
        int page;
        std::string text;
    };
    std::vector<Surah> surahs;
    std::vector<Ayah> ayahs;
};

// Read once from the file; empty when it cannot be read.
const QuranData& quranData();

// The Quran text service's answer for a Mushaf page: {"verses": [...]} with verse_key,
// text_uthmani and text_indopak (always null here).
Json versesByPage(int page);

// The surahs as the lesson log lists them: [{"n","name","ayahs"}].
Json surahList();

}  // namespace demo
