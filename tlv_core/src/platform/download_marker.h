#pragma once

#include <QString>

namespace tlv {

// Marks a file saved from the network the way the system marks a browser's downloads, so that the
// system warns before it runs anything inside.
class DownloadMarker {
public:
    virtual ~DownloadMarker() = default;
    // False when the mark could not be written; the file is still there.
    virtual bool markDownloaded(const QString& path) = 0;
};

}  // namespace tlv
