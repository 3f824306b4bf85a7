#include "demo_data.h"

namespace demo {

const std::vector<AcademyInfo>& demoAcademies() {
    static const std::vector<AcademyInfo> academies = {
        {"DEMO",
         "noor",
         "Noor Quran Academy",
         std::nullopt,
         "#0E7C66",
         {
             {101, "amina@noor.example", "bismillah", "Amina Rahman", "teacher", "Quran teacher",
              std::nullopt, std::nullopt},
             {102, "yusuf@noor.example", "bismillah", "Yusuf Karim", "teacher", "Senior Quran teacher",
              "123456", "7f3k-92ma"},
             {201, "khadija@noor.example", "bismillah", "Khadija Musa", "parent", "Parent", std::nullopt,
              std::nullopt},
         }},
    };
    return academies;
}

}  // namespace demo
