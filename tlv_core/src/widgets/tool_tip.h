#pragma once

#include <QString>

namespace tlv {

// `text` as a tooltip that shows it as written. Qt takes a tooltip that looks like markup for rich
// text, and loads the pictures it names (a file, a network share) on the UI thread; every tooltip
// that can carry outside text is set through this.
QString plainToolTip(const QString& text);

}  // namespace tlv
