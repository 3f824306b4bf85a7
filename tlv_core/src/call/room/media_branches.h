#pragma once

#include "call/room/room.h"

#include <QString>

// The GStreamer descriptions of what each source sends: captured, encoded (Opus for sound, VP8 for
// pictures) and packed into RTP for the connection. `source` is the capturing element's description.
namespace tlv::call::media {

QString microphoneBranch(const QString& source);
// Also shows the picture in an appsink named "preview" (the teacher's own view).
QString cameraBranch(const QString& source);
QString screenBranch(const QString& source, const ScreenShareSettings& settings);

}  // namespace tlv::call::media
