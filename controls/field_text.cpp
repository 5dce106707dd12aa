/*
 * Numbers pass through IntegerToText and TextToInteger, and every write to a field ends in
 * ShowText's setText.
 */
#include "field_text.h"

#include <QLineEdit>

#include "number_text.h"
#include "utf8_text.h"

std::int32_t FieldValue(const QLineEdit* field)
{
    const QByteArray bytes = field->text().toUtf8();
    return TextToInteger(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

void ShowNumber(QLineEdit* field, std::int32_t value)
{
    ShowText(field, IntegerToText(value));
}

void ShowText(QLineEdit* field, const std::string& utf8Text)
{
    field->setText(FromUtf8(utf8Text));
}

void ShowTextAsRead(QLineEdit* field, const std::string& utf8Text)
{
    ShowText(field, utf8Text);
    // Compares after the write, because only the field's own text shows what Qt kept of the bytes.
    if (const std::int32_t value = TextToInteger(utf8Text); FieldValue(field) != value)
        ShowNumber(field, value);
}
