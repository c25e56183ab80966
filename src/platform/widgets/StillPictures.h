#pragma once
// Pictures of a window's controls that look the same at every start
// (captions, frames, buttons at rest), kept in the user's cache folder:
// a later start draws each of them as one picture instead of laying out,
// shaping and rasterising its text again.
//
// A control's picture is its pixels as the window shows them just after it
// has drawn itself (what lies beneath it included, its own controls not).
// It is drawn only while everything that drawing reads is as it was when the
// picture was taken (see describe()): otherwise, and with no file or a
// damaged one, the control paints itself as ever, and once the window's
// first paint is done the pictures are taken again and the file rewritten.

#include <QByteArray>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QRegion>
#include <QString>

#include <functional>
#include <vector>

class QWidget;

namespace pinvora::platform {

class StillPictures : public QObject {
    Q_OBJECT
public:
    // window: the window whose controls are added; name: the file's name in
    // the cache folder; stamp: what names this build of the program (its
    // version), so that a new program paints afresh.
    StillPictures(QWidget* window, const QString& name, const QByteArray& stamp);
    ~StillPictures() override;

    // A control to draw from its picture. extra: whatever else its own
    // painting reads that describe() does not know of.
    void add(QWidget* control, const QByteArray& extra = {});
    // A control that may lie beneath added ones: it draws nothing outside
    // `region` (its own coordinates), and what it draws there is what its
    // class, size and palette and `describes()` say. An added control above
    // it is kept with its drawing beneath; above any other control that
    // draws where it lies, none is kept.
    void beneath(const QWidget* control, const QRegion& region,
                 std::function<QByteArray()> describes);

    // The file in the user's cache folder.
    QString filePath() const { return path_; }
    // The controls the last paints drew from pictures, and those they drew
    // themselves (each control's last paint counted).
    int drawnFromPictures() const;
    int drawnThemselves() const;

signals:
    // The window's first paint is done; its pictures are taken after this.
    void firstPaintDone();
    // The pictures were taken again and the file written (false: it could
    // not be written; the pictures are used all the same until the end).
    void kept(bool written);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Piece {
        QPointer<QWidget> control;
        QByteArray extra;
        quint64 described = 0; // describe() when its picture was taken
        QImage picture;
        int drawn = 0;           // 1: from its picture, -1: by itself
        bool untakeable = false; // no picture of it could be taken
    };

    void read();
    void keep();
    bool write() const;
    // What a control's look depends on: its class, size, scale, font,
    // palette, texts, state and style, and the same of each parent and
    // earlier control whose drawing lies beneath it, down to the first
    // parent that fills its background.
    // Its hash, never 0.
    quint64 describe(const QWidget* control, const QByteArray& extra) const;
    QImage take(const QWidget* control) const;
    // The earlier controls of parent that draw into area (parent's
    // coordinates) beneath `above`; false when one of them draws there
    // unannounced.
    bool under(const QWidget* parent, const QObject* above, const QRect& area,
               std::vector<const QWidget*>& found) const;

    QPointer<QWidget> window_;
    QString path_;
    QByteArray stamp_;
    std::vector<Piece> pieces_;
    QHash<const QObject*, std::size_t> index_;
    struct Beneath {
        QRegion region;
        std::function<QByteArray()> describes;
    };
    QHash<const QWidget*, Beneath> beneath_;
    // From the file: each picture's description and pixels, in the order
    // the controls were added.
    std::vector<std::pair<quint64, QImage>> kept_;
    QByteArray fileBytes_;
    bool taking_ = false;
    bool firstPaintSeen_ = false;
};

} // namespace pinvora::platform
