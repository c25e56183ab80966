#pragma once
// The list of the sheet's keys in a small window of its own, opened by F1
// on the sheet. It stays open beside the sheet without taking its keys;
// Esc or its close box closes it.

#include <QDialog>

class QLabel;

namespace pinvora::sheet {

class KeyList : public QDialog {
    Q_OBJECT
public:
    explicit KeyList(QWidget* sheet);
    // Another window's keys, under its own title.
    KeyList(QWidget* window, const QString& title, const QString& keys);

    // With the hint that F1 opens it (the first start), or without.
    void setHintShown(bool shown);
    // The text shown, the hint's line first when it is there.
    QString text() const;

private:
    QLabel* hint_;
    QLabel* keys_;
};

} // namespace pinvora::sheet
