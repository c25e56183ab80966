/*
 * Opens Qt's save dialog at the path suggestedSavePath() makes of the suggestion and returns the
 * chosen path, empty when the user cancels.
 */
#include "platform/widgets/SaveDialog.h"

#include "platform/core/SaveFolder.h"

namespace pinvora::platform {

QString askSavePath(QWidget* parent, const QString& title, const QString& suggested,
                    const QString& filter, QFileDialog::Options options) {
    return QFileDialog::getSaveFileName(parent, title, suggestedSavePath(suggested), filter,
                                        nullptr, options);
}

} // namespace pinvora::platform
