#include "sheet/widgets/SheetPictures.h"

#include "platform/widgets/FrameBox.h"
#include "platform/widgets/StillPictures.h"
#include "sheet/widgets/GameScore.h"
#include "sheet/widgets/RackPins.h"
#include "sheet/widgets/SheetWidgets.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pinvora::sheet {

platform::StillPictures* keepSheetPictures(GameScore& sheet, const QByteArray& stamp) {
    auto* pictures = new platform::StillPictures(&sheet, QStringLiteral("sheet"), stamp);
    // Only these classes, exactly: their drawing reads nothing that
    // StillPictures::describe leaves out (a subclass may draw what it likes).
    for (QWidget* w : sheet.findChildren<QWidget*>()) {
        const QMetaObject* kind = w->metaObject();
        if (kind == &PhraseLabel::staticMetaObject)
            pictures->add(w, static_cast<PhraseLabel*>(w)->phrases().join(QChar(0)).toUtf8());
        else if (kind == &QPushButton::staticMetaObject || kind == &WrapButton::staticMetaObject ||
                 kind == &QCheckBox::staticMetaObject || kind == &QLabel::staticMetaObject ||
                 kind == &platform::FrameBox::staticMetaObject)
            pictures->add(w);
        // A rack draws its pins alone, each in its state and wash: the
        // buttons beside them are kept with what of the pins lies beneath.
        if (const auto* rack = qobject_cast<const RackPins*>(w)) {
            QRegion pins;
            for (int pin = 1; pin <= RackPins::kPins; ++pin)
                pins += rack->pinRect(pin);
            pictures->beneath(rack, pins, [rack] {
                QByteArray drawn;
                for (int pin = 1; pin <= RackPins::kPins; ++pin) {
                    const QColor wash = rack->wash(pin);
                    const qint64 words[3] = {rack->state(pin), qint64(quint64(wash.rgba64())),
                                             wash.isValid()};
                    drawn.append(reinterpret_cast<const char*>(words), sizeof words);
                }
                return drawn;
            });
        }
    }
    return pictures;
}

} // namespace pinvora::sheet
