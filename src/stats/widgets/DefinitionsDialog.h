#pragma once
// The definitions dialog of the analysis window: whether 2-7 and 3-10 are
// splits, which first balls are strike chances, the attribute codes whose
// games are left out and the pocket leaves of each hand. It draws
// DefinitionTexts and reads them back (DefinitionStore.h); OK with a
// problem tells it and keeps the dialog open.

#include "stats/core/DefinitionStore.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace pinvora::platform {
class Ui;
}

namespace pinvora::stats {

class DefinitionsDialog : public QDialog {
    Q_OBJECT
public:
    DefinitionsDialog(const AnalysisDefinitions& shown, platform::Ui& ui, QWidget* parent = nullptr);

    DefinitionTexts texts() const;
    void setTexts(const DefinitionTexts& t);
    // The definitions once accepted.
    const AnalysisDefinitions& chosen() const { return chosen_; }

    QCheckBox* babySplitsBox() const { return babySplits_; }
    QComboBox* strikeChancesBox() const { return strikeChances_; }
    QLineEdit* leftOutEdit() const { return leftOut_; }
    QLineEdit* pocketRightEdit() const { return pocketRight_; }
    QLineEdit* pocketLeftEdit() const { return pocketLeft_; }

    void accept() override;

private:
    platform::Ui& ui_;
    AnalysisDefinitions chosen_;
    QCheckBox* babySplits_ = nullptr;
    QComboBox* strikeChances_ = nullptr;
    QLineEdit* leftOut_ = nullptr;
    QLineEdit* pocketRight_ = nullptr;
    QLineEdit* pocketLeft_ = nullptr;
};

} // namespace pinvora::stats
