/*
 * Shows the bowlers' files in a dialog and carries out the work of its buttons. The BowlerList
 * holds the data and view_ mirrors it row for row, so a row number serves as an index into
 * list_.files(). Adding and removing change list_ first and then call redraw(), whose choice of
 * row sets which buttons are enabled. A problem text from list_ is shown through ui_ and leaves
 * the view as it was.
 */
#include "team/widgets/BowlerWindow.h"

#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/SaveDialog.h"
#include "team/core/TeamMessages.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace pinvora::team {

namespace {

using M = TeamMessages;

// The default for ask_, until setFileAsker() puts another in its place. Both branches give an
// empty string on cancel, which the callers take as "do nothing".
QString askWithDialog(QWidget* parent, bool newFile) {
    return newFile
               ? platform::askSavePath(parent, M::newFileTitle(), {}, M::fileFilter(),
                                       QFileDialog::DontConfirmOverwrite)
               : QFileDialog::getOpenFileName(parent, M::chooseFileTitle(), {}, M::fileFilter());
}

// QDialog makes its push buttons auto-default, and Enter in the list would then press one of them
// besides activating the row.
QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

BowlerWindow::BowlerWindow(platform::Settings& settings, platform::Ui& ui, const QString& fileInUse,
                           QString exeFolder, SwitchSteps steps, QWidget* parent)
    : QDialog(parent), ui_(ui), list_(settings, fileInUse), exeFolder_(std::move(exeFolder)),
      steps_(std::move(steps)), ask_(askWithDialog), view_(new QListWidget(this)),
      switch_(button(M::switchButton(), this)), add_(button(M::addExistingButton(), this)),
      new_(button(M::addNewButton(), this)), remove_(button(M::removeButton(), this)) {
    setWindowTitle(M::switchTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    resize(520, 300);
    connect(switch_, &QPushButton::clicked, this, [this] { switchToChosen(); });
    connect(view_, &QListWidget::itemActivated, this, [this] { switchToChosen(); });
    connect(add_, &QPushButton::clicked, this, [this] { addExisting(); });
    connect(new_, &QPushButton::clicked, this, [this] { addNew(); });
    connect(remove_, &QPushButton::clicked, this, [this] { removeChosen(); });
    // Row -1 means nothing is chosen, and the file in use can be neither switched to nor removed
    // by button. This is connected before redraw(0) below, so the first choice of a row already
    // sets both buttons.
    connect(view_, &QListWidget::currentRowChanged, this, [this](int row) {
        const bool other = row >= 0 && !sameFile(list_.files().at(row), list_.fileInUse());
        switch_->setEnabled(other);
        remove_->setEnabled(other);
    });
    QPushButton* close = button(M::closeButton(), this);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    QPushButton* compare = button(M::compareButton(), this);
    connect(compare, &QPushButton::clicked, this, [this] {
        // Looked up at the click, so the command may be set after construction; without one the
        // button does nothing.
        if (compare_)
            compare_(this, list_.files());
    });

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {switch_, add_, new_, remove_})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(compare);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(M::bowlersCaption(), this));
    layout->addWidget(view_, 1);
    layout->addLayout(buttons);
    redraw(0);
}

void BowlerWindow::redraw(int row) {
    view_->clear();
    for (const QString& f : list_.files()) {
        auto* item = new QListWidgetItem(
            M::bowlerItem(bowlerName(f), f, sameFile(f, list_.fileInUse())), view_);
        item->setToolTip(f);
    }
    // Keeps the choice inside the list: with row 2 asked for and two files left, min(2, 1) chooses
    // row 1. An empty list gives -1, no choice.
    view_->setCurrentRow(std::min(row, int(list_.files().size()) - 1));
}

QString BowlerWindow::chosenFile() const {
    const int row = view_->currentRow();
    return row >= 0 && row < list_.files().size() ? list_.files().at(row) : QString();
}

void BowlerWindow::switchToChosen() {
    const QString file = chosenFile();
    if (file.isEmpty())
        return;
    // The dialog closes only when switchBowler reports success; otherwise it stays open with the
    // same row chosen.
    if (switchBowler(file, list_.fileInUse(), steps_, ui_))
        accept();
}

void BowlerWindow::addExisting() {
    const QString file = ask_(this, false);
    if (file.isEmpty())
        return;
    if (const auto problem = list_.add(file)) {
        ui_.message(*problem);
        return;
    }
    redraw(int(list_.files().size()) - 1);
}

void BowlerWindow::addNew() {
    QString file = ask_(this, true);
    if (file.isEmpty())
        return;
    // A name typed without a suffix gets one: "anna" becomes "anna.mdb", while "anna.old" is left
    // alone.
    if (QFileInfo(file).suffix().isEmpty())
        file += QStringLiteral(".mdb");
    if (const auto problem = list_.addNew(file, exeFolder_)) {
        ui_.message(*problem);
        return;
    }
    redraw(int(list_.files().size()) - 1);
}

void BowlerWindow::removeChosen() {
    const QString file = chosenFile();
    if (file.isEmpty())
        return;
    if (const auto problem = list_.remove(file)) {
        ui_.message(*problem);
        return;
    }
    // The row is read before redraw() clears the view, so the file that moves up into the gap is
    // chosen next.
    redraw(view_->currentRow());
}

} // namespace pinvora::team
