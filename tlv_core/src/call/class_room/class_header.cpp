/*
 * Lays out the class card as one row: initial, names, clock, status and action buttons. show fills
 * in everything but the buttons and can be called again for each new state; setActions swaps the
 * buttons separately, so repeated show calls leave them in place.
 */
#include "call/class_room/class_header.h"

#include "call/class_room/class_clock.h"
#include "call/class_room/class_room_rules.h"
#include "style/theme.h"
#include "widgets/flow_layout.h"
#include "widgets/initial.h"
#include "widgets/tag.h"
#include "widgets/text_block.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tlv::call {

ClassHeader::ClassHeader(QWidget* parent)
    : Surface(colors::ink, metrics::panelRadius, {}, parent),
      _row(new QHBoxLayout(this)),
      _name(makeText({}, TLV::display(24, colors::white), {1, Qt::AlignLeft, true},
                     QStringLiteral("classStudent"))),
      _subtitle(makeText({}, {TLV::text(13), colors::onNavyMuted}, {1, Qt::AlignLeft, true},
                         QStringLiteral("classSubtitle"))),
      _clock(new ClassClock),
      _tag(new Tag({}, Tone::amber)),
      _actionsBox(new QWidget),
      _actions(new FlowLayout(8, 8, _actionsBox)) {
    setObjectName(QStringLiteral("classHeader"));
    _row->setContentsMargins(22, 18, 22, 18);
    _row->setSpacing(18);
    auto* names = new QVBoxLayout;
    names->setSpacing(4);
    names->addWidget(_name);
    names->addWidget(_subtitle);
    _row->addLayout(names, 1);
    _row->addWidget(_clock, 0, Qt::AlignVCenter);
    _tag->setObjectName(QStringLiteral("classStatus"));
    _row->addWidget(_tag, 0, Qt::AlignVCenter);
    _actionsBox->setObjectName(QStringLiteral("classActions"));
    _row->addWidget(_actionsBox, 0, Qt::AlignVCenter);
    // Stays hidden until show is given an elapsed time.
    _clock->hide();
}

void ClassHeader::show(const HeaderModel& model) {
    // The initial is built from the name, so it is replaced only when that changes. The null test
    // covers a first call with an empty name, which equals the starting _initialName. Index 0
    // keeps it leftmost.
    if (!_initial || _initialName != model.studentName) {
        delete _initial.data();
        _initial = new Initial(model.studentName, 48, true);
        _initialName = model.studentName;
        _row->insertWidget(0, _initial, 0, Qt::AlignVCenter);
    }
    _name->setText(model.studentName);
    _subtitle->setText(model.subtitle);
    _clock->setVisible(model.elapsedSeconds.has_value());
    if (model.elapsedSeconds) _clock->setTime(*model.elapsedSeconds, model.minutes);
    _tag->setLabel(model.statusLabel);
    _tag->setTone(statusTone(model.status));
}

void ClassHeader::setActions(const QList<QWidget*>& actions) {
    // takeAt hands over the layout item but doesn't delete its widget, so both are freed here.
    // Hiding takes an old button off the card at once, while deleteLater lets a click it is still
    // handling finish.
    while (QLayoutItem* item = _actions->takeAt(0)) {
        if (QWidget* old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    for (QWidget* action : actions) _actions->addWidget(action);
}

}  // namespace tlv::call
