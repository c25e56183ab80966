/*
 * Draws a window's controls from pictures kept by an earlier run, as long as the hash of each
 * control's description still matches. The constructor reads the cache file into kept_, add()
 * hands its entries out in the order of the calls, and eventFilter() draws a picture in place of
 * the control's own painting or lets the control paint itself. After the window's first paint
 * keep() runs once: if a picture was lacking or out of date, it renders them all anew with take()
 * and writes the file. index_ leads from a control to its place in pieces_.
 */
#include "platform/widgets/StillPictures.h"

#include "platform/widgets/FrameBox.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDataStream>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace pinvora::platform {

namespace {

// The file: a header, then each picture's description (its hash and length)
// and its pixels (32-bit RGB, rows of its width), in the order the controls
// were added. Every field is 4 or 8 bytes, so each picture's rows start
// 4-aligned and are drawn where they lie in the bytes read.
constexpr char kMagic[8] = {'P', 'N', 'V', 'R', 'P', 'I', 'C', 'T'};
// read() ignores a file with another number, so this has to change whenever the layout of the
// headers or pixels does.
constexpr quint32 kFormat = 1;
// Limits that read() checks before it uses a count or size from the file.
constexpr std::size_t kMaxPictures = 4096;
constexpr int kMaxSide = 8192;

// Copied to and from the file as raw memory, in the machine's own byte order.
struct Header {
    char magic[8];
    quint32 format;
    quint32 count;
    quint64 stamp;   // the program, Qt, the platform and the fonts
    quint64 content; // of every byte after the header
};
// An entry without a picture is all zeros and has no pixels after it.
struct PictureHeader {
    quint64 described; // hash of describe(); 0: no picture
    quint32 reserved;
    qint32 width, height; // device pixels
    quint32 scale;        // device pixel ratio, a whole number
};
// 8+4+4+8+8 and 8+4+4+4+4 bytes: no padding, which the raw copies and the 4-aligned rows rely on.
static_assert(sizeof(Header) == 32 && sizeof(PictureHeader) == 24);

// The same in every process (qHash is seeded for each): eight bytes at a
// time, multiplied and turned, as fast as the bytes can be read.
quint64 hashOf(QByteArrayView bytes) {
    constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
    const auto mix = [](quint64 h, quint64 word) {
        return (std::rotl(h ^ (word * kMul), 29) + word) * kMul;
    };
    // Four lanes take 32 bytes a round and are then folded into one; whole words and the tail
    // follow. 40 bytes make one round, one word and an empty tail. The length is part of the
    // start, so added zero bytes change the hash.
    quint64 lanes[4] = {0x50494354ull, 0x5045ull, quint64(bytes.size()), kMul};
    const char* p = bytes.data();
    qsizetype n = bytes.size();
    for (; n >= 32; p += 32, n -= 32)
        for (int i = 0; i < 4; ++i) {
            quint64 word;
            std::memcpy(&word, p + 8 * i, 8);
            lanes[i] = mix(lanes[i], word);
        }
    quint64 h = mix(mix(mix(lanes[0], lanes[1]), lanes[2]), lanes[3]);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        h = mix(h, word);
    }
    // At most 7 bytes are left; the zeroed word fills them up.
    quint64 tail = 0;
    std::memcpy(&tail, p, std::size_t(n));
    h = mix(h, tail);
    h ^= h >> 32;
    return h | 1; // never 0: 0 is "no picture"
}

// What every picture of this process depends on besides its control.
quint64 processStamp(const QByteArray& programStamp) {
    QByteArray s;
    // The stream writes a length before each text, so neighbouring values cannot run into each
    // other.
    QDataStream out(&s, QIODevice::WriteOnly);
    // Size and modification time stand for the build: a rebuilt program no longer accepts the old
    // file.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    out << programStamp << QByteArray(qVersion()) << QGuiApplication::platformName()
        << program.size() << program.lastModified().toMSecsSinceEpoch()
        << QFontDatabase::families();
    return hashOf(s);
}

