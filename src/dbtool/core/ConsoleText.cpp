/*
 * Text written to the device goes through writeData(), which puts back a byte held from the write
 * before, has shownControls() replace the control characters, and sends the result to the target
 * stream at once.
 */
#include "dbtool/core/ConsoleText.h"

#include <QString>
#include <QTextStream>

namespace pinvora::dbtool {

namespace {

// Two digits at least: 7 becomes "07", 0x1b becomes "1B".
void appendCode(QByteArray& out, const char* form, unsigned code) {
    out += QByteArray(form) + QByteArray::number(code, 16).toUpper().rightJustified(2, '0');
}

} // namespace

QByteArray shownControls(const QByteArray& utf8) {
    QByteArray out;
    out.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        if ((b < 0x20 && b != '\t' && b != '\n') || b == 0x7f) {
            appendCode(out, "\\x", b);
        } else if (b == 0xc2 && i + 1 < utf8.size() &&
                   static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(utf8[i + 1]) <= 0x9f) {
            // U+0080-U+009F, the C1 controls, as UTF-8: C2 80 ... C2 9F.
            appendCode(out, "\\u00", static_cast<unsigned char>(utf8[++i]));
        } else {
            out += char(b);
        }
    }
    return out;
}

// Opened here because a QIODevice refuses writes until it is open.
ConsoleText::ConsoleText(QTextStream& target) : target_(target) {
    open(QIODevice::WriteOnly);
}

qint64 ConsoleText::writeData(const char* data, qint64 size) {
    QByteArray bytes = pending_ + QByteArray(data, qsizetype(size));
    pending_.clear();
    if (!bytes.isEmpty() && static_cast<unsigned char>(bytes.back()) == 0xc2) {
        pending_ = bytes.right(1);
        bytes.chop(1);
    }
    target_ << QString::fromUtf8(shownControls(bytes));
    target_.flush();
    // The held byte counts as written, or the caller would take the write as incomplete.
    return size;
}

} // namespace pinvora::dbtool
