#pragma once
// Every text the score sheet shows: captions, button texts and the legend.

#include "sheet/core/BallEntry.h"

#include <QCoreApplication>
#include <QString>
#include <QStringList>

namespace pinvora::sheet {

// Every text the sheet module shows, through tr() so that a translation can replace it.
class SheetMessages {
    Q_DECLARE_TR_FUNCTIONS(SheetMessages)
public:
    static QString windowTitle() { return tr("GameScore"); }

    // The date and game number row.
    static QString year() { return tr("年"); }
    static QString month() { return tr("月"); }
    static QString day() { return tr("日"); }
    static QString game() { return tr("ゲーム"); }
    static QString attribute() { return tr("ゲーム属性"); }

    // The ball row.
    static QString ball1() { return tr("使用ボール１"); }
    static QString ball2() { return tr("使用ボール２"); }

    // The pin boxes, n = 1..10, and the commands of each rack.
    static QString frame(int n) { return tr("%1Frame").arg(n); }
    static QString foul() { return tr("F"); }
    static QString spare() { return tr("／"); }
    static QString strike() { return tr("×"); }

    // The legend: its caption and the phrases of its three texts, between
    // which alone a line may break. Each text is one to translate, its
    // phrases parted by "|", so that a language puts its words in its order.
    static QString legend() { return tr("凡例"); }
    static QStringList legendMissedPins() { return tr("はずした|ピン").split(u'|'); }
    static QStringList legendFirstBallPins() { return tr("一投めで|取った|ピン").split(u'|'); }
    static QStringList legendSecondBallPins() { return tr("二投めで|取った|ピン").split(u'|'); }

    // The buttons. The ball register's caption wraps at its blanks.
    static QString dbSet() { return tr("DB Set"); }
    static QString stats() { return tr("集計"); }
    static QString ballRegister() { return tr(" ボール     登録"); }
    static QString clear() { return tr("クリア"); }
    static QString about() { return tr("?"); }
    static QString previous() { return tr("<<"); }
    static QString next() { return tr(">>"); }
    static QString registerGame() { return tr("登録"); }
    static QString deleteGame() { return tr("削除"); }
    static QString calculate() { return tr("計算"); }
    static QString leagueBook() { return tr("リーグ"); }
    static QString search() { return tr("検索"); }
    static QString bowler() { return tr("ボウラー"); }
    static QString teamNight() { return tr("チーム戦"); }
    static QString history() { return tr("履歴"); }
    // Under the racks: whose book the sheet is writing in.
    static QString whoseBook(const QString& name) { return tr("%1 のブック").arg(name); }

    // The keys that type a game, shown over the racks.
    static QString entryKeys() {
        return tr("キー入力（入力欄の外で）:\n"
                  "1～9, 0（10番ピン）  投球後に残ったピンを指定（もう一度で解除）\n"
                  "Space または →  その投球を確定（指定のないピンは倒れた）\n"
                  "X または *  ストライク    /  スペア    -  ガター・ミス\n"
                  "（残りピンの後の / と - は二投め: 7/ 9- のように）\n"
                  "F  一投めのファウル    Backspace または ←  一投戻して取り消す\n"
                  "Esc  入力欄からピンへ戻る    Enter  計算\n"
                  "N（どこでも Ctrl+N）  登録の後、同じ日の次のゲームへ\n"
                  "Ctrl+B  ボウラーの切り替え\n"
                  "Ctrl+T  チーム戦（チームの全員のゲームを投球順に）\n"
                  "Ctrl+S（どこでも）  登録    Delete  削除\n"
                  "Ctrl+Z  最後の登録・削除を元に戻す    Ctrl+H  履歴\n"
                  "F1  このキーの一覧");
    }

    // The key list window (F1), and the line that opens it once at the first start.
    static QString keyListTitle() { return tr("キー入力"); }
    static QString keyListHint() { return tr("この一覧はいつでも F1 キーで開けます。"); }

    // Why a typed key did not fit the ball, shown at its rack.
    static QString pinAlreadyDown(int pin) {
        return tr("%1番ピンはもう倒れています（数字はその投球の後に残ったピン）").arg(pin);
    }
    static QString strikeOnSecondBall() { return tr("二投めにストライクはありません"); }
    static QString spareOnFirstBall() {
        return tr("スペアは二投めです（残りピンの後に / : 7/ のように）");
    }
    static QString foulOnSecondBall() { return tr("F（ファウル）は一投めだけです"); }
    static QString gameComplete() { return tr("このゲームは最後の投球まで入っています"); }
    static QString nothingToTakeBack() { return tr("取り消す投球がありません"); }
    // The text of a refusal; empty for none.
    static QString refusal(const EntryRefusal& r) {
        switch (r.kind) {
        case EntryRefusal::PinDown:
            return pinAlreadyDown(r.pin);
        case EntryRefusal::StrikeOnSecondBall:
            return strikeOnSecondBall();
        case EntryRefusal::SpareOnFirstBall:
            return spareOnFirstBall();
        case EntryRefusal::FoulOnSecondBall:
            return foulOnSecondBall();
        case EntryRefusal::GameComplete:
            return gameComplete();
        case EntryRefusal::NothingToTakeBack:
            return nothingToTakeBack();
        case EntryRefusal::None:
            break;
        }
        return {};
    }
};

} // namespace pinvora::sheet
