#include "card_volumes.h"

#include <QAbstractItemView>
#include <QDir>
#include <QFileDialog>
#include <QSet>
#include <QStorageInfo>

#include <algorithm>

namespace {

// File system types of memory cards, as Linux, macOS and Windows name them.
bool IsCardFileSystem(const QByteArray& type)
{
    const QByteArray lower = type.toLower();
    return lower == "vfat" || lower == "msdos" || lower == "exfat" || lower == "fat" || lower == "fat32";
}

// Qt's side bar keeps each entry's address under this role and shows the
// folder's own name, which it sets again whenever the folder's details
// change.
constexpr int kSidebarUrlRole = Qt::UserRole + 1;

// Shows each card by its name rather than by its folder's, now and whenever
// the side bar renames an entry.
void NameCardsInSidebar(QFileDialog& dialog, const QList<SidebarPlace>& cards)
{
    auto* sidebar = dialog.findChild<QAbstractItemView*>(QStringLiteral("sidebar"));
    QAbstractItemModel* model = sidebar ? sidebar->model() : nullptr;
    if (!model)
        return;
    const auto name = [model, cards] {
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex entry = model->index(row, 0);
            const QUrl url = entry.data(kSidebarUrlRole).toUrl();
            for (const SidebarPlace& card : cards) {
                if (card.url == url && entry.data(Qt::DisplayRole).toString() != card.name)
                    model->setData(entry, card.name, Qt::DisplayRole);
            }
        }
    };
    name();
    QObject::connect(model, &QAbstractItemModel::dataChanged, &dialog, name);
}

VolumeLister& CurrentLister()
{
    static VolumeLister lister = MountedVolumes;
    return lister;
}

} // namespace

QList<SidebarPlace> CardPlaces(const QList<Volume>& volumes)
{
    QList<SidebarPlace> places;
    QSet<QString> seen;
    for (const Volume& volume : volumes) {
        if (!volume.ready || volume.rootPath.isEmpty() || !IsCardFileSystem(volume.fileSystemType))
            continue;
        const QString root = QDir::cleanPath(volume.rootPath);
        if (seen.contains(root))
            continue;
        seen.insert(root);
        places.append({ QUrl::fromLocalFile(root),
            volume.name.isEmpty() ? QDir::toNativeSeparators(root) : volume.name });
    }
    std::stable_sort(places.begin(), places.end(), [](const SidebarPlace& a, const SidebarPlace& b) {
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    return places;
}

QList<Volume> MountedVolumes()
{
    QList<Volume> volumes;
    for (const QStorageInfo& storage : QStorageInfo::mountedVolumes())
        volumes.append({ storage.rootPath(), storage.name(), storage.fileSystemType(),
            storage.isValid() && storage.isReady() });
    return volumes;
}

VolumeLister ReplaceVolumeLister(VolumeLister lister)
{
    VolumeLister previous = std::move(CurrentLister());
    CurrentLister() = lister ? std::move(lister) : VolumeLister(MountedVolumes);
    return previous;
}

void PutCardsInSidebar(QFileDialog& dialog)
{
    const QList<SidebarPlace> cards = CardPlaces(CurrentLister()());
    QList<QUrl> urls;
    for (const SidebarPlace& card : cards)
        urls.append(card.url);
    // Then the usual places, Qt's own choice ("Computer" and the home
    // folder): set afresh, since where Qt's settings cannot be kept private
    // (the registry) the dialog would bring back the cards of earlier runs.
    const QList<QUrl> usual = { QUrl(QStringLiteral("file:")), QUrl::fromLocalFile(QDir::homePath()) };
    dialog.setSidebarUrls(urls + usual);
    NameCardsInSidebar(dialog, cards);
}
