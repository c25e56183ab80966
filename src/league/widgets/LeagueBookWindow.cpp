/*
 * Builds the dialog once and then repaints it from LeagueBookModel, which holds the leagues, the
 * chosen row, the box texts and the chosen league's book. A user's action goes to the model first,
 * and redraw() then copies the model's state back into the widgets, so these keep no state of
 * their own that counts. build() must run before redraw(), which uses the widgets it creates. The
 * two save methods share one path asker and take their data from the model, not from the screen.
 * openLeagueBook() wraps the window's whole life, from reading the leagues to closing.
 */
#include "league/widgets/LeagueBookWindow.h"
#include "league/widgets/AverageChart.h"

#include "league/core/BookPage.h"
#include "league/core/LeagueMessages.h"
#include "league/widgets/BookPdf.h"
#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/HtmlPage.h"
#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/TextBoxes.h"
#include "platform/widgets/SaveDialog.h"
#include "platform/widgets/WindowPlacement.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace pinvora::league {

namespace {

using M = LeagueMessages;

// Loading and saving the place share this key; if it changes, positions already stored are no
// longer found.
const QString kPlaceKey = QStringLiteral("LeagueBook");
constexpr int kWidth = 980;
constexpr int kHeight = 660;

// The default asker tells the two kinds of file apart by the suggested name alone: "Monday.html"
// gets the page's title and filter, "Monday.pdf" the PDF's. The save methods must therefore keep
// adding those endings.
QString askWithDialog(QWidget* parent, const QString& suggested) {
    if (suggested.endsWith(QLatin1String(".html")))
        return platform::askSavePath(parent, M::htmlTitle(), suggested, M::htmlFilter());
    return platform::askSavePath(parent, M::pdfTitle(), suggested, M::pdfFilter());
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    // In a dialog, Enter pressed in a line edit would otherwise click an auto-default button, such
    // as the one that adds a league.
    b->setAutoDefault(false);
    return b;
}

// A marked night's cell is drawn on a pale red, its reason in its tool tip.
class MarkDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& index) const override {
        // The base call comes first because it fills the whole option, background included, and
        // would overwrite a brush set before it. A cell without UserRole data reads as false and
        // keeps its normal look.
        QStyledItemDelegate::initStyleOption(o, index);
        if (index.data(Qt::UserRole).toBool())
            o->backgroundBrush = QColor(255, 220, 210);
    }
};

} // namespace

// settings and ui are kept as references and must outlive the window.
LeagueBookWindow::LeagueBookWindow(platform::Database& db, platform::Settings& settings,
                                   platform::Ui& ui, QWidget* parent)
    : QDialog(parent), settings_(settings), ui_(ui), model_(db, ui), askPath_(askWithDialog),
      databaseFile_(db.path()) {
    build();
    redraw();
    platform::LoadFormPos(settings_, kPlaceKey, this);
}

LeagueBookWindow::~LeagueBookWindow() = default;

void LeagueBookWindow::build() {
    setWindowTitle(M::windowTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    // The size is fixed, so only the position is remembered between openings.
    setFixedSize(kWidth, kHeight);

    list_ = new QListWidget(this);
    connect(list_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Choosing the row the model already holds would only repeat the redraw.
        if (row == model_.chosen())
            return;
        model_.choose(row);
        redraw();
    });
    auto* form = new QFormLayout;
    // b serves as the LeagueBox value, the index into boxes_ and the index into the model's texts,
    // so the three must keep one order.
    for (int b = 0; b < kLeagueBoxes; ++b) {
        auto* e = new QLineEdit(this);
        const auto box = static_cast<LeagueBox>(b);
        // The limits count characters, as a league's checks do.
        using platform::BoxValidator;
        if (box == LeagueBox::Name)
            e->setValidator(new BoxValidator(BoxValidator::AnyText, kNameMax, e));
        else if (box == LeagueBox::Code)
            e->setValidator(new BoxValidator(BoxValidator::AnyText, kCodeMax, e));
        // textEdited fires for the user's typing but not for setText(), so redraw() can refill the
        // boxes without writing back into the model.
        connect(e, &QLineEdit::textEdited, this,
                [this, box](const QString& t) { model_.setText(box, t); });
        boxes_[size_t(b)] = e;
        form->addRow(boxCaption(box), e);
    }
    add_ = button(M::addButton(), this);
    save_ = button(M::saveButton(), this);
    remove_ = button(M::removeButton(), this);
    // The window is redrawn only when the model reports success; otherwise the typed texts stay in
    // the boxes to be corrected. Saving and removing work the same way.
    connect(add_, &QPushButton::clicked, this, [this] {
        if (model_.add())
            redraw();
    });
    connect(save_, &QPushButton::clicked, this, [this] {
        if (model_.save())
            redraw();
    });
    connect(remove_, &QPushButton::clicked, this, [this] {
        if (model_.remove())
            redraw();
    });
    auto* edit = new QHBoxLayout;
    edit->addWidget(add_);
    edit->addWidget(save_);
    edit->addWidget(remove_);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(M::leagueList(), this));
    left->addWidget(list_, 1);
    left->addLayout(form);
    left->addLayout(edit);

    rule_ = new QLabel(this);
    figures_ = new QLabel(this);
    figures_->setWordWrap(true);
    table_ = new QTableView(this);
    // The view is bound once and redraw() never touches it: new nights must reach it through this
    // model's own signals.
    table_->setModel(&model_.nights());
    table_->setItemDelegate(new MarkDelegate(table_));
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setDefaultSectionSize(20);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    chart_ = new AverageChart(this);
    chart_->setMinimumHeight(200);
    pdf_ = button(M::pdfButton(), this);
    connect(pdf_, &QPushButton::clicked, this, [this] { savePdf(); });
    html_ = button(M::htmlButton(), this);
    connect(html_, &QPushButton::clicked, this, [this] { saveHtml(); });
    QPushButton* close = button(M::closeButton(), this);
    // The local pointer named close hides the method, hence the qualified call.
    connect(close, &QPushButton::clicked, this, [this] { QDialog::close(); });
    teams_ = button(M::teamsButton(), this);
    // Stays hidden until setTeamsCommand() supplies something to open.
    teams_->hide();
    connect(teams_, &QPushButton::clicked, this, [this] {
        if (teamsCommand_)
            teamsCommand_(this);
    });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(teams_);
    bottom->addWidget(pdf_);
    bottom->addWidget(html_);
    bottom->addWidget(close);
    auto* right = new QVBoxLayout;
    right->addWidget(rule_);
    right->addWidget(figures_);
    right->addWidget(table_, 3);
    right->addWidget(chart_, 2);
    right->addLayout(bottom);

    auto* row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(right, 3);
}

