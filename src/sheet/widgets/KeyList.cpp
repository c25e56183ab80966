/*
 * Builds a modeless dialog from two stacked labels, a bold hint that starts hidden and the key
 * text, with one constructor doing the setup for the sheet and other windows alike.
 */
#include "sheet/widgets/KeyList.h"

#include "platform/widgets/Fonts.h"
#include "sheet/core/SheetMessages.h"

#include <QLabel>
#include <QVBoxLayout>

namespace pinvora::sheet {

KeyList::KeyList(QWidget* sheet)
    : KeyList(sheet, SheetMessages::keyListTitle(), SheetMessages::entryKeys()) {}

KeyList::KeyList(QWidget* window, const QString& title, const QString& keys)
    : QDialog(window, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      hint_(new QLabel(SheetMessages::keyListHint(), this)), keys_(new QLabel(keys, this)) {
    setWindowTitle(title);
    setFont(platform::gothicFont(9));
    setModal(false);
    // Opened over the sheet, it leaves the keys to the sheet.
    setAttribute(Qt::WA_ShowWithoutActivating);
    auto* layout = new QVBoxLayout(this);
    QFont bold = hint_->font();
    bold.setBold(true);
    hint_->setFont(bold);
    hint_->hide();
    keys_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(hint_);
    layout->addWidget(keys_);
    // Keeps the dialog at its size hint, so it grows and shrinks as the hint is shown or hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void KeyList::setHintShown(bool shown) {
    hint_->setVisible(shown);
}

QString KeyList::text() const {
    // isHidden() asks about the label's own state; isVisible() would also be false while the
    // dialog itself is closed.
    return hint_->isHidden() ? keys_->text() : hint_->text() + QLatin1Char('\n') + keys_->text();
}

} // namespace pinvora::sheet
