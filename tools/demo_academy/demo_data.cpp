/*
 * Holds the fixed academies and their accounts as one table in memory. Callers get a const
 * reference to it, so nothing is copied and they all read the same records.
 */
#include "demo_data.h"

namespace demo {

const std::vector<AcademyInfo>& demoAcademies() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Values are matched to fields by position: reordering the struct's strings would still
    // compile but mix them up.
    static const std::vector<AcademyInfo> academies = {
        {"DEMO",
         "noor",
         "Noor Quran Academy",
         "/media/noor-logo.png",
         "#0E7C66",
         {
             {101, "amina@noor.example", "bismillah", "Amina Rahman", "teacher", "Quran teacher",
              std::nullopt, std::nullopt},
             {102, "yusuf@noor.example", "bismillah", "Yusuf Karim", "teacher", "Senior Quran teacher",
              "123456", "7f3k-92ma"},
             {201, "khadija@noor.example", "bismillah", "Khadija Musa", "parent", "Parent", std::nullopt,
              std::nullopt},
         }},
        // Its logo is missing on the server, so the app shows its own mark instead.
        {"HUDA",
         "huda",
         "Al-Huda Institute of Quranic Studies for Women and Children",
         "/media/huda-logo.png",
         "#1D4E89",
         {
             {301, "bilal@huda.example", "bismillah", "Bilal Ahmed", "teacher", "Hifz teacher", std::nullopt,
              std::nullopt},
         }},
    };
    return academies;
}

}  // namespace demo
