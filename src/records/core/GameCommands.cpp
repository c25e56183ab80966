#include "records/core/GameCommands.h"

#include "platform/core/Database.h"
#include "platform/core/DbError.h"
#include "platform/core/Ui.h"
#include "records/core/GameRecord.h"

namespace pinvora::records {

using platform::DbError;

namespace {
const QString kIndex = QStringLiteral("DateNo");
} // namespace

GameCommands::GameCommands(SheetPort& sheet, platform::ScoreTable& table, platform::Ui& ui)
    : sheet_(sheet), table_(table), ui_(ui) {}

bool GameCommands::readKey(Key& key) {
    const SheetValues v = sheet_.sheetValues();
    // A box of blanks passes the emptiness test but is no number either;
    // both get the same request.
    const auto date = dateKey(v.year, v.month, v.day);
    const auto no = numberKey(v.gameNo);
    if (v.year.isEmpty() || v.month.isEmpty() || v.day.isEmpty() || v.gameNo.isEmpty() || !date ||
        !no) {
        ui_.message(QStringLiteral("日付とゲーム番号を入力してください"));
        return false;
    }
    key.date = *date;
    key.no = *no;
    return true;
}

void GameCommands::Register() {
    Key key;
    if (!readKey(key))
        return;
    try {
        sheet_.CalcScore();
        table_.setIndex(kIndex);
        table_.Seek(QStringLiteral("="), key.date, key.no);
        if (table_.NoMatch()) {
            if (!ui_.ask(QStringLiteral("新規データです。\nゲームデータを新規登録しますか？")))
                return;
            AddGameRecord();
        } else {
            if (!ui_.ask(QStringLiteral(
                    "既に登録されている日付とゲームです。\nゲームデータを更新しますか？")))
                return;
            UpdateGameRecord();
        }
    } catch (const DbError& e) {
        // Drop what was put into the buffer, so nothing half-written stays
        // behind and the next register starts clean.
        try {
            if (table_.editing())
                table_.CancelUpdate();
        } catch (const DbError&) {
        }
        ui_.message(e.text());
    }
}

void GameCommands::AddGameRecord() {
    writeRecord(true);
}

void GameCommands::UpdateGameRecord() {
    // The record keeps the key under which it was found.
    writeRecord(false);
}

void GameCommands::writeRecord(bool adding) {
    // Every value is converted before the buffer is opened.
    const RecordFields fields = recordFields(sheet_.sheetValues(), adding);
    if (adding)
        table_.AddNew();
    else
        table_.Edit();
    for (const auto& [name, value] : fields)
        table_.setField(name, value);
    table_.Update();
}

void GameCommands::Delete() {
    Key key;
    if (!readKey(key))
        return;
    const QString game =
        key.date + QStringLiteral("の") + QString::number(key.no) + QStringLiteral("ゲーム\n");
    try {
        table_.setIndex(kIndex);
        table_.Seek(QStringLiteral("="), key.date, key.no);
        if (table_.NoMatch()) {
            ui_.message(game + QStringLiteral("このゲームデータはありません。"));
            return;
        }
        if (!ui_.ask(game + QStringLiteral("このゲームデータを削除しますか？")))
            return;
        table_.Delete();
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

void GameCommands::ShowGameRecord() {
    try {
        // The whole record is read and checked before the sheet changes, so
        // a faulty record leaves the sheet as it was.
        const StoredGame game =
            readStoredGame([this](const QString& name) { return table_.field(name); });
        sheet_.showStoredGame(game);
    } catch (const DbError& e) {
        ui_.message(e.text());
    }
}

void GameCommands::step(bool forward) {
    try {
        // A move that fails (no current record, for instance) goes on from
        // the first record.
        try {
            if (forward)
                table_.MoveNext();
            else
                table_.MovePrevious();
        } catch (const DbError&) {
            table_.MoveFirst();
        }
        try {
            if (forward && table_.Eof())
                table_.MoveLast();
            else if (!forward && table_.Bof())
                table_.MoveFirst();
        } catch (const DbError&) {
            table_.MoveFirst();
        }
    } catch (const DbError& e) {
        ui_.message(e.text());
        return;
    }
    if (!table_.hasCurrent()) {
        // Only an empty table leaves no record to show.
        ui_.message(QStringLiteral("データはありません。"));
        return;
    }
    ShowGameRecord();
}

void GameCommands::Next() {
    step(true);
}

void GameCommands::Previous() {
    step(false);
}

} // namespace pinvora::records
