#pragma once

#include <cstdint>
#include <string>

class QLineEdit;

// The window shows and takes numbers only through the settings core's
// conversions, on the field's text as UTF-8 bytes.
std::int32_t FieldValue(const QLineEdit* field);
void ShowNumber(QLineEdit* field, std::int32_t value);
void ShowText(QLineEdit* field, const std::string& utf8Text);
// Shows a number's text as it was read from a file. Qt takes some bytes
// otherwise than they are (it drops a byte order mark, and replaces bytes
// that are no UTF-8); where the field's text would then stand for another
// number than the bytes read, the field shows that number instead, so that
// it never shows a value the record does not hold.
void ShowTextAsRead(QLineEdit* field, const std::string& utf8Text);