// A whole device pixel ratio (1, 2, 3 ...): only then does a picture lie
// on the same device pixels as the control's own drawing.
int wholeScale(const QWidget* w) {
    const qreal dpr = w->devicePixelRatioF();
    const long whole = std::lround(dpr);
    // A ratio of 2 gives 2; 1.5 rounds to 2, is off by 0.5 and gives 0, which the callers take as
    // "no picture possible".
    return whole >= 1 && std::abs(dpr - qreal(whole)) < 1e-9 ? int(whole) : 0;
}

// Ends the walk up the parents in describe() and take(): whatever lies beneath such a widget is
// taken as hidden by it.
bool fillsItsBackground(const QWidget* w) {
    return w->isWindow() || w->autoFillBackground();
}

// A description, hashed as it is told (no bytes are kept: they are only
// ever compared through their hash).
class Description {
public:
    // Hashes the value's memory, so a type with padding would bring in chance bytes; tell such a
    // type part by part, as the overloads below do.
    template <class T> Description& operator<<(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        if constexpr (sizeof(T) <= 8) {
            quint64 word = 0;
            std::memcpy(&word, &value, sizeof value);
            mix(word);
        } else {
            bytes(&value, sizeof value);
        }
        return *this;
    }
    // The size goes first, so that "ab", "c" and "a", "bc" hash differently.
    Description& operator<<(const QString& text) {
        *this << text.size();
        bytes(text.utf16(), std::size_t(text.size()) * 2);
        return *this;
    }
    Description& operator<<(const QByteArray& b) {
        *this << b.size();
        bytes(b.constData(), std::size_t(b.size()));
        return *this;
    }
    // Without this overload the template would hash the pointer, an address that differs from run
    // to run.
    Description& operator<<(const char* text) { return *this << QByteArray(text); }
    Description& operator<<(const QSize& size) { return *this << size.width() << size.height(); }
    Description& operator<<(const QPoint& point) { return *this << point.x() << point.y(); }
    Description& operator<<(const QRect& rect) { return *this << rect.topLeft() << rect.size(); }
    Description& operator<<(const QMargins& m) {
        return *this << m.left() << m.top() << m.right() << m.bottom();
    }
    // The lowest bit keeps the hash off 0, which marks an empty entry in the file and a free slot
    // in paletteHash().
    quint64 hash() const { return (h_ ^ (h_ >> 32)) | 1; }

private:
    void mix(quint64 word) {
        constexpr quint64 kMul = 0x9E3779B97F4A7C15ull;
        h_ = (std::rotl(h_ ^ (word * kMul), 29) + word) * kMul;
    }
    void bytes(const void* data, std::size_t n) {
        const char* p = static_cast<const char*>(data);
        for (; n >= 8; p += 8, n -= 8) {
            quint64 word;
            std::memcpy(&word, p, 8);
            mix(word);
        }
        quint64 tail = 0;
        std::memcpy(&tail, p, n);
        // The number of bytes left, 0 to 7, goes into the top byte, so that a tail of one byte
        // differs from the same byte followed by a zero.
        mix(tail ^ (quint64(n) << 56));
    }
    quint64 h_ = 0x44455343ull;
};

// The colours of a palette, told once for each palette: a control shares
// its palette with its window or the application, or keeps one of its own
// (a copy shares its colours until it is changed).
quint64 paletteHash(const QPalette& pal) {
    // Keeps a copy of the palette, not only its hash: while the copy shares the colours they are
    // neither changed in place nor freed, so isCopyOf() cannot mistake another palette for this
    // one.
    struct Told {
        QPalette palette;
        quint64 hash = 0;
    };
    static thread_local std::array<Told, 16> told;
    static thread_local std::size_t next = 0;
    for (const Told& t : told)
        if (t.hash != 0 && pal.isCopyOf(t.palette))
            return t.hash;
    Description out;
    for (int g = 0; g < int(QPalette::NColorGroups); ++g)
        for (int r = 0; r < int(QPalette::NColorRoles); ++r) {
            const QBrush& b = pal.brush(QPalette::ColorGroup(g), QPalette::ColorRole(r));
            out << b.color().rgba64() << int(b.style());
        }
    // The slots are filled in turn: the seventeenth palette takes the place of the first.
    Told& t = told[next++ % told.size()];
    t.palette = pal;
    t.hash = out.hash();
    return t.hash;
}

