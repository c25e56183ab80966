#pragma once
// Shared pieces of the shell's tests: a settings store of its own per test,
// database files in a temporary folder, and a script that acts on the
// chooser (or any modal window) while it is shown modally.

#include "app/DBFileSet.h"
#include "app/FileLists.h"
#include "platform/core/Database.h"
#include "platform/core/Settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <deque>
#include <functional>
#include <memory>

namespace apptest {

// A settings store under a fresh application name, removed afterwards.
struct TestSettings {
    TestSettings()
        : name(QStringLiteral("pinvora-test-") +
               QUuid::createUuid().toString(QUuid::WithoutBraces)),
          store(std::make_unique<pinvora::platform::Settings>(name)) {}
    ~TestSettings() {
        const QString file = store->fileName();
        store.reset();
        QFile::remove(file);
    }
    QString dbPath() const {
        return store->read(pinvora::app::kSetSection, pinvora::app::kDbPathKey);
    }
    QString name;
    std::unique_ptr<pinvora::platform::Settings> store;
};

inline QString makeDb(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    pinvora::platform::Database::create(path);
    return path;
}

inline QString makeJunk(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write("these are not the tables you are looking for\n");
    return path;
}

// Clicks on the line of a list (scrolled into view first).
inline void clickLine(QListWidget* list, int row, bool twice = false) {
    QListWidgetItem* line = list->item(row);
    QVERIFY(line);
    list->scrollToItem(line);
    const QPoint at = list->visualItemRect(line).center();
    // A double-click is a click and then the second press; QTest's
    // double-click alone does not reach the view as one.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    if (twice)
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
}

inline void clickFile(pinvora::app::DBFileSet* d, const QString& name, bool twice = false) {
    const QList<QListWidgetItem*> found = d->fileList()->findItems(name, Qt::MatchExactly);
    QVERIFY2(!found.isEmpty(), qPrintable(name + QStringLiteral(" not listed")));
    clickLine(d->fileList(), d->fileList()->row(found.first()), twice);
}

// Runs one step per appearance of a modal window of type W, in order. A
// chooser that shows up with no step left is counted and ended with 終了,
// so a wrong turn fails the test instead of hanging it.
template <typename W> class ModalScript : public QObject {
public:
    using Step = std::function<void(W*)>;

    ModalScript() {
        QTimer::singleShot(0, this, [this] { poll(); });
    }
    ModalScript& then(Step step) {
        steps_.push_back(std::move(step));
        return *this;
    }
    int stepsRun() const { return run_; }
    int stepsLeft() const { return int(steps_.size()); }
    int unexpected() const { return unexpected_; }

private:
    void poll() {
        if (auto* w = qobject_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            if (steps_.empty()) {
                ++unexpected_;
                if constexpr (std::is_same_v<W, pinvora::app::DBFileSet>)
                    w->quitButton()->click();
                if (w->isVisible())
                    w->reject();
            } else {
                Step step = std::move(steps_.front());
                steps_.pop_front();
                ++run_;
                step(w);
            }
        }
        QTimer::singleShot(2, this, [this] { poll(); });
    }

    std::deque<Step> steps_;
    int run_ = 0;
    int unexpected_ = 0;
};

using ChooserScript = ModalScript<pinvora::app::DBFileSet>;

} // namespace apptest
