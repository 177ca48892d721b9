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
    // Reads the file, unless another window of the run already has.
    void load();
    // Writes the list; false, told once per run, when it could not.
    bool save();

private:
    void showFailure(const QString &message);

    std::shared_ptr<SharedFavorites> m_shared;
    QString m_programFolder;
    QWidget *m_dialogParent;
};
