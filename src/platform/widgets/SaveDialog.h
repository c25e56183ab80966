#pragma once
// The one save dialog of every window: it starts in the user's Pictures or
// Documents folder (platform/core/SaveFolder.h), never in the folder the
// program was started in.

#include <QFileDialog>
#include <QString>

namespace pinvora::platform {

// suggested: a file name (placed in the folder its kind goes to) or a
// whole path; empty for the folder alone, of the kind given.
QString askSavePath(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filter, QFileDialog::Options options = {});

} // namespace pinvora::platform
