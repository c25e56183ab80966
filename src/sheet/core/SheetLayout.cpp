#include "sheet/core/SheetLayout.h"

namespace pinvora::sheet {

namespace {
constexpr int kStripTop = 30;
constexpr int kStripHeight = 43;
constexpr int kFrameBoxWidth = 45;
constexpr int kMarkSize = 20;
constexpr int kPointWidth = 40;
constexpr int kPointHeight = 19;
constexpr int kFrame10DesignWidth = 900; // twips
constexpr int kTotalDesignWidth = 897;   // twips: 59.8 pixels, shown as 60
} // namespace

StripLayout stripLayout() {
    StripLayout s;
    int left = 2;
    for (int j = 0; j < 9; ++j) {
        if (j > 0)
            left = s.shape1[j - 1].left() + s.shape1[j - 1].width() - 1; // borders coincide
        s.shape1[j] = QRect(left, kStripTop, kFrameBoxWidth, kStripHeight);
        s.image1[j] = QRect(left + 2, kStripTop + 1, kMarkSize, kMarkSize);
        s.image2[j] = QRect(left + 25, kStripTop, kMarkSize, kMarkSize);
        s.text1[j] = QRect(left + 2, kStripTop + 22, kPointWidth, kPointHeight);
    }

    const QRect& s8 = s.shape1[8];
    s.shape1[9] =
        QRect(s8.left() + s8.width() - 1, kStripTop, px(kFrame10DesignWidth) + 10, kStripHeight);
    const QRect& s9 = s.shape1[9];
    s.shape1[10] =
        QRect(s9.left() + s9.width() - 1, kStripTop, px(kTotalDesignWidth), kStripHeight);
    const QRect& s10 = s.shape1[10];

    s.image1[9] = QRect(s9.left() + 5, s9.top() + 1, kMarkSize, kMarkSize);
    s.image2[9] =
        QRect(s.image1[9].left() + s.image1[9].width() + 1, s9.top(), kMarkSize, kMarkSize);
    s.image2[10] =
        QRect(s.image2[9].left() + s.image2[9].width() - 1, s9.top(), kMarkSize, kMarkSize);
    s.text1[9] = QRect(s9.left() + 2, s9.top() + 22, kPointWidth, kPointHeight);
    s.text1[10] = QRect(s10.left() + 5, s10.top() + 2, kPointWidth, kPointHeight);
    s.text1[11] = QRect(s10.left() + 5, s10.top() + 22, kPointWidth, kPointHeight);
    return s;
}

} // namespace pinvora::sheet
