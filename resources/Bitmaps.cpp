#include "resources/Bitmaps.h"

#include <array>

// The XPM files are C arrays: compiled in, they are read by Qt's own XPM
// reader straight from memory, with no file look-up and no image plugin.
namespace xpm {
#include "resources/icons/dbfile.xpm"
#include "resources/icons/pinvora.xpm"
#include "resources/marks/101.xpm"
#include "resources/marks/102.xpm"
#include "resources/marks/103.xpm"
#include "resources/marks/104.xpm"
#include "resources/marks/105.xpm"
#include "resources/marks/106.xpm"
#include "resources/marks/107.xpm"
#include "resources/marks/108.xpm"
#include "resources/marks/109.xpm"
#include "resources/marks/110.xpm"
#include "resources/marks/111.xpm"
#include "resources/marks/112.xpm"
#include "resources/marks/113.xpm"
#include "resources/marks/114.xpm"
#include "resources/pins/1.xpm"
#include "resources/pins/2.xpm"
#include "resources/pins/3.xpm"
} // namespace xpm

namespace pinvora::resources {

namespace {

using Xpm = const char* const*;

constexpr std::array<Xpm, 14> kMarks = {xpm::mark_101, xpm::mark_102, xpm::mark_103, xpm::mark_104,
                                        xpm::mark_105, xpm::mark_106, xpm::mark_107, xpm::mark_108,
                                        xpm::mark_109, xpm::mark_110, xpm::mark_111, xpm::mark_112,
                                        xpm::mark_113, xpm::mark_114};
constexpr std::array<Xpm, 3> kPins = {xpm::pin_1, xpm::pin_2, xpm::pin_3};

// The sheet asks for 120 pin pictures on every game it shows; each picture
// is made once. Never freed: a pixmap must not outlive the application
// object.
template <std::size_t N> QPixmap cached(const std::array<Xpm, N>& data, std::size_t i) {
    static auto* const pixmaps = new std::array<QPixmap, N>;
    QPixmap& p = (*pixmaps)[i];
    if (p.isNull())
        p = QPixmap(data[i]);
    return p;
}

QPixmap icon(Xpm data, int which) {
    static auto* const icons = new std::array<QPixmap, 2>;
    QPixmap& p = (*icons)[static_cast<std::size_t>(which)];
    if (p.isNull())
        p = QPixmap(data);
    return p;
}

} // namespace

QPixmap markGlyph(int number) {
    if (number < 101 || number > 114)
        return {};
    return cached(kMarks, static_cast<std::size_t>(number - 101));
}

QPixmap pinPicture(int state) {
    if (state < 1 || state > 3)
        return {};
    return cached(kPins, static_cast<std::size_t>(state - 1));
}

QIcon programIcon() {
    return QIcon(icon(xpm::pinvora, 0));
}

QIcon dbFileIcon() {
    return QIcon(icon(xpm::dbfile, 1));
}

} // namespace pinvora::resources
