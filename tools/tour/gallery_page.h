#pragma once

class QWidget;

namespace tlv {

// Every shared building block on one page, in each of its looks, for the screenshot tour.
QWidget* makeGalleryPage();

}  // namespace tlv
