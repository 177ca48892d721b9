#include "BrowserTab.h"
#include "MainWindowFixture.h"

#include <QAction>
#include <QDirIterator>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QTest>

// The window's pictures are sharp on a scaled screen: each has twice-as-large artwork, and the
// window shows that artwork, not the small picture blown up.
class TestArtwork final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyPictureHasItsDoubleSize_data();
    void everyPictureHasItsDoubleSize();
    void windowShowsArtworkOfItsScale();
};

namespace {
QString doubleSizeOf(const QString &resource)
{
    return resource.chopped(4) + QStringLiteral("@2x.png");
}

// The artwork a screen of this scale should get: the double size from scale 1.5 on.
QImage artworkFor(const QString &resource, qreal scale)
{
    return QImage(scale > 1.0 ? doubleSizeOf(resource) : resource)
        .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage shown(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
}
} // namespace

void TestArtwork::everyPictureHasItsDoubleSize_data()
{
    QTest::addColumn<QString>("resource");
    for (const char *folder : {":/toolbar", ":/navigation", ":/markers", ":/flags"}) {
        QDirIterator it(QString::fromLatin1(folder), {QStringLiteral("*.png")});
        while (it.hasNext()) {
            const QString resource = it.next();
            if (!resource.endsWith(QLatin1String("@2x.png")))
                QTest::newRow(qPrintable(resource)) << resource;
        }
    }
}

void TestArtwork::everyPictureHasItsDoubleSize()
{
    QFETCH(QString, resource);
    const QImage single(resource);
    const QImage twice(doubleSizeOf(resource));
    QVERIFY(!single.isNull());
    QVERIFY2(!twice.isNull(), qPrintable(doubleSizeOf(resource)));
    QCOMPARE(twice.size(), single.size() * 2);
}

void TestArtwork::windowShowsArtworkOfItsScale()
{
    MainWindowFixture f;
    MainWindow &window = f.create();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const qreal scale = window.devicePixelRatioF();

    const QIcon email = window.topBand().actions.email->icon();
    QCOMPARE(shown(email.pixmap(QSize(24, 24), scale)),
             artworkFor(QStringLiteral(":/toolbar/email.png"), scale));
    const QPixmap marker = BrowserTab::markerPicture(QStringLiteral(":/markers/star-idle.png"));
    QCOMPARE(marker.deviceIndependentSize().toSize(), QSize(26, 26));
    QCOMPARE(shown(marker), artworkFor(QStringLiteral(":/markers/star-idle.png"), scale));
    // The flag keeps its shape inside its 28 x 20 room, in the screen's own pixels.
    QCOMPARE(window.topBand().flagLabel->pixmap().height(), qRound(20 * scale));
}

QTEST_MAIN(TestArtwork)
#include "tst_artwork.moc"
