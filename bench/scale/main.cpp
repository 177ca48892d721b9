// Large favorites, long user-ID lists and a long member history: absolute times of the program's
// code beside the plain Qt calls that do the same bytes or the same search.
#include "BenchReport.h"
#include "Favorites.h"
#include "FavoritesFile.h"
#include "FavoritesWindow.h"
#include "MemberHistory.h"
#include "MemberHistoryDialog.h"
#include "UserIdCompleter.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int FavoriteCount = 100000;
constexpr int LookedUpCount = 10000;
// Lookups of one member, as a file written by another program may hold.
constexpr int HistoryCount = 200000;
constexpr int Repetitions = 7;

// Marketplace-like user IDs, the same on every run.
QStringList makeUserIds(int count, quint32 seed)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789_";
    QStringList ids;
    ids.reserve(count);
    quint32 state = seed;
    for (int i = 0; i < count; ++i) {
        state = state * 1664525u + 1013904223u;
        const int length = 6 + int((state >> 24) % 10);
        QString id;
        for (int j = 0; j < length; ++j) {
            state = state * 1664525u + 1013904223u;
            id += QLatin1Char(letters[(state >> 16) % (sizeof letters - 1)]);
        }
        ids.append(id);
    }
    return ids;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double timeOnce(const std::function<void()> &work)
{
    const double start = BenchReport::nowMs();
    work();
    return BenchReport::nowMs() - start;
}

// Runs ours and the peer in turn and reports both medians and their ratio.
void compare(const QString &name, const std::function<void()> &ours,
             const std::function<void()> &peer)
{
    std::vector<double> a;
    std::vector<double> b;
    for (int i = 0; i < Repetitions; ++i) {
        a.push_back(timeOnce(ours));
        b.push_back(timeOnce(peer));
    }
    const double oursMs = median(a);
    const double peerMs = median(b);
    BenchReport::figure(name + QStringLiteral("_ms"), oursMs);
    BenchReport::figure(name + QStringLiteral("_peer_ms"), peerMs);
    BenchReport::line(name + QStringLiteral("_ratio"), QString::number(oursMs / peerMs, 'f', 2));
}

// Notes when a window is first shown and closes it from its own event loop.
class ShowWatch final : public QObject
{
public:
    double shownAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show && shownAt == 0) {
            shownAt = BenchReport::nowMs();
            auto *dialog = static_cast<QDialog *>(watched);
            QTimer::singleShot(0, dialog, &QDialog::reject);
        }
        return QObject::eventFilter(watched, event);
    }
};

void favoritesFile(const QTemporaryDir &dir, const QStringList &ids)
{
    Favorites favorites;
    for (const QString &id : ids)
        favorites.add(id);
    const QString ours = dir.filePath(QStringLiteral("Favorites.txt"));
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    const QByteArray bytes = FavoritesFile::serialize(favorites);
    BenchReport::line(QStringLiteral("favorites_bytes"), QString::number(bytes.size()));

    compare(
        QStringLiteral("favorites_save"), [&] { FavoritesFile::save(ours, favorites); },
        [&] {
            QFile file(plain);
            file.open(QIODevice::WriteOnly | QIODevice::Truncate);
            file.write(bytes);
        });
    compare(
        QStringLiteral("favorites_load"),
        [&] {
            Favorites loaded;
            FavoritesFile::load(ours, loaded);
            if (loaded.count() != FavoriteCount)
                std::fprintf(stderr, "loaded %d favorites\n", loaded.count());
        },
        [&] {
            QFile file(plain);
            file.open(QIODevice::ReadOnly);
            const QByteArray read = file.readAll();
            if (read.size() != bytes.size())
                std::fprintf(stderr, "read %lld bytes\n", static_cast<long long>(read.size()));
        });
}

void favoritesWindow(const QStringList &ids)
{
    QStringList sorted = ids;
    sorted.sort(Qt::CaseInsensitive);
    std::vector<double> shown;
    std::vector<double> closed;
    std::vector<double> peer;
    for (int i = 0; i < 3; ++i) {
        Favorites favorites;
        for (const QString &id : ids)
            favorites.add(id);
        ShowWatch watch;
        const double start = BenchReport::nowMs();
        {
            FavoritesWindow window;
            window.installEventFilter(&watch);
            window.showModal(favorites, false);
        }
        closed.push_back(BenchReport::nowMs() - start);
        shown.push_back(watch.shownAt - start);

        peer.push_back(timeOnce([&] {
            QListWidget list;
            list.addItems(sorted);
            list.show();
            QCoreApplication::processEvents();
        }));
    }
    BenchReport::figure(QStringLiteral("favorites_window_shown_ms"), median(shown));
    BenchReport::figure(QStringLiteral("favorites_window_closed_ms"), median(closed));
    BenchReport::figure(QStringLiteral("favorites_window_peer_ms"), median(peer));
}

