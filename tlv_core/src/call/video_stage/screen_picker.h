#pragma once

#include "base/async.h"
#include "platform/screen_sources.h"
#include "widgets/overlay.h"

#include <optional>
#include <vector>

class QStackedLayout;

namespace tlv {
class Surface;
}

namespace tlv::call {

class StageControl;

// "Share your screen": the whole screens or the windows that can be shared, as thumbnails in three
// columns. Choosing one closes it with that source; Cancel, Escape or a click outside close it with
// none.
class ScreenPicker : public Overlay {
    Q_OBJECT

public:
    static constexpr QSize kBody{720, 420};

    using Done = std::function<void(const std::optional<CaptureSource>&)>;
    // Opens over the window of `anyWidgetInWindow`; `done` runs once, unless `receiver` is gone.
    static ScreenPicker* open(QWidget* anyWidgetInWindow, ScreenSources& sources, const QObject* receiver,
                              Done done);

    CaptureKind kind() const { return _kind; }
    void setKind(CaptureKind kind);
    const std::vector<CaptureSource>& sources() const { return _sources; }
    void choose(const std::optional<CaptureSource>& source);

protected:
    QRect contentRect() const override;
    void dismiss(bool ownerGone) override;
    void placeContent() override;

private:
    ScreenPicker(QWidget* anyWidgetInWindow, ScreenSources& sources, const QObject* receiver, Done done);
    void list();
    void showKind();
    void showSources();

    ScreenSources& _service;
    Continuation<const std::optional<CaptureSource>&> _done;
    CaptureKind _kind = CaptureKind::screens;
    std::vector<CaptureSource> _sources;
    QObject* _listing = nullptr;  // the receiver of the newest listing; older answers are dropped
    bool _answered = false;

    Surface* _box;
    StageControl* _screens;
    StageControl* _windows;
    QStackedLayout* _body;
    QWidget* _grid = nullptr;
};

}  // namespace tlv::call
