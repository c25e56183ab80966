#pragma once
// Every text the balls module shows: the ball register window, its column
// captions and refusals, and the no-ball items of the ball pick lists.

#include <QCoreApplication>
#include <QString>

namespace pinvora::balls {

// Every text the balls module shows, through tr() so that a translation can replace it.
class BallsMessages {
    Q_DECLARE_TR_FUNCTIONS(BallsMessages)
public:
    // The register window.
    static QString registerTitle() { return tr("使用ボール登録"); }
    static QString closeButton() { return tr("閉じる"); }

    // The register's column captions, in the grid's order.
    static QString idCaption() { return tr("ボールID"); }
    static QString nameCaption() { return tr("ボール名"); }
    static QString weightCaption() { return tr("重量"); }
    static QString shellCaption() { return tr("シェル材質"); }
    static QString attributeCaption() { return tr("属性"); }
    static QString makerCaption() { return tr("メーカ名"); }

    // Typed values the register refuses.
    static QString weightNotNumber() { return tr("重量には数値を入力してください"); }
    static QString idBlanksOnly() { return tr("ボールIDには空白以外の文字を入力してください"); }
    static QString idBlanksAround() { return tr("ボールIDの前後に空白を入れないでください"); }

    // A save the file refused: this headline, then on the next line the
    // file's own reason.
    static QString saveFailed() { return tr("使用ボールの変更を保存できませんでした。"); }
    static QString saveFailed(const QString& reason) {
        return saveFailed() + QLatin1Char('\n') + reason;
    }
    static QString discardQuestion() { return tr("この変更を破棄しますか？"); }

    // The first item of a ball pick list, for "no ball": on the score sheet
    // and in the statistics window.
    static QString sheetNoBall() { return tr("      :NoData"); }
    static QString statsNoBall() { return tr("      :NoUse"); }

    // ---- what a failed read or write of table Bowl was doing
    static QString noBowlTable() {
        return tr("データベースファイルにテーブル 'Bowl' がありません。");
    }
    static QString readingBowl() { return tr("テーブル Bowl の読み込み"); }
    static QString savingBalls() { return tr("使用ボールの保存"); }

    // A save refused because another program changed the ball meanwhile.
    static QString changedElsewhere(const QString& id) {
        return tr("ボールID '%1' のボールは、読み込んだ後に他のプログラムが変更または削除しました。"
                  "この変更は書き込んでいません。")
            .arg(id);
    }
};

} // namespace pinvora::balls
