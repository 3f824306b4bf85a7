#pragma once

#include "platform/download_marker.h"

namespace tlv {

// Gives saved documents the internet zone mark that browsers give their downloads.
class WinDownloadMarker : public DownloadMarker {
public:
    bool markDownloaded(const QString& path) override;
};

}  // namespace tlv
