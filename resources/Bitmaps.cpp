#include "resources/Bitmaps.h"

#include <QHash>
#include <QString>

// The resource data sits in a static library; nothing else refers to it, so
// the linker would leave it out unless it is registered explicitly.
static void registerBitmaps() {
    Q_INIT_RESOURCE(pinvora_bitmaps);
}

namespace pinvora::resources {

namespace {

QPixmap load(const QString& path) {
    static const bool registered = (registerBitmaps(), true);
    (void)registered;
    // The sheet asks for 120 pin pictures on every game it shows; keep each
    // picture once instead of looking the file up again each time. Never
    // freed: a pixmap must not outlive the application object.
    static auto* const cache = new QHash<QString, QPixmap>;
    auto it = cache->find(path);
    if (it == cache->end())
        it = cache->insert(path, QPixmap(path));
    return *it;
}

} // namespace

QPixmap markGlyph(int number) {
    if (number < 101 || number > 114)
        return {};
    return load(QStringLiteral(":/pinvora/marks/%1.xpm").arg(number));
}

QPixmap pinPicture(int state) {
    if (state < 1 || state > 3)
        return {};
    return load(QStringLiteral(":/pinvora/pins/%1.xpm").arg(state));
}

QIcon programIcon() {
    return QIcon(load(QStringLiteral(":/pinvora/icons/pinvora.xpm")));
}

QIcon dbFileIcon() {
    return QIcon(load(QStringLiteral(":/pinvora/icons/dbfile.xpm")));
}

} // namespace pinvora::resources
