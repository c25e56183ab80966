#pragma once
// What the tool prints, made safe for a terminal: a control character that
// came with a text of a file or of the command line (an escape, a carriage
// return, a NUL, a C1 control) is shown as its code, "\x1B" or "\u009B",
// never sent raw to move the cursor, clear the screen or end a line
// halfway. Tabs and line feeds, which the tool's own lines use, pass.

#include <QByteArray>
#include <QIODevice>

class QTextStream;

namespace pinvora::dbtool {

// The UTF-8 text with every control character but tab and line feed shown
// by its code.
QByteArray shownControls(const QByteArray& utf8);

// A device that passes everything written to it on to target, its control
// characters shown (shownControls()), flushing target after each write.
class ConsoleText : public QIODevice {
public:
    explicit ConsoleText(QTextStream& target);
    // The stream it writes to, for what the tool writes raw itself (the
    // progress line's carriage return).
    QTextStream& target() const { return target_; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* data, qint64 size) override;

private:
    QTextStream& target_;
    QByteArray pending_; // the first byte of a two-byte character cut by a write
};

} // namespace pinvora::dbtool
