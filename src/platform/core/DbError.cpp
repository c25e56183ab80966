/*
 * Forms an error's shown text and keeps it as UTF-8, built last because text() reads both other
 * members.
 */
#include "platform/core/DbError.h"

namespace pinvora::platform {

DbError::DbError(int number, QString description)
    : number_(number), description_(std::move(description)), what_(text().toUtf8()) {}

QString DbError::text() const {
    return description_ + QLatin1Char(' ') + QString::number(number_);
}

} // namespace pinvora::platform