// Tells what a widget's drawing depends on. A change in anything not told here goes unnoticed and
// the old picture stays in use, so it has to come in through the extra bytes of add() or the
// function given to beneath().
void describeOne(Description& out, const QWidget* w) {
    const QFont& font = w->font();
    // The mouse over it shows only where the style asks for hovering; a
    // window's own focus shows in none of its drawing.
    out << w->metaObject()->className() << w->size() << w->devicePixelRatioF() << font.family()
        << font.pointSizeF() << font.pixelSize() << int(font.weight()) << int(font.style())
        << int(font.styleStrategy()) << int(font.hintingPreference()) << int(font.stretch())
        << font.letterSpacing() << font.wordSpacing() << font.underline() << font.strikeOut()
        << font.overline() << int(font.capitalization()) << font.kerning() << font.styleName()
        << w->isEnabled() << (!w->isWindow() && w->hasFocus())
        << (w->testAttribute(Qt::WA_Hover) && w->underMouse()) << w->isActiveWindow()
        << int(w->layoutDirection()) << w->autoFillBackground() << int(w->backgroundRole())
        << int(w->foregroundRole()) << w->contentsMargins() << w->styleSheet()
        << w->style()->metaObject()->className() << w->style()->name();
    out << paletteHash(w->palette());
    // The casts do not exclude each other: a QLabel is also told as a QFrame, a FrameBox also as a
    // QGroupBox. Of an icon or a pixmap only its presence is told, not its contents.
    if (const auto* b = qobject_cast<const QAbstractButton*>(w))
        out << b->text() << b->isCheckable() << b->isChecked() << b->isDown() << b->icon().isNull()
            << b->iconSize();
    if (const auto* b = qobject_cast<const QPushButton*>(w))
        out << b->isDefault() << b->autoDefault() << b->isFlat() << (b->menu() != nullptr);
    if (const auto* f = qobject_cast<const QFrame*>(w))
        out << f->frameStyle() << f->lineWidth() << f->midLineWidth() << f->frameRect();
    if (const auto* l = qobject_cast<const QLabel*>(w))
        out << l->text() << int(l->alignment()) << l->wordWrap() << l->indent() << l->margin()
            << int(l->textFormat()) << l->pixmap().isNull() << l->hasScaledContents();
    if (const auto* g = qobject_cast<const QGroupBox*>(w))
        out << g->title() << int(g->alignment()) << g->isFlat() << g->isCheckable()
            << g->isChecked();
    if (const auto* f = qobject_cast<const FrameBox*>(w))
        out << f->highlight() << f->highlightColour().rgba64();
    // The keyboard's focus frame is drawn once the keyboard has moved it.
    out << w->window()->testAttribute(Qt::WA_KeyboardFocusChange);
}

} // namespace

StillPictures::StillPictures(QWidget* window, const QString& name, const QByteArray& stamp)
    : QObject(window), window_(window), stamp_(stamp) {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a cache folder path_ stays empty, and read() and write() do nothing. The name has to
    // differ between windows, as it alone names the file.
    if (!folder.isEmpty())
        path_ = QDir(folder).filePath(name + QStringLiteral(".pictures"));
    window->installEventFilter(this);
    // Comes last because it needs path_ and stamp_.
    read();
}

StillPictures::~StillPictures() = default;

