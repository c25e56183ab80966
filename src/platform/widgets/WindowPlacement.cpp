#include "platform/widgets/WindowPlacement.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pinvora::platform {

namespace {

const QString kPosSection = QStringLiteral("FRMSet");
const QString kSizeSection = QStringLiteral("FRMSizeSet");
constexpr int kDefaultTwips = 100;
constexpr double kMaxPixels = kMaxPlacementPixels;
// The property in which SaveFormPos hands the normal frame to SaveFormSize.
const char* const kNormalFrame = "pinvoraNormalFrame";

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
    return QSize(0, 0);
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

// Until a window is first shown its frame may be unknown; at the first Show
// the frame is there, and the outer size is put right once.
class OuterSizeAtShow : public QObject {
public:
    OuterSizeAtShow(QWidget* window, QSize outer) : QObject(window), outer_(outer) {
        setObjectName(QStringLiteral("pinvoraOuterSizeAtShow"));
        window->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent()) {
            auto* w = static_cast<QWidget*>(watched);
            const QSize extra = w->frameGeometry().size() - w->geometry().size();
            if (w->frameGeometry().size() != outer_)
                w->resize(std::max(0, outer_.width() - extra.width()),
                          std::max(0, outer_.height() - extra.height()));
            w->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QSize outer_;
};

} // namespace

void LoadFormPos(Settings& settings, const QString& key, QWidget* window) {
    const QString text = settings.read(kPosSection, key);
    if (text.isEmpty()) {
        const int at = placementPixels(kDefaultTwips, 0, kMaxPixels);
        window->move(at, at);
        return;
    }
    ApplyFormPos(window, text);
}

void LoadFormSize(Settings& settings, const QString& key, QWidget* window) {
    const QString text = settings.read(kSizeSection, key);
    if (text.isEmpty())
        return; // the designed size stays
    ApplyFormSize(window, text);
}

void ApplyFormPos(QWidget* window, const QString& text) {
    const auto parts = splitPlacement(text);
    if (!parts)
        return; // not a text this program writes: the window stays where it is
    const int top = placementPixels(parts->first, -kMaxPixels, kMaxPixels);
    const int left = placementPixels(parts->second, -kMaxPixels, kMaxPixels);
    window->move(left, top);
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
    delete window->findChild<QObject*>(QStringLiteral("pinvoraOuterSizeAtShow"),
                                       Qt::FindDirectChildrenOnly);
    if (!window->isVisible())
        new OuterSizeAtShow(window, QSize(width, height));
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
