/*
 * Gives MissingFieldError its message: a fixed prefix followed by the field's name.
 */
#include "records/recordFields.h"

MissingFieldError::MissingFieldError(QStringView field)
    : ConversionError(QStringLiteral("champ absent: ") + field.toString())
{
}
