#pragma once
// Everything a window needs from the person in front of it goes through Ui:
// message boxes, questions, the beep, the clock and ending the program.
// QtUi (platform/widgets/QtUi.h) is the real one; ScriptedUi (tests)
// answers from a script.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <deque>

namespace pinvora::platform {

class Ui {
public:
    enum class Icon { None, Question };
    virtual ~Ui() = default;

    // A message box with an OK button alone, title "Pinvora".
    virtual void message(const QString& text) = 0;
    // Yes / No, Yes the default, title "Pinvora". True for Yes.
    virtual bool ask(const QString& text, Icon icon = Icon::None) = 0;
    // The same question with No the default (what Enter and Escape answer).
    virtual bool askDefaultNo(const QString& text, Icon icon = Icon::Question) = 0;
    virtual void beep() = 0;
    virtual QDateTime now() const = 0;
    // Ends the program at once: no window's close handler runs and nothing
    // else is stored. The real one never returns; the scripted one records
    // the call and returns, so every caller returns right after calling it.
    virtual void endProgram() = 0;
    // Ends the program as endProgram() does and starts it again, to run
    // its start-up anew (on the file the settings now name).
    virtual void restartProgram() = 0;
    virtual bool ended() const = 0;
};

class ScriptedUi : public Ui {
public:
    void message(const QString& text) override { messages.push_back(text); }
    bool ask(const QString& text, Icon icon = Icon::None) override;
    // No when no answer is scripted, as the box's default.
    bool askDefaultNo(const QString& text, Icon icon = Icon::Question) override;
    void beep() override { ++beeps; }
    QDateTime now() const override { return clock; }
    void endProgram() override { ++endCalls; }
    void restartProgram() override {
        ++restartCalls;
        ++endCalls;
    }
    bool ended() const override { return endCalls > 0; }

    std::deque<bool> answers; // next answers to ask(); Yes when empty
    QStringList messages;     // every message shown, in order
    QStringList questions;    // every question asked, in order
    QList<Icon> questionIcons;
    int beeps = 0;
    int endCalls = 0;
    int restartCalls = 0;
    QStringList defaultNoQuestions; // the questions of askDefaultNo() among questions
    QDateTime clock = QDateTime(QDate(2024, 3, 7), QTime(10, 0));
};

} // namespace pinvora::platform
