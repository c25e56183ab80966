#include "platform/widgets/WindowPlacement.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pinvora::platform {

namespace {

const QString kPosSection = QStringLiteral("FRMSet");
const QString kSizeSection = QStringLiteral("FRMSizeSet");
constexpr int kDefaultTwips = 100;
constexpr int kUsualTitleHeight = 20;
constexpr double kMaxPixels = kMaxPlacementPixels;
// The property in which SaveFormPos hands the normal frame to SaveFormSize.
const char* const kNormalFrame = "pinvoraNormalFrame";
const char* const kOuterSizeFixer = "pinvoraOuterSizeOnceFramed";
constexpr int kFramePollMs = 10;
constexpr int kFramePolls = 200; // two seconds

// The frame of the last window of the program seen framed: the guess for a
// window about to be shown while no other one is.
QSize& lastFrameExtra() {
    static QSize extra(0, 0);
    return extra;
}

// The frame's extra size over the client area. Before a window is first
// shown its frame is not known yet; then another shown window of the
// program, which has the same decorations, tells it.
QSize frameExtra(const QWidget* window) {
    auto extra = [](const QWidget* w) { return w->frameGeometry().size() - w->geometry().size(); };
    if (window->isVisible())
        return extra(window);
    if (const QWidget* w = QApplication::activeWindow(); w && w != window && w->isVisible())
        return extra(w);
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible() && !w->isMinimized()) {
            const QSize e = extra(w);
            if (!e.isEmpty())
                return e;
        }
    return lastFrameExtra();
}

// The outer rectangle of the window in its normal state, even while it is
// maximised or minimised.
QRect normalFrame(const QWidget* window) {
    const QRect frame = window->frameGeometry();
    if (!(window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)))
        return frame;
    const QRect normal = window->normalGeometry();
    if (!normal.isValid())
        return frame;
    const QRect client = window->geometry();
    const int left = client.left() - frame.left();
    const int top = client.top() - frame.top();
    const int right = frame.right() - client.right();
    const int bottom = frame.bottom() - client.bottom();
    return normal.adjusted(-left, -top, right, bottom);
}

// The outer size a stored size asks for is put right once the window manager
// has framed the window: before that (at the first Show, under a real window
// manager) the frame is not known and the window would open as large inside
// as it was outside. Looked at on the window's own events and on a short
// timer; a window that has no frame after a while has none to allow for.
class OuterSizeOnceFramed : public QObject {
public:
    OuterSizeOnceFramed(QWidget* window, QSize outer) : QObject(window), outer_(outer) {
        setObjectName(QString::fromLatin1(kOuterSizeFixer));
        window->installEventFilter(this);
        timer_.setInterval(kFramePollMs);
        connect(&timer_, &QTimer::timeout, this, [this] { check(); });
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != parent())
            return false;
        switch (event->type()) {
        case QEvent::Show:
            timer_.start();
            check();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Paint:
            if (timer_.isActive())
                check();
            break;
        default:
            break;
        }
        return false;
    }

private:
    void check() {
        auto* w = static_cast<QWidget*>(parent());
        const QSize extra = w->frameGeometry().size() - w->geometry().size();
        const bool framed = extra.width() > 0 || extra.height() > 0;
        if (!framed && ++polls_ < kFramePolls)
            return;
        if (framed) {
            lastFrameExtra() = extra;
            if (w->frameGeometry().size() != outer_)
                w->resize(std::max(0, outer_.width() - extra.width()),
                          std::max(0, outer_.height() - extra.height()));
        }
        timer_.stop();
        w->removeEventFilter(this);
        deleteLater();
    }

    QSize outer_;
    QTimer timer_;
    int polls_ = 0;
};

// A place stored on a larger desktop or another screen is brought back to
// where the window's title bar can be reached.
QPoint onSomeScreen(const QWidget* window, QPoint topLeft) {
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->availableGeometry();
    const QSize extra = window->isVisible() ? QSize(0, 0) : frameExtra(window);
    const QRect frame(topLeft, window->frameGeometry().size() + extra);
    // The title bar: the frame above the client area, or while there is none
    // known a bar of the usual height.
    const int title = std::max(kUsualTitleHeight, extra.height() - extra.width() / 2);
    return reachablePlace(frame, title, screens);
}

} // namespace

void LoadFormPos(Settings& settings, const QString& key, QWidget* window) {
    ApplyFormPos(window, settings.read(kPosSection, key));
}

void LoadFormSize(Settings& settings, const QString& key, QWidget* window) {
    const QString text = settings.read(kSizeSection, key);
    if (text.isEmpty())
        return; // the designed size stays
    ApplyFormSize(window, text);
}

void ApplyFormPos(QWidget* window, const QString& text) {
    // Nothing stored, or not a text this program writes: the defaults.
    const auto parts = splitPlacement(text);
    const double topTwips = parts ? parts->first : kDefaultTwips;
    const double leftTwips = parts ? parts->second : kDefaultTwips;
    const int top = placementPixels(topTwips, -kMaxPixels, kMaxPixels);
    const int left = placementPixels(leftTwips, -kMaxPixels, kMaxPixels);
    window->move(onSomeScreen(window, QPoint(left, top)));
}

void ApplyFormSize(QWidget* window, const QString& text) {
    const auto parts = splitPlacement(text);
    if (!parts)
        return;
    // A window cannot be larger than the desktop (as the window manager
    // would have it); a huge stored number would otherwise ask for a huge
    // backing store.
    QSize limit{int(kMaxPixels), int(kMaxPixels)};
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        limit = screen->virtualGeometry().size();
    const QSize extra = frameExtra(window);
    const int height = placementPixels(parts->first, 0, limit.height() + extra.height());
    const int width = placementPixels(parts->second, 0, limit.width() + extra.width());
    // The stored size is the frame's outer size.
    window->resize(std::max(0, width - extra.width()), std::max(0, height - extra.height()));
    delete window->findChild<QObject*>(QString::fromLatin1(kOuterSizeFixer),
                                       Qt::FindDirectChildrenOnly);
    if (!window->isVisible())
        new OuterSizeOnceFramed(window, QSize(width, height));
}

void SaveFormPos(Settings& settings, const QString& key, QWidget* window) {
    const QRect frame = normalFrame(window);
    if (window->windowState() &
        (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) {
        window->showNormal();
        // The window manager may take a moment to restore the normal
        // geometry; SaveFormSize uses the frame worked out here.
        window->setProperty(kNormalFrame, frame);
    } else {
        window->setProperty(kNormalFrame, QVariant());
    }
    settings.write(
        kPosSection, key,
        placementText(qint64(frame.top()) * kTwipsPerPixel, qint64(frame.left()) * kTwipsPerPixel));
}

void SaveFormSize(Settings& settings, const QString& key, QWidget* window) {
    QRect frame = window->frameGeometry();
    const QVariant handed = window->property(kNormalFrame);
    if (handed.isValid()) {
        frame = handed.toRect();
        window->setProperty(kNormalFrame, QVariant());
    }
    settings.write(kSizeSection, key,
                   placementText(qint64(frame.height()) * kTwipsPerPixel,
                                 qint64(frame.width()) * kTwipsPerPixel));
}

void CentreOnDesktop(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect desk = screen->geometry();
    const QSize outer =
        window->frameGeometry().size() + (window->isVisible() ? QSize() : frameExtra(window));
    const auto [left, top] = centredPosition(desk.x() + desk.width(), desk.y() + desk.height(),
                                             outer.width(), outer.height());
    window->move(left, top);
}

} // namespace pinvora::platform