void completion(const QStringList &ids)
{
    QComboBox box;
    box.setEditable(true);
    box.addItems(ids);
    UserIdCompleter fill;
    // Typing, one character at a time, IDs from the end of the list: the longest searches.
    QStringList prefixes;
    for (int i = 1; i <= 50; ++i) {
        const QString &id = ids.at(ids.size() - i);
        for (int length = 1; length <= id.size(); ++length)
            prefixes.append(id.left(length));
        prefixes.append(id + QStringLiteral("zz")); // no match
    }
    std::vector<double> ours;
    std::vector<double> peer;
    int found = 0;
    for (const QString &prefix : std::as_const(prefixes)) {
        box.setEditText(prefix);
        fill.setSuppressNextChange(false);
        ours.push_back(timeOnce([&] { fill.complete(&box); }));
        peer.push_back(timeOnce([&] { found += box.findText(prefix, Qt::MatchStartsWith) >= 0; }));
    }
    BenchReport::line(QStringLiteral("completion_keystrokes"), QString::number(prefixes.size()));
    BenchReport::figure(QStringLiteral("completion_median_ms"), median(ours));
    BenchReport::figure(QStringLiteral("completion_max_ms"),
                        *std::max_element(ours.begin(), ours.end()));
    BenchReport::figure(QStringLiteral("completion_peer_median_ms"), median(peer));
    BenchReport::figure(QStringLiteral("completion_peer_max_ms"),
                        *std::max_element(peer.begin(), peer.end()));
}

// A member's long history: the store reads the newest lookups and the window shows them, beside
// a plain query of the same rows.
void longHistory(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("MemberHistory.sqlite"));
    const QDateTime first(QDate(2026, 1, 1), QTime(0, 0), Qt::UTC);
    {
        MemberHistory history(path);
        history.add(QStringLiteral("Ebay"), QStringLiteral("carol"), first, {}).waitForFinished();
    }
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery insert(db);
        db.transaction();
        insert.prepare(
            QStringLiteral("INSERT INTO lookups (site, member, looked_at, score, positive) "
                           "VALUES ('Ebay', 'bob', ?, ?, 99.5)"));
        for (int minute = 0; minute < HistoryCount; ++minute) {
            insert.addBindValue(first.addSecs(60 * minute).toString(Qt::ISODateWithMs));
            insert.addBindValue(minute);
            insert.exec();
        }
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));

    MemberHistory history(path);
    compare(
        QStringLiteral("history_read_newest"),
        [&] {
            const MemberLookups kept = history
                                           .lookups(QStringLiteral("Ebay"), QStringLiteral("bob"),
                                                    MemberHistoryDialog::mostLookups)
                                           .result();
            if (kept.total != HistoryCount)
                std::fprintf(stderr, "%lld lookups\n", static_cast<long long>(kept.total));
        },
        [&] {
            QSqlDatabase db =
                QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("peer"));
            db.setDatabaseName(path);
            db.open();
            {
                QSqlQuery query(db);
                query.exec(QStringLiteral("SELECT * FROM lookups WHERE site = 'Ebay' AND member = "
                                          "'bob' ORDER BY looked_at DESC LIMIT 1000"));
                while (query.next()) {
                }
            }
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("peer"));
        });
    const MemberLookups kept = history
                                   .lookups(QStringLiteral("Ebay"), QStringLiteral("bob"),
                                            MemberHistoryDialog::mostLookups)
                                   .result();
    std::vector<double> shown;
    for (int i = 0; i < 3; ++i) {
        shown.push_back(timeOnce([&] {
            MemberHistoryDialog dialog(QStringLiteral("bob"), QStringLiteral("eBay"), kept);
            dialog.show();
            QCoreApplication::processEvents();
        }));
    }
    BenchReport::figure(QStringLiteral("history_window_shown_ms"), median(shown));
}

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    const QStringList favorites = makeUserIds(FavoriteCount, 7);
    favoritesFile(dir, favorites);
    favoritesWindow(favorites);
    completion(makeUserIds(LookedUpCount, 11));
    longHistory(dir);
    return 0;
}
