/*
 * Computes pixel rectangles for the score strip and picks a spot for the key list's window beside
 * the sheet. The strip is built left to right: each box takes its left from the one before, and
 * the marks and number boxes are offset from their own box, so a box must be set before anything
 * reads it. Both functions work from constants and arguments alone and keep no state.
 */
#include "sheet/core/SheetLayout.h"

#include <algorithm>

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
        // The step is 44 pixels, not 45: lefts run 2, 46, 90 and so on up to 354 for box 8.
        if (j > 0)
            left = s.boxes[j - 1].left() + s.boxes[j - 1].width() - 1; // borders coincide
        s.boxes[j] = QRect(left, kStripTop, kFrameBoxWidth, kStripHeight);
        s.firstMarks[j] = QRect(left + 2, kStripTop + 1, kMarkSize, kMarkSize);
        s.laterMarks[j] = QRect(left + 25, kStripTop, kMarkSize, kMarkSize);
        s.numberBoxes[j] = QRect(left + 2, kStripTop + 22, kPointWidth, kPointHeight);
    }

    const QRect& s8 = s.boxes[8];
    s.boxes[9] =
        QRect(s8.left() + s8.width() - 1, kStripTop, px(kFrame10DesignWidth) + 10, kStripHeight);
    const QRect& s9 = s.boxes[9];
    s.boxes[10] = QRect(s9.left() + s9.width() - 1, kStripTop, px(kTotalDesignWidth), kStripHeight);
    const QRect& s10 = s.boxes[10];

    s.firstMarks[9] = QRect(s9.left() + 5, s9.top() + 1, kMarkSize, kMarkSize);
    s.laterMarks[9] =
        QRect(s.firstMarks[9].left() + s.firstMarks[9].width() + 1, s9.top(), kMarkSize, kMarkSize);
    s.laterMarks[10] =
        QRect(s.laterMarks[9].left() + s.laterMarks[9].width() - 1, s9.top(), kMarkSize, kMarkSize);
    s.numberBoxes[9] = QRect(s9.left() + 2, s9.top() + 22, kPointWidth, kPointHeight);
    s.numberBoxes[10] = QRect(s10.left() + 5, s10.top() + 2, kPointWidth, kPointHeight);
    s.numberBoxes[11] = QRect(s10.left() + 5, s10.top() + 22, kPointWidth, kPointHeight);
    return s;
}

QPoint keyListPlace(const QRect& sheet, const QSize& list, const QRect& screen, int gap) {
    // QRect's right() is left + width - 1, hence the + 1 before the gap; bottom() likewise.
    const QPoint tries[] = {
        {sheet.right() + 1 + gap, sheet.top()},
        {sheet.left() - gap - list.width(), sheet.top()},
        {sheet.left(), sheet.bottom() + 1 + gap},
        {sheet.left(), sheet.top() - gap - list.height()},
    };
    if (!screen.isValid())
        return tries[0];
    for (const QPoint& at : tries) {
        if (screen.contains(QRect(at, list)))
            return at;
    }
    // Moved in from the right and bottom first, so that its top left shows.
    QPoint at = tries[0];
    // The outer max wins when the list is wider than the screen: the min then falls left of the
    // screen and is pulled back to its left edge.
    at.setX(std::max(screen.left(), std::min(at.x(), screen.right() + 1 - list.width())));
    at.setY(std::max(screen.top(), std::min(at.y(), screen.bottom() + 1 - list.height())));
    return at;
}

} // namespace pinvora::sheet
