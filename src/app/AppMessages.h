#pragma once
// Every text the application shell shows: the database file chooser, the
// about window and the message of a failed start.

#include <QCoreApplication>
#include <QString>

namespace pinvora::app {

// Every text the shell shows, through tr() so that a translation can replace it.
class AppMessages {
    Q_DECLARE_TR_FUNCTIONS(AppMessages)
public:
    // Buttons of the chooser and the about window.
    static QString okButton() { return tr("OK"); }
    static QString cancelButton() { return tr("Cancel"); }
    static QString quitButton() { return tr("終了"); }

    // The database file chooser.
    static QString chooserTitle() { return tr("データベースファイルの設定"); }
    static QString resetQuestion() {
        return tr("設定後アプリケーションを終了する必要があります\n設定を行いますか");
    }
    static QString restartMessage() {
        return tr("アプリケーションを終了します、再立ち上げしてください");
    }
    static QString noFileMessage() {
        return tr("データベースファイルを指定しないと動作しません。");
    }
    static QString driveNotReady() { return tr("ドライブの準備が出来ていません"); }

    // The about window: its title and what comes before the version numbers.
    static QString aboutTitle() { return tr("About Pinvora"); }
    static QString versionLabel() { return tr("Version:"); }

    // A failed start: the error's own text, then on the next line where it
    // happened.
    static QString startupFailedAt() { return tr("At Main On (Pinvora_h) "); }
    static QString startupFailed(const QString& errorText) {
        return errorText + QLatin1Char('\n') + startupFailedAt();
    }

    // The command line's language option names no language of the program.
    static QString badLanguage(const QString& value) {
        return tr("pinvora: --lang には ja か en を指定してください (\"%1\")").arg(value);
    }

    // The settings store could not be written (an unwritable or full home
    // folder); file is the store's file.
    static QString settingsCause(const QString& file) {
        return tr("設定ファイルに書き込めません（ホームフォルダーに書き込めないか、"
                  "ディスクの空き容量が不足しています）。\n%1")
            .arg(file);
    }
    // DB Set from the running sheet: the new file was not stored.
    static QString newPathNotStored(const QString& file) {
        return tr("データベースファイルの設定を保存できませんでした。設定は変わっていません。\n") +
               settingsCause(file);
    }
    // A first run: the chosen file opens now, but is asked for again.
    static QString pathNotStoredAskAgain(const QString& file) {
        return tr("選んだデータベースファイルを設定に保存できませんでした。"
                  "このファイルで起動しますが、次の起動でもファイルの選択を求めます。\n") +
               settingsCause(file);
    }
    // At the end of a run in which window places could not be stored.
    static QString placesNotStored(const QString& file) {
        return tr("ウィンドウの位置と大きさを保存できませんでした。\n") + settingsCause(file);
    }

    // A command ran out of memory and was given up.
    static QString outOfMemory() { return tr("メモリが不足しています。操作を中止しました。"); }

    // A stored database path that names a pipe, a device or the like.
    static QString notARegularFile(const QString& path) {
        return tr("通常のファイルではありません（パイプやデバイスなど）。: %1").arg(path);
    }
};

} // namespace pinvora::app
