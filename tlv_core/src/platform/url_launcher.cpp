/*
 * Passes addresses to the desktop's handler and returns its answer.
 */
#include "platform/url_launcher.h"

#include <QDesktopServices>

namespace tlv {

bool DesktopUrlLauncher::open(const QUrl& url) {
    return QDesktopServices::openUrl(url);
}

}  // namespace tlv
