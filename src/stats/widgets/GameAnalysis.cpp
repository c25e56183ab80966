#include "stats/widgets/GameAnalysis.h"

#include "platform/core/Settings.h"
#include "platform/core/Ui.h"
#include "platform/widgets/Fonts.h"
#include "platform/widgets/WindowPlacement.h"
#include "stats/core/StatsMessages.h"
#include "stats/widgets/AnalysisCharts.h"

#include <QChart>
#include <QChartView>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace pinvora::stats {

namespace {

const QString kPlaceKey = QStringLiteral("GameAnalysis");
constexpr int kWidth = 960;
constexpr int kHeight = 640;
constexpr int kTrendPoints = kWidth; // at most one point per pixel

QString askWithDialog(QWidget* parent, const QString& suggested) {
    return QFileDialog::getSaveFileName(parent, StatsMessages::saveTitle(), suggested,
                                        StatsMessages::pngFilter());
}

QPushButton* button(const QString& text, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setAutoDefault(false);
    return b;
}

} // namespace

GameAnalysis::GameAnalysis(std::shared_ptr<const AnalysisFigures> figures,
                           platform::Settings& settings, platform::Ui& ui, QWidget* parent)
    : QDialog(parent), figures_(std::move(figures)), settings_(settings), ui_(ui),
      askPath_(askWithDialog) {
    build();
    platform::LoadFormPos(settings_, kPlaceKey, this);
}

GameAnalysis::~GameAnalysis() = default;

void GameAnalysis::build() {
    setWindowTitle(StatsMessages::analysisTitle());
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(platform::gothicFont(9));
    setFixedSize(kWidth, kHeight);

    tabs_ = new QTabWidget(this);
    tabs_->addTab(figuresPage(), StatsMessages::figuresTab());
    tabs_->addTab(chartPage({[](const AnalysisFigures& f) { return trendChart(f, kTrendPoints); }},
                            {QStringLiteral("trend")}),
                  StatsMessages::trendTab());
    tabs_->addTab(
        chartPage(
            {[](const AnalysisFigures& f) { return pinMapChart(f, PinMap::LeftAfterFirst); },
             [](const AnalysisFigures& f) { return pinMapChart(f, PinMap::SecondConverted); }},
            {QStringLiteral("pins-first"), QStringLiteral("pins-second")}),
        StatsMessages::pinMapTab());
    tabs_->addTab(chartPage({histogramChart}, {QStringLiteral("histogram")}),
                  StatsMessages::histogramTab());
    connect(tabs_, &QTabWidget::currentChanged, this, [this](int tab) { drawChartsOf(tab); });

    closeButton_ = button(StatsMessages::closeAnalysis(), this);
    connect(closeButton_, &QPushButton::clicked, this, [this] { close(); });
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(closeButton_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    layout->addLayout(bottom);
}

QTableWidget* GameAnalysis::lineTable(const std::vector<AnalysisLine>& lines,
                                      const QString& header) {
    auto* t = new QTableWidget(static_cast<int>(lines.size()), 2);
    t->setHorizontalHeaderLabels({header, QString()});
    t->verticalHeader()->hide();
    t->setEditTriggers(QAbstractItemView::NoEditTriggers);
    t->setSelectionMode(QAbstractItemView::NoSelection);
    t->verticalHeader()->setDefaultSectionSize(20);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        t->setItem(static_cast<int>(i), 0, new QTableWidgetItem(lines[i].caption));
        t->setItem(static_cast<int>(i), 1, new QTableWidgetItem(lines[i].value));
    }
    t->resizeColumnToContents(0);
    t->horizontalHeader()->setStretchLastSection(true);
    return t;
}

QWidget* GameAnalysis::figuresPage() {
    auto* page = new QWidget;
    figuresTable_ = lineTable(analysisLines(*figures_), StatsMessages::analysisTitle());
    leavesTable_ = lineTable(leaveLines(*figures_), StatsMessages::leavesHeader());
    pinsTable_ = lineTable(pinLines(*figures_), StatsMessages::pinsHeader());
    auto* rule = new QLabel(StatsMessages::singlePinGain() + QStringLiteral("：") +
                            StatsMessages::singlePinGainRule());
    rule->setWordWrap(true);

    auto* left = new QVBoxLayout;
    left->addWidget(figuresTable_, 1);
    left->addWidget(rule);
    auto* right = new QVBoxLayout;
    right->addWidget(leavesTable_, 3);
    right->addWidget(pinsTable_, 2);
    auto* row = new QHBoxLayout(page);
    row->addLayout(left, 1);
    row->addLayout(right, 1);
    return page;
}

QWidget* GameAnalysis::chartPage(const std::vector<ChartMaker>& charts,
                                 const std::vector<QString>& names) {
    auto* page = new QWidget;
    auto* row = new QHBoxLayout(page);
    for (std::size_t k = 0; k < charts.size(); ++k) {
        auto* view = new QChartView;
        view->setRenderHint(QPainter::Antialiasing);
        QPushButton* save = button(StatsMessages::savePng(), page);
        const std::size_t index = views_.size();
        connect(save, &QPushButton::clicked, this, [this, index] { saveChart(index); });
        views_.push_back(view);
        makers_.push_back(charts[k]);
        chartNames_.push_back(names[k]);
        saveButtons_.push_back(save);

        auto* column = new QVBoxLayout;
        column->addWidget(view, 1);
        column->addWidget(save, 0, Qt::AlignRight);
        row->addLayout(column, 1);
    }
    return page;
}

void GameAnalysis::drawChartsOf(int tab) {
    const QWidget* page = tabs_->widget(tab);
    for (std::size_t i = 0; i < views_.size(); ++i)
        if (page && page->isAncestorOf(views_[i]))
            drawChart(i);
}

void GameAnalysis::drawChart(std::size_t i) {
    if (!makers_.at(i))
        return;
    QChartView* view = views_[i];
    // The view starts with an empty chart of its own, which it lets go of.
    QChart* empty = view->chart();
    view->setChart(makers_[i](*figures_));
    delete empty;
    makers_[i] = nullptr;
}

bool GameAnalysis::saveChart(std::size_t i) {
    const QString path = askPath_(this, chartNames_.at(i) + QStringLiteral(".png"));
    if (path.isEmpty())
        return false;
    drawChart(i);
    QChartView* view = views_.at(i);
    // A chart on a tab not yet shown has no size of its own: it is drawn
    // at the size of the visible page.
    if (!view->isVisible())
        view->resize(tabs_->currentWidget()->size());
    if (!view->grab().save(path, "PNG")) {
        ui_.message(StatsMessages::saveFailed(path));
        return false;
    }
    return true;
}

void GameAnalysis::done(int r) {
    if (!closed_) {
        closed_ = true;
        platform::SaveFormPos(settings_, kPlaceKey, this);
    }
    QDialog::done(r);
}

} // namespace pinvora::stats
