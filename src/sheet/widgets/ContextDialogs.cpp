/*
 * Builds the small entry forms for lanes, the night and the file's bowler. The shared base stacks
 * captioned rows in a two-column grid, and each form adds its rows in its constructor and then
 * calls finish(), which puts the buttons below them. The forms check nothing themselves: OK asks
 * the accepted_ callback.
 */
#include "sheet/widgets/ContextDialogs.h"

#include "platform/widgets/Fonts.h"
#include "records/core/Context.h"
#include "sheet/core/SheetMessages.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace pinvora::sheet {

using Msg = SheetMessages;

// The dialog deletes itself once closed, by OK or Cancel too, so it must be created with new and
// not used afterwards. The fixed size constraint ties the window to its contents' size hint.
ContextDialog::ContextDialog(QWidget* sheet, const QString& title)
    : QDialog(sheet, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint),
      grid_(new QGridLayout(this)) {
    setWindowTitle(title);
    setFont(platform::gothicFont(9));
    setAttribute(Qt::WA_DeleteOnClose);
    grid_->setSizeConstraint(QLayout::SetFixedSize);
}

QLineEdit* ContextDialog::addLine(const QString& caption, int maxLength) {
    // Read once before anything is added, since adding the caption raises the count and would push
    // the box a row lower.
    const int row = grid_->rowCount();
    auto* box = new QLineEdit(this);
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    // The width follows the length limit but stays between 6 and 30 letters: a three-digit box is
    // still six wide, and longer texts scroll.
    box->setMinimumWidth(QFontMetrics(font()).horizontalAdvance(QLatin1Char('M')) *
                         std::clamp(maxLength, 6, 30));
    grid_->addWidget(new QLabel(caption, this), row, 0);
    grid_->addWidget(box, row, 1);
    return box;
}

QComboBox* ContextDialog::addChoice(const QString& caption, const QStringList& items) {
    const int row = grid_->rowCount();
    auto* list = new QComboBox(this);
    for (const QString& item : items)
        list->addItem(item);
    grid_->addWidget(new QLabel(caption, this), row, 0);
    grid_->addWidget(list, row, 1, Qt::AlignLeft);
    return list;
}

void ContextDialog::finish() {
    auto* row = new QHBoxLayout;
    ok_ = new QPushButton(Msg::ok(), this);
    ok_->setDefault(true);
    auto* cancel = new QPushButton(Msg::cancel(), this);
    row->addStretch();
    row->addWidget(ok_);
    row->addWidget(cancel);
    grid_->addLayout(row, grid_->rowCount(), 0, 1, 2);
    // A callback that returns false keeps the dialog open with its entries; without a callback OK
    // simply accepts. Cancel does not ask it.
    connect(ok_, &QPushButton::clicked, this, [this] {
        if (!accepted_ || accepted_())
            accept();
    });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

LanesDialog::LanesDialog(QWidget* sheet, const QString& text, std::optional<int> first)
    : ContextDialog(sheet, Msg::lanesTitle()) {
    // Seven characters hold the longest pair, 999-999.
    lanes = addLine(Msg::lanesCaption(), 7);
    lanes->setText(text);
    firstLane = addLine(Msg::firstLaneCaption(), 3);
    if (first)
        firstLane->setText(QString::number(*first));
    finish();
}

NightDialog::NightDialog(QWidget* sheet, const QString& title)
    : ContextDialog(sheet, title) {
    venue = addLine(Msg::venue(), records::kVenueWidth);
    lanes = addLine(Msg::nightLanes(), 7);
    pattern = addLine(Msg::pattern(), records::kPatternWidth);
    patternLength = addLine(Msg::patternLength(), 3);
    // The empty kind comes first, so a new form starts on the "none" entry.
    QStringList kinds{QString()};
    kinds += records::pinsetters();
    QStringList names;
    for (const QString& k : kinds)
        names << Msg::pinsetterName(k);
    pinsetter = addChoice(Msg::pinsetter(), names);
    // The shown names are translated, so the untranslated kind travels as item data. Both lists
    // must keep the same order for the indexes to match.
    for (int i = 0; i < kinds.size(); ++i)
        pinsetter->setItemData(i, kinds[i]);
    notes = addLine(Msg::notes(), records::kNotesWidth);
    finish();
}

FileBowlerDialog::FileBowlerDialog(QWidget* sheet) : ContextDialog(sheet, Msg::fileBowlerTitle()) {
    name = addLine(Msg::bowlerName(), records::kBowlerNameWidth);
    hand = addChoice(Msg::hand(), {Msg::handName(QStringLiteral("right")),
                                   Msg::handName(QStringLiteral("left"))});
    // As with the pinsetter, the data holds the plain value behind the translated name. Right is
    // first and so preselected.
    hand->setItemData(0, QStringLiteral("right"));
    hand->setItemData(1, QStringLiteral("left"));
    finish();
}

} // namespace pinvora::sheet
