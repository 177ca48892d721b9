#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The help page staged beside the program: present, self-contained, and covering every tab.
class TestHelpPage final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void explainsEachPartOfTheProgram_data();
    void explainsEachPartOfTheProgram();
    void loadsNothingFromOutside();
    void internalLinksHaveTargets();

private:
    QString m_page;
};

void TestHelpPage::initTestCase()
{
    const QString binDir = qEnvironmentVariable("LOOKWELL_BIN_DIR");
    QVERIFY2(!binDir.isEmpty(), "LOOKWELL_BIN_DIR names the staged program folder");
    QFile file(binDir + QStringLiteral("/Help/LookwellPro_help.htm"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    m_page = QString::fromUtf8(file.readAll());
    QVERIFY(m_page.contains(QLatin1String("<title>")));
}

void TestHelpPage::explainsEachPartOfTheProgram_data()
{
    QTest::addColumn<QString>("heading");

    for (const char *heading : {"Member card",
                                "Member history",
                                "Seller History tab",
                                "Bidder History tab",
                                "Feedback Received tab",
                                "Feedback Left for Others tab",
                                "eBay Home tab",
                                "Hint bars",
                                "Web pages in the tabs",
                                "Auto-refresh",
                                "Favorites",
                                "Favorites at a Glance",
                                "Lookwell Toolbar",
                                "Lookwell Mail",
                                "Marketplace sites",
                                "Marketplace pages",
                                "Printing",
                                "Several windows",
                                "Keyboard shortcuts",
                                "Settings"})
        QTest::newRow(heading) << QString::fromLatin1(heading);
}

void TestHelpPage::explainsEachPartOfTheProgram()
{
    QFETCH(QString, heading);
    // The heading is followed by a paragraph of real text, not an empty stub.
    const QRegularExpression section(QStringLiteral("<h2[^>]*>") +
                                         QRegularExpression::escape(heading) +
                                         QStringLiteral("</h2>\\s*<p>(.*?)</p>"),
                                     QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch match = section.match(m_page);
    QVERIFY2(match.hasMatch(), qPrintable(heading));
    QString text = match.captured(1);
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    QVERIFY2(text.simplified().size() >= 40, qPrintable(text));
}

void TestHelpPage::loadsNothingFromOutside()
{
    // Pictures, scripts and style sheets would all need a network or other files.
    const QRegularExpression outside(QStringLiteral("<(img|script|link|iframe|object|embed)\\b|"
                                                    "\\bsrc\\s*=|url\\s*\\("),
                                     QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = outside.match(m_page);
    QVERIFY2(!match.hasMatch(), qPrintable(match.captured()));
}

void TestHelpPage::internalLinksHaveTargets()
{
    const QRegularExpression link(QStringLiteral("href=\"#([^\"]+)\""));
    QRegularExpressionMatchIterator it = link.globalMatch(m_page);
    QVERIFY(it.hasNext());
    while (it.hasNext()) {
        const QString target = it.next().captured(1);
        QVERIFY2(m_page.contains(QStringLiteral("id=\"%1\"").arg(target)), qPrintable(target));
    }
}

QTEST_GUILESS_MAIN(TestHelpPage)
#include "tst_helppage.moc"
