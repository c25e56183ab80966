#pragma once
// A game typed on the sheet and not registered, kept as a draft where the
// program is ended without a chance to ask (the desktop session ends and
// its manager lets no program ask; a signal), and offered at the next start
// on the same database file.

#include "records/core/SheetPort.h"

#include <QString>
#include <optional>

namespace pinvora::platform {
class Ui;
}

namespace pinvora::records {

class GameCommands;

// The drafts, one file for each database file, in a folder of the user's
// (the program's data folder).
class SheetDrafts {
public:
    explicit SheetDrafts(QString folder);

    // The sheet's values kept as the file's draft, in place of one kept
    // before. False when the draft could not be written (nothing is kept).
    bool keep(const QString& dbFile, const SheetValues& values);
    // The file's draft; nothing when none is kept. A draft that cannot be
    // read is a TypeMismatch (DbError).
    std::optional<SheetValues> draftOf(const QString& dbFile) const;
    bool has(const QString& dbFile) const;
    void drop(const QString& dbFile);
    // Where the file's draft is kept.
    QString pathOf(const QString& dbFile) const;

private:
    QString folder_;
};

// The draft as the sheet shows a game: its boxes as they were typed.
StoredGame draftGame(const SheetValues& values);

// The end where nobody can be asked: the sheet's game, when it is not
// stored as shown, kept as the file's draft. True when one was kept.
bool keepDraft(SheetDrafts& drafts, const QString& dbFile, SheetPort& sheet,
               GameCommands& commands);

// At a start: the file's draft offered with a question that names it (Yes
// the default, which keeps the game); Yes puts it on the sheet. The draft
// goes after the question, either way; one that cannot be read goes with a
// message.
void offerDraft(SheetDrafts& drafts, const QString& dbFile, SheetPort& sheet,
                platform::Ui& ui);

} // namespace pinvora::records
