/*
 * Writes single CSV fields and reads CSV back record by record. The reader pulls the input in
 * chunks through peek() and fill(), so a record may span several of them. next() gathers the bytes
 * of all fields in one string and endField() notes where each one ends, after checking its UTF-8.
 * The first malformed record ends the reading for good. Text written with appendCsvText() may
 * carry a leading apostrophe, which the reader leaves in place until unquoteCsvText() or
 * unquoteText() is called.
 */
#include "dbtool/core/Csv.h"

#include "dbtool/core/DbToolMessages.h"

#include <QIODevice>
#include <QStringDecoder>

namespace pinvora::dbtool {

namespace {

constexpr qint64 kChunk = 1 << 20;

// These are the characters the reader takes as structure outside quotes.
bool needsQuotes(std::string_view s) {
    for (char c : s)
        if (c == ',' || c == '"' || c == '\r' || c == '\n')
            return true;
    return false;
}

bool isAscii(std::string_view s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

} // namespace

// Quotes inside a quoted field are doubled: a"b is written as "a""b". The caller passes first for
// the first field of a record, which gets no comma before it.
void appendCsvField(QByteArray& out, std::string_view utf8, bool first) {
    if (!first)
        out.append(',');
    if (!needsQuotes(utf8)) {
        out.append(utf8.data(), qsizetype(utf8.size()));
        return;
    }
    out.append('"');
    for (char c : utf8) {
        if (c == '"')
            out.append('"');
        out.append(c);
    }
    out.append('"');
}

namespace {

// A spreadsheet may take a text that starts like this for a formula. The apostrophe is listed so
// that the mark can be undone: without it, a text with an apostrophe of its own would lose it on
// reading.
bool looksLikeFormula(char c) {
    return c == '=' || c == '+' || c == '-' || c == '@' || c == '\t' || c == '\r' || c == '\'';
}

} // namespace

// "=A1" is written as "'=A1", and "'x" as "''x"; taking one apostrophe off gives both back
// unchanged.
void appendCsvText(QByteArray& out, std::string_view utf8, bool first) {
    if (utf8.empty() || !looksLikeFormula(utf8.front())) {
        appendCsvField(out, utf8, first);
        return;
    }
    std::string marked;
    marked.reserve(utf8.size() + 1);
    marked += '\'';
    marked += utf8;
    appendCsvField(out, marked, first);
}

// Meant for fields written by appendCsvText(); in others a leading apostrophe may belong to the
// text.
void unquoteCsvText(QString& text) {
    if (text.startsWith(QLatin1Char('\'')))
        text.remove(0, 1);
}

CsvReader::CsvReader(QIODevice& in) : in_(in) {}

// consumed_ counts the bytes of the buffers already dropped, so consumed_ + at_ is the place in
// the input. It must be raised before at_ is reset. An empty read counts as the end.
bool CsvReader::fill() {
    consumed_ += at_;
    buffer_ = in_.read(kChunk);
    at_ = 0;
    return !buffer_.isEmpty();
}

// The cast keeps bytes from 0x80 up positive, so that none is mistaken for the -1 of the end. A
// call may replace buffer_, after which pointers into it are no longer valid.
int CsvReader::peek() {
    if (at_ >= buffer_.size() && !fill())
        return -1;
    return static_cast<unsigned char>(buffer_[at_]);
}

// The apostrophe is skipped, not removed: bytes_ stays as it is, and with it the ends of the
// fields that follow.
void CsvRecord::unquoteText(qsizetype i) {
    if (!field(i).empty() && field(i).front() == '\'')
        ++skip_[std::size_t(i)];
}

QStringList CsvRecord::texts() const {
    QStringList out;
    out.reserve(size());
    for (qsizetype i = 0; i < size(); ++i) {
        const std::string_view f = field(i);
        out.append(isAscii(f) ? QString::fromLatin1(f.data(), qsizetype(f.size()))
                              : QString::fromUtf8(f.data(), qsizetype(f.size())));
    }
    return out;
}

// The field that began at from is complete: kept when it is UTF-8.
bool CsvReader::endField(CsvRecord& record, std::size_t from) {
    const std::string_view field = std::string_view(record.bytes_).substr(from);
    if (!isAscii(field)) {
        QStringDecoder decode(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = decode(QByteArrayView(field.data(), qsizetype(field.size())));
        if (decode.hasError())
            return false;
    }
    // Only the end is stored, as a field starts where the one before it ended: "ab,c" leaves "abc"
    // in bytes_ and 2, 3 in ends_.
    record.ends_.push_back(record.bytes_.size());
    record.skip_.push_back(0);
    return true;
}

// At the end and on a malformed record fields is emptied, so no values of an earlier record
// remain.
CsvReader::Result CsvReader::next(QStringList& fields) {
    const Result r = next(texts_);
    fields = r == Result::Record ? texts_.texts() : QStringList();
    return r;
}

// Once failed_ is set, later calls of next() return Malformed without reading on, since the start
// of the next record is not known.
CsvReader::Result CsvReader::fail(const QString& why) {
    failed_ = true;
    problem_ = why;
    return Result::Malformed;
}

CsvReader::Result CsvReader::next(CsvRecord& record) {
    record.bytes_.clear();
    record.ends_.clear();
    record.skip_.clear();
    if (failed_)
        return Result::Malformed;
    if (!started_) {
        started_ = true;
        // peek() comes first because it fills the buffer that startsWith() looks at. Left in, the
        // byte order mark would become part of the first field.
        if (peek() == 0xEF && buffer_.startsWith("\xEF\xBB\xBF"))
            at_ += 3;
    }
    // Tested before a record begins, so a line feed at the very end adds no record. An empty line
    // elsewhere is a record of one empty field.
    if (peek() < 0)
        return Result::End;
    // Noted before any field is read, as line feeds inside quotes move line_ on.
    recordLine_ = line_;
    recordStart_ = consumed_ + at_;
    std::string& field_ = record.bytes_; // the fields so far, this one at its end
    for (;;) {
        const std::size_t from = field_.size();
        int c = peek();
        if (c == '"') {
            take();
            for (;;) {
                c = peek();
                if (c < 0)
                    return fail(DbToolMessages::csvUnclosedQuote());
                take();
                // Checked inside the quotes too, or a quote never closed would draw the rest of a
                // large input into memory.
                if (tooLong())
                    return fail(DbToolMessages::csvRecordTooLong(kMaxRecordBytes));
                // A quote followed by another stands for one quote character: both are taken, one
                // is kept. Any other quote closes the field.
                if (c == '"') {
                    if (peek() != '"')
                        break;
                    take();
                } else if (c == '\n') {
                    ++line_;
                }
                field_ += char(c);
            }
            c = peek();
            if (c >= 0 && c != ',' && c != '\r' && c != '\n')
                return fail(DbToolMessages::csvTextAfterQuote());
        } else {
            // The field's bytes in runs, as far as the buffer holds them.
            while ((c = peek()) >= 0 && c != ',' && c != '\r' && c != '\n') {
                if (c == '"')
                    return fail(DbToolMessages::csvStrayQuote());
                const char* run = buffer_.constData() + at_;
                const char* end = buffer_.constData() + buffer_.size();
                const char* stop = run;
                // The run stops at a quote as well; the outer loop then meets it and refuses the
                // record.
                while (stop < end && *stop != ',' && *stop != '\r' && *stop != '\n' &&
                       *stop != '"')
                    ++stop;
                field_.append(run, std::size_t(stop - run));
                at_ += stop - run;
                if (tooLong())
                    return fail(DbToolMessages::csvRecordTooLong(kMaxRecordBytes));
            }
        }
        if (!endField(record, from))
            return fail(DbToolMessages::csvNotUtf8());
        c = peek();
        if (c == ',') {
            take();
            if (tooLong())
                return fail(DbToolMessages::csvRecordTooLong(kMaxRecordBytes));
            // A comma always promises another field, so "a," gives "a" and an empty one.
            continue;
        }
        if (c == '\r') {
            take();
            if (peek() != '\n')
                return fail(DbToolMessages::csvBareCarriageReturn());
        }
        // Reached with a line feed or at the end of the input, so a last line without a line feed
        // is still a full record.
        if (peek() == '\n') {
            take();
            ++line_;
        }
        return Result::Record;
    }
}

} // namespace pinvora::dbtool
