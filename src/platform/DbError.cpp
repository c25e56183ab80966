/*
 * Joins description and number into one UTF-8 text, kept in what_ beside them.
 */
#include "platform/DbError.h"

namespace pinvora::platform {

DbError::DbError(int number, QString description)
    : number_(number), description_(std::move(description)),
      what_((description_ + QLatin1Char(' ') + QString::number(number_)).toUtf8()) {}

} // namespace pinvora::platform
