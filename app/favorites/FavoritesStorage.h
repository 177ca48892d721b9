#pragma once

#include <memory>
#include <QObject>
#include <QString>

class Favorites;
class QWidget;
struct SharedFavorites;

// A main window's view of the run's favorites and the file they are kept in: where the file
// lives, reading it once for every window of the run, and writing it without losing what a
// file that could not be read still holds.
class FavoritesStorage final : public QObject
{
    Q_OBJECT

public:
    // shared: the run's list, one for every main window; failures are told over dialogParent.
    FavoritesStorage(std::shared_ptr<SharedFavorites> shared, const QString &programFolder,
                     QWidget *dialogParent, QObject *parent = nullptr);

    Favorites &favorites();
    // Beside the program, or in the user's data folder where the program's folder is read-only.
    QString path() const;
    // Reads the file, unless another window of the run already has. A file too large to be
    // a list of favorites is set aside and the user told.
    void load();
    // Writes the list into what the file holds now: what another copy of the program added
    // or removed since this run last read or wrote it stays added or removed. False, told
    // once per run, when it could not.
    bool save();

private:
    void showFailure(const QString &message);
    // Without waiting for an answer.
    void tell(const QString &message);

    std::shared_ptr<SharedFavorites> m_shared;
    QString m_programFolder;
    QWidget *m_dialogParent;
};
