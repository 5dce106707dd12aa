#pragma once

#include <cstdint>
#include <string>

class QLineEdit;

// The window shows and takes numbers only through the settings core's
// conversions, on the field's text as UTF-8 bytes.
std::int32_t FieldValue(const QLineEdit* field);
void ShowNumber(QLineEdit* field, std::int32_t value);
void ShowText(QLineEdit* field, const std::string& utf8Text);
