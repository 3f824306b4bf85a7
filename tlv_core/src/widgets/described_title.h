#pragma once

#include <QString>

class QWidget;

namespace tlv {

// A setting's title with its explanation under it (none when `detail` is empty).
QWidget* makeDescribedTitle(const QString& title, const QString& detail);

}  // namespace tlv
