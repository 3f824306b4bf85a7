#pragma once

#include "call/room/room.h"
#include "call/room/room_rules.h"

#include <QSize>
#include <QString>

// The GStreamer descriptions of what each source sends: captured, encoded (Opus for sound, VP8 for
// pictures) and packed into RTP for the connection. `source` is the capturing element's description.
namespace tlv::call::media {

// The elements a running branch is steered through while it sends.
inline constexpr char kEncoder[] = "encoder";  // vp8enc: its target-bitrate
inline constexpr char kPicture[] = "picture";  // a capsfilter: the picture size encoded
inline constexpr char kSpeech[] = "speech";    // opusenc: the loss its error correction is set up for

// The caps of the picture `kPicture` lets through.
QString pictureCaps(const QSize& size);

// What the camera and a shared screen are sent at: their full picture and top rate, which the room
// lowers while the link is poor.
room_rules::SendBounds cameraBounds();
room_rules::SendBounds screenBounds(const ScreenShareSettings& settings);

// Opus tuned for voice, with in-band error correction.
QString microphoneBranch(const QString& source);
// Also shows the picture in an appsink named "preview" (the teacher's own view), always at the
// camera's full size whatever is sent.
QString cameraBranch(const QString& source);
QString screenBranch(const QString& source, const ScreenShareSettings& settings);

}  // namespace tlv::call::media
