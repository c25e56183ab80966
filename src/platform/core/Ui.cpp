/*
 * Answers questions from a scripted queue, front first, recording each text and icon; askDefaultNo
 * shares the queue with ask, but says No rather than Yes once it is empty.
 */
#include "platform/core/Ui.h"

namespace pinvora::platform {

bool ScriptedUi::ask(const QString& text, Icon icon) {
    questions.push_back(text);
    questionIcons.push_back(icon);
    if (answers.empty())
        return true;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

bool ScriptedUi::askDefaultNo(const QString& text, Icon icon) {
    defaultNoQuestions.push_back(text);
    questions.push_back(text);
    questionIcons.push_back(icon);
    if (answers.empty())
        return false;
    const bool a = answers.front();
    answers.pop_front();
    return a;
}

} // namespace pinvora::platform
