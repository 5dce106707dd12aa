#include "open_dialog.h"

#include <QFileDialog>

#include "card_volumes.h"
#include "private_dialog_settings.h"

QString ChooseFileToOpen(QWidget* parent, const QString& title, const QString& folder, const QString& filter)
{
    const PrivateDialogSettings dialogKeepsNoState; // outlives the dialog
    QFileDialog dialog(parent, title, folder, filter);
    dialog.setObjectName(QStringLiteral("OpenDialog"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // A system's own dialog may refuse a name that does not exist, and shows
    // no cards.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PutCardsInSidebar(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
