#include "SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

// The settings file is the user's alone, and one too large to hold settings is set aside
// unread instead of stalling the start.
class TestSettingsStore final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void fileStaysPrivate_data();
    void fileStaysPrivate();
    void sizeLimit_data();
    void sizeLimit();
    void theUsersOwnFileIsGuarded();

private:
    QString iniPath() const { return m_folder->filePath(QStringLiteral("LookwellPro.ini")); }

    std::unique_ptr<QTemporaryDir> m_folder;
};

namespace {
const QFile::Permissions ownerOnly = QFile::ReadOwner | QFile::WriteOwner;

// What the file's mode grants, without the flags Qt adds for the current user.
QFile::Permissions modeOf(const QString &path)
{
    return QFile::permissions(path) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

void writeFile(const QString &path, const QByteArray &content, QFile::Permissions permissions)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), content.size());
    file.close();
    QVERIFY(file.setPermissions(permissions));
}
} // namespace

void TestSettingsStore::init()
{
    m_folder = std::make_unique<QTemporaryDir>();
    QVERIFY(m_folder->isValid());
}

void TestSettingsStore::fileStaysPrivate_data()
{
    QTest::addColumn<bool>("existing");
    QTest::newRow("a new file") << false;
    QTest::newRow("a file an earlier version left readable to all") << true;
}

void TestSettingsStore::fileStaysPrivate()
{
    QFETCH(bool, existing);
    if (existing)
        writeFile(iniPath(), "[Mail]\nFrom=me\n", ownerOnly | QFile::ReadGroup | QFile::ReadOther);
    {
        SettingsStore store(iniPath());
        QCOMPARE(modeOf(iniPath()), ownerOnly);
        store.write(QStringLiteral("Mail"), QStringLiteral("From"), QStringLiteral("seller-1"));
        store.sync();
        QCOMPARE(modeOf(iniPath()), ownerOnly);
        // Each rewrite goes through a new file.
        store.write(QStringLiteral("Mail"), QStringLiteral("From"), QStringLiteral("seller-2"));
        store.sync();
        QCOMPARE(modeOf(iniPath()), ownerOnly);
        store.write(QStringLiteral("Mail"), QStringLiteral("BCC"), QStringLiteral("YES"));
    }
    // The last write, as the store goes.
    QCOMPARE(modeOf(iniPath()), ownerOnly);
    const QSettings written(iniPath(), QSettings::IniFormat);
    QCOMPARE(written.value(QStringLiteral("Mail/From")).toString(), QStringLiteral("seller-2"));
    QCOMPARE(written.value(QStringLiteral("Mail/BCC")).toString(), QStringLiteral("YES"));
}

void TestSettingsStore::sizeLimit_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("read");
    QTest::newRow("the largest read") << SettingsStore::maxFileBytes << true;
    QTest::newRow("one byte more") << SettingsStore::maxFileBytes + 1 << false;
    QTest::newRow("100 MB") << qint64(100) * 1000 * 1000 << false;
}

void TestSettingsStore::sizeLimit()
{
    QFETCH(qint64, size);
    QFETCH(bool, read);
    const QByteArray head = "[Mail]\nFrom=me\n";
    QByteArray content = head + QByteArray(size - head.size() - 1, ';') + '\n';
    writeFile(iniPath(), content, ownerOnly);
    content.clear();

    SettingsStore store(iniPath());
    const QStringList aside =
        QDir(m_folder->path()).entryList({QStringLiteral("LookwellPro.ini.too-large-*")});
    if (read) {
        QCOMPARE(store.read(QStringLiteral("Mail"), QStringLiteral("From")), QStringLiteral("me"));
        QVERIFY(store.problem().isEmpty());
        QVERIFY(aside.isEmpty());
        return;
    }
    // Set aside whole, for the user to look at; the run starts with first settings.
    QCOMPARE(store.read(QStringLiteral("Mail"), QStringLiteral("From")), QString());
    QCOMPARE(aside.size(), 1);
    QCOMPARE(QFileInfo(m_folder->filePath(aside.constFirst())).size(), size);
    QVERIFY2(store.problem().contains(aside.constFirst()), qPrintable(store.problem()));
    store.write(QStringLiteral("Mail"), QStringLiteral("From"), QStringLiteral("again"));
    store.sync();
    QVERIFY(QFileInfo(iniPath()).size() < 100);
    QCOMPARE(modeOf(iniPath()), ownerOnly);
}

void TestSettingsStore::theUsersOwnFileIsGuarded()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_folder->path());
    const QString path = m_folder->filePath(QStringLiteral("LookwellPro/LookwellPro.ini"));
    QVERIFY(QDir().mkpath(QFileInfo(path).path()));
    writeFile(path, QByteArray(SettingsStore::maxFileBytes + 1, '\n'),
              ownerOnly | QFile::ReadOther);

    SettingsStore store;
    QCOMPARE(store.fileName(), path);
    QVERIFY(!store.problem().isEmpty());
    QCOMPARE(QDir(QFileInfo(path).path())
                 .entryList({QStringLiteral("LookwellPro.ini.too-large-*")})
                 .size(),
             1);
    QCOMPARE(modeOf(path), ownerOnly);
}

QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
