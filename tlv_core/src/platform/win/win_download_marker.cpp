/*
 * Marks a saved file as downloaded, passing its path on with native separators.
 */
#include "platform/win/win_download_marker.h"

#include "platform/win/downloaded_files.h"

#include <QDir>

namespace tlv {

bool WinDownloadMarker::markDownloaded(const QString& path) {
    return win::markFromInternet(QDir::toNativeSeparators(path).toStdWString());
}

}  // namespace tlv