// Hashes the control and then what shows through from beneath it, up to the first parent that
// fills its background. take() walks the same widgets, and the two have to stay alike: a widget
// drawn but not told would leave stale pictures in use.
quint64 StillPictures::describe(const QWidget* control, const QByteArray& extra) const {
    Description out;
    describeOne(out, control);
    out << extra;
    // Beneath it: each parent's own drawing, and the earlier controls', where
    // it lies.
    std::vector<const QWidget*> found;
    for (const QWidget* c = control; !fillsItsBackground(c);) {
        const QWidget* p = c->parentWidget();
        if (!p)
            break;
        const QRect area(control->mapTo(p, QPoint()), control->size());
        // The position counts too: the same control moved elsewhere lies over another part of its
        // parent.
        out << area.topLeft();
        describeOne(out, p);
        found.clear();
        // The result is hashed as well. take() gives a picture only when under() is true, so an
        // unknown control turning up beneath changes the hash and the old picture is not used.
        out << under(p, c, area, found);
        for (const QWidget* w : found) {
            out << w->geometry();
            describeOne(out, w);
            // under() finds only widgets that are in beneath_, so this is the function given to
            // beneath().
            out << beneath_.value(w).describes();
        }
        c = p;
    }
    return out.hash();
}

// The file names no controls: the n-th one added gets the n-th entry, so the calls have to come in
// the same order in each run. A null or already added control is ignored.
void StillPictures::add(QWidget* control, const QByteArray& extra) {
    if (!control || index_.contains(control))
        return;
    Piece piece;
    piece.control = control;
    piece.extra = extra;
    if (pieces_.size() < kept_.size()) {
        piece.described = kept_[pieces_.size()].first;
        piece.picture = kept_[pieces_.size()].second;
        // An empty entry was one the last taking could not get; marked so, it does not make keep()
        // take everything again.
        piece.untakeable = piece.picture.isNull();
    }
    index_.insert(control, pieces_.size());
    pieces_.push_back(std::move(piece));
    control->installEventFilter(this);
}

// Makes a widget known as one that may lie under a control. The region is where it draws, in its
// own coordinates; describes has to be callable, as describe() calls it without a check.
void StillPictures::beneath(const QWidget* control, const QRegion& region,
                            std::function<QByteArray()> describes) {
    beneath_.insert(control, Beneath{region, std::move(describes)});
}

// Collects the children of parent that lie below above and draw within area, given in the parent's
// coordinates. False as soon as a visible one touching the area is not in beneath_, since nothing
// is known of its drawing.
bool StillPictures::under(const QWidget* parent, const QObject* above, const QRect& area,
                          std::vector<const QWidget*>& found) const {
    for (const QObject* o : parent->children()) {
        // children() runs from the bottom of the stack to the top, so the rest lies over the
        // control.
        if (o == above)
            break;
        const auto* w = qobject_cast<const QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || !w->geometry().intersects(area))
            continue;
        const auto known = beneath_.constFind(w);
        if (known == beneath_.cend())
            return false;
        // The area moves into the widget's coordinates: with w at (10, 10), a corner at (15, 20)
        // becomes (5, 10). A known widget that draws nothing there is left out, which is no
        // failure.
        if (known->region.intersects(area.translated(-w->pos())))
            found.push_back(w);
    }
    return true;
}

int StillPictures::drawnFromPictures() const {
    // drawn holds the outcome of a control's latest paint: 1 from the picture, -1 by itself.
    return int(
        std::count_if(pieces_.begin(), pieces_.end(), [](const Piece& p) { return p.drawn == 1; }));
}

int StillPictures::drawnThemselves() const {
    return int(std::count_if(pieces_.begin(), pieces_.end(),
                             [](const Piece& p) { return p.drawn == -1; }));
}

