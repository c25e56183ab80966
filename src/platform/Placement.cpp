#include "platform/Placement.h"
#include "platform/Settings.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <string>

namespace pinvora::platform {

namespace {

const QString kPosSection = QStringLiteral("FRMSet");
const QString kSizeSection = QStringLiteral("FRMSizeSet");
constexpr int kDefaultTwips = 100;
// Positions outside this range (in pixels) cannot be meant; a hand-edited
// or damaged text is clamped to it instead of moving the window to nowhere.
constexpr double kMaxPixels = 1000000.0;
// The property in which SaveFormPos hands the normal frame to SaveFormSize.
const char* const kNormalFrame = "pinvoraNormalFrame";

int twipsToPixels(double twips, double lo, double hi) {
    double px = twips / kTwipsPerPixel;
    if (std::isnan(px))
        px = 0;
    px = std::clamp(px, lo, hi);
    return int(std::lround(px));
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

QString placementText(long long first, long long second) {
    return displayNumber(first) + QLatin1Char('.') + displayNumber(second);
}

} // namespace

QString displayNumber(long long n) {
    return n >= 0 ? QLatin1Char(' ') + QString::number(n) : QString::number(n);
}

double leadingNumber(const QString& s) {
    int i = 0;
    const int n = int(s.size());
    while (i < n && (s[i] == QLatin1Char(' ') || s[i] == QLatin1Char('\t')))
        ++i;
    std::string text;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-'))) {
        if (s[i] == QLatin1Char('-'))
            text += '-';
        ++i;
    }
    bool point = false, digits = false;
    for (; i < n; ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            text += char(c.unicode());
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            text += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!digits)
        return 0;
    double v = std::strtod(text.c_str(), nullptr);
    if (std::isinf(v))
        v = v > 0 ? DBL_MAX : -DBL_MAX;
    return v;
}

std::optional<std::pair<double, double>> splitPlacement(const QString& text) {
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point < 0)
        return std::nullopt;
    return std::make_pair(leadingNumber(text.left(point)), leadingNumber(text.mid(point + 1)));
}

QString StrBeforeLast(QChar ch, const QString& s) {
    const qsizetype i = s.lastIndexOf(ch);
    return i < 0 ? s : s.left(i);
}

void LoadFormPos(Settings& settings, const QString& key, QWidget* window) {
    const QString text = settings.read(kPosSection, key);
    if (text.isEmpty()) {
        const int px = twipsToPixels(kDefaultTwips, 0, kMaxPixels);
        window->move(px, px);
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
    const int top = twipsToPixels(parts->first, -kMaxPixels, kMaxPixels);
    const int left = twipsToPixels(parts->second, -kMaxPixels, kMaxPixels);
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
    const int height = twipsToPixels(parts->first, 0, limit.height() + extra.height());
    const int width = twipsToPixels(parts->second, 0, limit.width() + extra.width());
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

namespace {

// Half to even, with the result kept inside the range of a 32-bit integer.
int roundHalfEven32(double x) {
    const double f = std::floor(x);
    const double diff = x - f;
    double r;
    if (diff < 0.5)
        r = f;
    else if (diff > 0.5)
        r = f + 1;
    else
        r = std::fmod(f, 2.0) == 0 ? f : f + 1;
    r = std::clamp(r, double(std::numeric_limits<int>::min()),
                   double(std::numeric_limits<int>::max()));
    return int(r);
}

} // namespace

std::pair<int, int> centredPosition(int desktopRight, int desktopBottom, int windowWidth,
                                    int windowHeight) {
    const int top = roundHalfEven32(desktopBottom / 2.0 - windowHeight / 2.0);
    const int left = roundHalfEven32(desktopRight / 2.0 - windowWidth / 2.0);
    return {std::max(0, left), std::max(0, top)};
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
