/*
 * Lets the user edit the definitions as plain texts and hands back a checked copy. The constructor
 * fills the fields through definitionTexts, and accept reads them back through
 * definitionsFromTexts. Only a reading without problems reaches chosen_, which until then holds
 * the definitions the dialog was opened with.
 */
#include "stats/widgets/DefinitionsDialog.h"

#include "platform/core/Ui.h"
#include "stats/core/StatsMessages.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>

namespace pinvora::stats {

DefinitionsDialog::DefinitionsDialog(const AnalysisDefinitions& shown, platform::Ui& ui,
                                     QWidget* parent)
    : QDialog(parent), ui_(ui), chosen_(shown) {
    using M = StatsMessages;
    setWindowTitle(M::definitionsTitle());
    babySplits_ = new QCheckBox(M::babySplitsBox(), this);
    strikeChances_ = new QComboBox(this);
    strikeChances_->addItems({M::strikeChancesFreshRacksChoice(), M::strikeChancesFramesChoice()});
    leftOut_ = new QLineEdit(this);
    pocketRight_ = new QLineEdit(this);
    pocketLeft_ = new QLineEdit(this);
    auto* form = new QFormLayout;
    form->addRow(babySplits_);
    form->addRow(M::strikeChancesLabel(), strikeChances_);
    form->addRow(M::leftOutLabel(), leftOut_);
    form->addRow(M::pocketLeavesLabel(M::rightHand()), pocketRight_);
    form->addRow(M::pocketLeavesLabel(M::leftHand()), pocketLeft_);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    setTexts(definitionTexts(shown));
}

DefinitionTexts DefinitionsDialog::texts() const {
    // The index stands for the choice, 0 for fresh racks and 1 for frames, so the order of
    // addItems must agree with this line and with setTexts.
    return {babySplits_->isChecked(), strikeChances_->currentIndex() == 1, leftOut_->text(),
            pocketRight_->text(), pocketLeft_->text()};
}

void DefinitionsDialog::setTexts(const DefinitionTexts& t) {
    babySplits_->setChecked(t.babySplits);
    strikeChances_->setCurrentIndex(t.frames ? 1 : 0);
    leftOut_->setText(t.leftOut);
    pocketRight_->setText(t.pocketRight);
    pocketLeft_->setText(t.pocketLeft);
}

void DefinitionsDialog::accept() {
    const DefinitionsRead r = definitionsFromTexts(texts());
    // Every problem goes into one message, a line each; chosen_ and the typed texts stay as they
    // were.
    if (!r.problems.empty()) {
        QStringList all;
        for (const QString& p : r.problems)
            all << p;
        ui_.message(all.join(u'\n'));
        return;
    }
    // Set before QDialog::accept, which emits accepted: the analysis window reads chosen() in the
    // slot of that signal.
    chosen_ = r.definitions;
    QDialog::accept();
}

} // namespace pinvora::stats
