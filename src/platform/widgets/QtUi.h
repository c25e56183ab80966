#pragma once
// The real Ui: Qt message boxes titled "Pinvora", the system beep, the
// system clock, and ending the program at once.

#include "platform/core/Ui.h"

namespace pinvora::platform {

class Settings;

class QtUi : public Ui {
public:
    // settings, when given, is flushed to disk before the program ends.
    explicit QtUi(Settings* settings = nullptr) : settings_(settings) {}
    void message(const QString& text) override;
    bool ask(const QString& text, Icon icon = Icon::None) override;
    bool askDefaultNo(const QString& text, Icon icon = Icon::Question) override;
    void beep() override;
    QDateTime now() const override;
    void endProgram() override;
    void restartProgram() override;
    bool ended() const override { return false; }

private:
    bool askWith(const QString& text, Icon icon, bool yesDefault);
    Settings* settings_;
};

} // namespace pinvora::platform