bool StillPictures::eventFilter(QObject* watched, QEvent* event) {
    // While keep() renders, the controls have to paint themselves, or an old picture would be
    // copied into the new one.
    if (event->type() != QEvent::Paint || taking_)
        return false;
    if (watched == window_) {
        if (!firstPaintSeen_) {
            // Set for good, so keep() is started once. With this as its context, the timer's call
            // is dropped if the object goes first.
            firstPaintSeen_ = true;
            // Once this paint is done: the pictures of whatever drew itself.
            QTimer::singleShot(0, this, [this] {
                emit firstPaintDone();
                keep();
            });
        }
        return false;
    }
    const auto at = index_.constFind(watched);
    if (at == index_.cend())
        return false;
    Piece& piece = pieces_[*at];
    QWidget* w = piece.control;
    const int scale = wholeScale(w);
    // describe() comes last as the costliest test. Sizes are compared in device pixels: a control
    // of 100 by 30 at scale 2 needs a picture of 200 by 60.
    if (!w || piece.picture.isNull() || scale == 0 || piece.picture.size() != w->size() * scale ||
        piece.described != describe(w, piece.extra)) {
        piece.drawn = -1;
        return false;
    }
    QPainter p(w);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint(0, 0), piece.picture);
    piece.drawn = 1;
    // Stops the event, so that the control does not paint over the picture.
    return true;
}

