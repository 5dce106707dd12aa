#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>

class QFileDialog;

// A mounted volume, as far as the open-file dialog's side bar cares.
struct Volume {
    QString rootPath;
    QString name; // the volume's label; empty when it has none
    QByteArray fileSystemType;
    bool ready = false; // valid and ready to be read
};

// A side-bar entry: the folder it opens and the name it is shown by.
struct SidebarPlace {
    QUrl url;
    QString name;
};

// The memory cards among `volumes`: every FAT or exFAT volume that is ready,
// each once, shown by its label (its path when it has none), sorted by name.
QList<SidebarPlace> CardPlaces(const QList<Volume>& volumes);

// The volumes mounted now.
QList<Volume> MountedVolumes();

// Where PutCardsInSidebar takes the mounted volumes from: MountedVolumes,
// unless a test has put a list of its own in its place. Returns the lister
// it replaces.
using VolumeLister = std::function<QList<Volume>()>;
VolumeLister ReplaceVolumeLister(VolumeLister lister);

// Puts the cards mounted now at the top of the dialog's side bar, above its
// usual places, so that the card is one click away.
void PutCardsInSidebar(QFileDialog& dialog);
