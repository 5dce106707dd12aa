#include "private_dialog_settings.h"

#include <QFileInfo>
#include <QSettings>

namespace {

// The settings Qt's file dialog uses: the user's, in the native format.
QString SettingsFolder()
{
    const QSettings settings(QSettings::UserScope, QStringLiteral("QtProject"));
    return QFileInfo(settings.fileName()).path();
}

void SetSettingsFolder(const QString& folder)
{
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, folder);
}

} // namespace

PrivateDialogSettings::PrivateDialogSettings()
    : previousFolder_(SettingsFolder())
{
    // Without a temporary folder the dialog keeps Qt's usual settings: it
    // still works, as it does in every other Qt program.
    if (folder_.isValid())
        SetSettingsFolder(folder_.path());
}

PrivateDialogSettings::~PrivateDialogSettings()
{
    if (folder_.isValid())
        SetSettingsFolder(previousFolder_);
}