// Callers change the model first; this only reads it, so it can be called again at no risk to the
// data.
void LeagueBookWindow::redraw() {
    {
        // Clearing and refilling moves the current row; unblocked, the row handler would pass such
        // a row to the model and start another redraw within this one.
        const QSignalBlocker quiet(list_);
        list_->clear();
        for (const League& l : model_.leagues())
            list_->addItem(l.name);
        list_->setCurrentRow(model_.chosen());
    }
    for (int b = 0; b < kLeagueBoxes; ++b)
        boxes_[size_t(b)]->setText(model_.texts()[size_t(b)]);
    // A negative row means no league is chosen: saving, removing and both exports are disabled,
    // while adding stays possible.
    const bool chosen = model_.chosen() >= 0;
    save_->setEnabled(chosen);
    remove_->setEnabled(chosen);
    pdf_->setEnabled(chosen);
    html_->setEnabled(chosen);
    rule_->setText(model_.ruleLine());
    QString figures = model_.figuresLine();
    if (model_.skipped() > 0)
        figures += u'\n' + M::skipped(model_.skipped());
    figures_->setText(figures);
    drawChart();
}

void LeagueBookWindow::drawChart() {
    chart_->setTexts(M::chartTitle(), M::nightsAxis(), M::averageAxis());
    // The second argument is the book's full number of nights, passed separately from the curve.
    chart_->setCurve(averageCurve(model_.book(), kChartPoints),
                     int(model_.book().nights.size()));
}

bool LeagueBookWindow::savePdf() {
    const int at = model_.chosen();
    if (at < 0)
        return false;
    const League& l = model_.leagues()[size_t(at)];
    const QString path = askPath_(this, l.name + QStringLiteral(".pdf"));
    // An empty path is a cancelled dialog, so it ends without a message.
    if (path.isEmpty())
        return false;
    if (!writeBookPdf(path, l, model_.book())) {
        ui_.message(M::pdfFailed(path));
        return false;
    }
    return true;
}

bool LeagueBookWindow::saveHtml() {
    const int at = model_.chosen();
    if (at < 0)
        return false;
    const League& l = model_.leagues()[size_t(at)];
    const QString path = askPath_(this, l.name + QStringLiteral(".html"));
    if (path.isEmpty())
        return false;
    // The database file is passed along as a path the page must not replace.
    const platform::PageWrite w = platform::writePageFile(
        path, bookPage(l, model_.book(), model_.skipped()), {databaseFile_});
    // Tested before the general failure, which would otherwise catch this case too and give the
    // less exact message.
    if (w.result == platform::PageWrite::Result::NamesInput) {
        ui_.message(M::pageNamesInput(path));
        return false;
    }
    if (w.result != platform::PageWrite::Result::Written) {
        ui_.message(M::htmlFailed(path));
        return false;
    }
    return true;
}

// The position is stored before the base call hides the window, and closed_ keeps a repeated call
// from storing it twice.
void LeagueBookWindow::done(int r) {
    if (!closed_) {
        closed_ = true;
        platform::SaveFormPos(settings_, kPlaceKey, this);
    }
    QDialog::done(r);
}

// An empty function hides the button again.
void LeagueBookWindow::setTeamsCommand(std::function<void(QWidget*)> teams) {
    teamsCommand_ = std::move(teams);
    teams_->setVisible(bool(teamsCommand_));
}

// The try block covers the constructor, so when the leagues cannot be read the error is shown and
// no window appears. exec() returns only once the window is closed, so the local object lives long
// enough.
void openLeagueBook(QWidget* parent, platform::Database& db, platform::Settings& settings,
                    platform::Ui& ui, std::function<void(QWidget*)> teams) {
    try {
        LeagueBookWindow w(db, settings, ui, parent);
        if (teams)
            w.setTeamsCommand(std::move(teams));
        w.exec();
    } catch (const platform::DbError& e) {
        ui.message(e.text());
    }
}

} // namespace pinvora::league