// Renders the control together with all that shows beneath it. The image is null when the pixel
// ratio is not whole, the control is hidden, empty or a window, no parent fills its background, or
// an unknown widget lies beneath.
QImage StillPictures::take(const QWidget* control) const {
    const int scale = wholeScale(control);
    if (scale == 0 || !control->isVisible() || control->isWindow() || control->size().isEmpty())
        return {};
    // The parents whose drawing lies beneath it, down to the first that
    // fills its background, each with the earlier controls beneath it.
    struct Level {
        QWidget* parent;
        std::vector<const QWidget*> under;
    };
    // Gathered in full before anything is rendered, from the nearest parent outwards.
    std::vector<Level> levels;
    for (const QWidget* c = control; !fillsItsBackground(c);) {
        QWidget* p = c->parentWidget();
        if (!p)
            return {};
        Level level{p, {}};
        if (!under(p, c, QRect(control->mapTo(p, QPoint()), control->size()), level.under))
            return {};
        levels.push_back(std::move(level));
        c = p;
    }
    // The pixels start out undefined; the outermost level, or the control itself when it fills its
    // background, covers them first.
    QImage picture(control->size() * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    const auto flags = [](const QWidget* w) {
        // For a widget that does not fill its background the flag would paint over what lies
        // beneath it.
        return fillsItsBackground(w) ? QWidget::DrawWindowBackground : QWidget::RenderFlags();
    };
    // Backwards, from the outermost parent to the nearest, as they lie on the screen. Neither flag
    // draws children, so each widget enters the picture by its own call.
    for (auto it = levels.rbegin(); it != levels.rend(); ++it) {
        const QRect area(control->mapTo(it->parent, QPoint()), control->size());
        it->parent->render(&picture, QPoint(), QRegion(area), flags(it->parent));
        for (const QWidget* w : it->under) {
            // The part of w under the control, in w's coordinates. With the area at (15, 20), 40
            // by 10, and w at (25, 10), 100 by 30, it is (0, 10), 30 by 10, and is drawn at (10,
            // 0) of the picture.
            const QRect part = area.translated(-w->pos()) & w->rect();
            const_cast<QWidget*>(w)->render(&picture, part.topLeft() + w->pos() - area.topLeft(),
                                            QRegion(part), flags(w));
        }
    }
    // Last, over everything beneath. Its own children are not in the picture and go on painting
    // themselves.
    const_cast<QWidget*>(control)->render(
        &picture, QPoint(), QRegion(),
        control->autoFillBackground() ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    return picture;
}

void StillPictures::keep() {
    // Only a picture that could be taken and was not drawn calls for taking
    // them again (one that cannot be taken was found so by the last taking).
    if (std::none_of(pieces_.begin(), pieces_.end(),
                     [](const Piece& p) { return p.drawn == -1 && !p.untakeable; }))
        return;
    taking_ = true;
    // Every piece is taken anew, because write() replaces the whole file. The description is
    // hashed right after the rendering, so that both belong to the same state.
    for (Piece& piece : pieces_) {
        piece.picture = piece.control ? take(piece.control) : QImage();
        piece.untakeable = piece.picture.isNull();
        piece.described = piece.picture.isNull() ? 0 : describe(piece.control, piece.extra);
    }
    taking_ = false;
    // The signal carries whether the file was written; even if not, the new pictures serve the
    // later paints of this run.
    emit kept(write());
}

bool StillPictures::write() const {
    if (path_.isEmpty() || !QDir().mkpath(QFileInfo(path_).path()))
        return false;
    QByteArray body;
    for (const Piece& piece : pieces_) {
        PictureHeader h{};
        const QImage& image = piece.picture;
        if (!image.isNull()) {
            h.described = piece.described;
            h.width = image.width();
            h.height = image.height();
            h.scale = quint32(std::lround(image.devicePixelRatio()));
        }
        // Written without a picture too, so that the entries after it keep their places. A picture
        // of 200 by 60 takes 24 + 48000 bytes.
        body.append(reinterpret_cast<const char*>(&h), sizeof h);
        for (int y = 0; y < h.height; ++y)
            body.append(reinterpret_cast<const char*>(image.constScanLine(y)),
                        qsizetype(h.width) * 4);
    }
    Header header{};
    std::memcpy(header.magic, kMagic, sizeof kMagic);
    header.format = kFormat;
    header.count = quint32(pieces_.size());
    header.stamp = processStamp(stamp_);
    header.content = hashOf(body);
    // QSaveFile replaces the old file only in commit(). A failed open or short write ends the
    // chain before that, and the old file stays.
    QSaveFile file(path_);
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(&header), sizeof header) == sizeof header &&
           file.write(body) == body.size() && file.commit();
}

// kept_ is set only at the very end, so a file that fails any check gives no pictures at all.
void StillPictures::read() {
    if (path_.isEmpty())
        return;
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return; // none yet: every control paints itself
    // Held in a member because the images below point into these bytes without copying them; they
    // must stay unchanged while any such image is in use.
    fileBytes_ = file.readAll();
    const char* const data = fileBytes_.constData();
    const qsizetype size = fileBytes_.size();
    Header header{};
    if (size < qsizetype(sizeof header))
        return;
    std::memcpy(&header, data, sizeof header);
    // The quick tests stand before the hash over the whole file, and the stamp, which lists the
    // fonts, comes last.
    if (std::memcmp(header.magic, kMagic, sizeof kMagic) != 0 || header.format != kFormat ||
        header.count > kMaxPictures ||
        header.content != hashOf(QByteArrayView(data + sizeof header, size - sizeof header)) ||
        header.stamp != processStamp(stamp_))
        return; // damaged, or of another program, Qt or set of fonts
    std::vector<std::pair<quint64, QImage>> pictures;
    qsizetype at = sizeof header;
    for (quint32 i = 0; i < header.count; ++i) {
        PictureHeader h{};
        if (size - at < qsizetype(sizeof h))
            return;
        std::memcpy(&h, data + at, sizeof h);
        at += sizeof h;
        // Width and height are both 0 or both positive; the scale matters only for a picture.
        if (h.width < 0 || h.height < 0 || h.width > kMaxSide || h.height > kMaxSide ||
            (h.width > 0) != (h.height > 0) || (h.width > 0 && (h.scale < 1 || h.scale > 8)))
            return;
        // With both sides at the limit this is 268435456 bytes. Comparing with size - at, not
        // adding to at, keeps the check below from overflowing.
        const qsizetype bytes = qsizetype(h.width) * h.height * 4;
        if (size - at < bytes)
            return;
        if (h.width == 0) {
            // An empty pair holds the place, so that the next entries still meet their controls.
            pictures.emplace_back();
            continue;
        }
        QImage image(reinterpret_cast<const uchar*>(data + at), h.width, h.height, h.width * 4,
                     QImage::Format_RGB32);
        image.setDevicePixelRatio(h.scale);
        pictures.emplace_back(h.described, image);
        at += bytes;
    }
    // Bytes left over mean that the count and the contents disagree.
    if (at != size)
        return;
    kept_ = std::move(pictures);
}

} // namespace pinvora::platform
