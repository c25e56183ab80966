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
};

} // namespace pinvora::app
