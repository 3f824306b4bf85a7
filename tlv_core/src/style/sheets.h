#pragma once

#include <QString>

namespace tlv {

// Style sheets for the few stock widgets the app styles this way, each set on its own widget (and so
// on what it holds) rather than on the whole application: an application-wide sheet puts every widget
// under the sheet engine, which made building the first screen several milliseconds slower. What the
// first screen shows (buttons, editors in field frames, scroll bars) is drawn by AppStyle instead.
namespace sheets {

// One half of a two-way switch ("tlvKind" "segment"; "tlvEdge" "first" or "last").
QString segmentButton();
// A compact boxed line edit ("tlvKind" "small").
QString smallLineEdit();
// A drop-down list ("tlvKind" "dropdown") with its popup.
QString dropdown();
// A popup menu.
QString menu();
// A thin progress bar; "tlvKind" "strip" is the square-ended one on the update strip's gold.
QString progressBar();

}  // namespace sheets
}  // namespace tlv
