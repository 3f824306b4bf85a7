#pragma once

#include <QString>

namespace tlv {

// The app's button looks: filled teal, filled gold, outlined, text, filled error red (ending
// things), and outlined in white on navy.
enum class ButtonKind { filled, gold, outlined, text, danger, outlinedOnNavy };

// Style sheets for the few stock widgets the app styles, each set on its own widget (and so on what
// it holds) rather than on the whole application: an application-wide sheet puts every widget under
// the sheet engine, which made building the first screen several milliseconds slower.
namespace sheets {

// A button of `kind` ("tlvKind" names it): its font, shape, colours and states; a filled button
// marked "tlvSize" "small" is the compact one.
QString button(ButtonKind kind);
// One half of a two-way switch ("tlvKind" "segment"; "tlvEdge" "first" or "last").
QString segmentButton();
// An editor drawn inside a field frame ("tlvBare"): see-through, no border, the app's text and
// selection colours, its own scroll bar when it scrolls.
QString bareEditor();
// A compact boxed line edit ("tlvKind" "small").
QString smallLineEdit();
// A drop-down list ("tlvKind" "dropdown") with its popup.
QString dropdown();
// A popup menu.
QString menu();
// A thin progress bar; "tlvKind" "strip" is the square-ended one on the update strip's gold.
QString progressBar();
// A scroll area's thin vertical scroll bar, on a light surface or on navy.
QString scrollBar(bool onNavy = false);

}  // namespace sheets
}  // namespace tlv
