/*
 * Turns a path from Qt's forward-slash form into the system's separators, encoded as UTF-8.
 */
#include "native_path.h"

#include <QDir>

std::string NativePathText(const QString& path)
{
    const QByteArray bytes = QDir::toNativeSeparators(path).toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
