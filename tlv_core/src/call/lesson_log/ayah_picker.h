#pragma once

#include "base/json.h"

#include <functional>

#include <QWidget>

namespace tlv {
class Dropdown;
}

namespace tlv::call {

// Chooses one ayah: a surah list ("2. Al-Baqarah") and the ayahs of the chosen surah. Reports the
// new ayah key ("2:255") through `changed`.
class AyahPicker : public QWidget {
    Q_OBJECT

public:
    AyahPicker(const QString& label, const QString& value, const Json& surahs,
               std::function<void(const QString&)> changed, QWidget* parent = nullptr);

    Dropdown* surahList() const { return _surahs; }
    Dropdown* ayahList() const { return _ayahs; }

private:
    Dropdown* _surahs;
    Dropdown* _ayahs;
};

}  // namespace tlv::call
