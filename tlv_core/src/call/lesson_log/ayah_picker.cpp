/*
 * Offers one ayah key as two drop-downs, filled once from the key and the surah records given to
 * the constructor. A pick does not change the other list: it builds a new key and hands it to the
 * callback, and the owner shows the result by making a new picker.
 */
#include "call/lesson_log/ayah_picker.h"

#include "call/lesson_log/lesson_rules.h"
#include "style/theme.h"
#include "widgets/dropdown.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv::call {

AyahPicker::AyahPicker(const QString& label, const QString& value, const Json& surahs,
                       std::function<void(const QString&)> changed, QWidget* parent)
    : QWidget(parent), _surahs(new Dropdown), _ayahs(new Dropdown) {
    setObjectName(QStringLiteral("ayahPicker"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(makeText(label, {TLV::text(13, QFont::DemiBold), colors::body}));
    auto* row = new QHBoxLayout;
    row->setSpacing(10);

    const auto [surah, ayah] = lesson::splitKey(value);
    _surahs->setObjectName(QStringLiteral("surahList"));
    _surahs->setAccessibleName(label + QStringLiteral(": surah"));
    _surahs->setPlaceholderText(QStringLiteral("Surah"));
    if (surahs.is_array())
        for (const Json& entry : surahs) {
            const auto n = integerOf(member(entry, "n"));
            if (!n) continue;
            _surahs->addItem(QStringLiteral("%1. %2").arg(*n).arg(plainText(member(entry, "name"))), *n);
        }
    // findData gives -1 for a surah that is not among the records, which leaves the placeholder
    // showing.
    _surahs->setCurrentIndex(surah ? _surahs->findData(*surah) : -1);

    _ayahs->setObjectName(QStringLiteral("ayahList"));
    _ayahs->setAccessibleName(label + QStringLiteral(": ayah"));
    _ayahs->setPlaceholderText(QStringLiteral("Ayah"));
    // The ayahs of the surah whose "n" it is.
    long long count = 0;
    // With no surah, or none that matches, the count stays 0 and the ayah list is empty.
    if (surah && surahs.is_array())
        for (const Json& entry : surahs)
            if (integerOf(member(entry, "n")) == surah) count = integerOf(member(entry, "ayahs")).value_or(0);
    // The limit of 1000 bounds the list whatever count the record holds.
    for (long long a = 1; a <= count && a <= 1000; ++a) _ayahs->addItem(QString::number(a), a);
    _ayahs->setCurrentIndex(ayah ? _ayahs->findData(*ayah) : -1);
    _ayahs->setEnabled(surah.has_value());

    // The handler runs after the constructor's reference may be gone, so it keeps its own copy.
    const Json kept = surahs;
    connect(_surahs, &QComboBox::activated, this, [this, value, kept, changed](int index) {
        if (changed) changed(lesson::withSurah(value, _surahs->itemData(index).toLongLong(), kept));
    });
    // Joins the picked ayah to the surah the picker was built with: surah 2 and ayah 255 give
    // "2:255". Without a surah nothing is reported.
    connect(_ayahs, &QComboBox::activated, this, [this, changed, surah = surah](int index) {
        if (changed && surah)
            changed(QStringLiteral("%1:%2").arg(*surah).arg(_ayahs->itemData(index).toLongLong()));
    });
    row->addWidget(_surahs, 3);
    row->addWidget(_ayahs, 2);
    column->addLayout(row);
}

}  // namespace tlv::call
