#include "ContactForm.h"
#include "FormEncoding.h"
#include "MailFocusOrder.h"

#include <QTest>

// The contact form's wire format and the reading of the marketplace's answer.
class TestContactForm final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void encodeFormText_data();
    void encodeFormText();
    void bodyHoldsEveryFieldInOrder();
    void bodyValues_data();
    void bodyValues();
    void typedSeparatorsCannotAddFields_data();
    void typedSeparatorsCannotAddFields();
    void classifyAnswer_data();
    void classifyAnswer();
    void statusLines_data();
    void statusLines();
    void lineBreaks_data();
    void lineBreaks();
    void focusOrder_data();
    void focusOrder();
};

void TestContactForm::encodeFormText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoded");

    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("letters and digits") << QStringLiteral("azAZ09") << QStringLiteral("azAZ09");
    QTest::newRow("words") << QStringLiteral("Hello world!") << QStringLiteral("Hello%20world%21");
    QTest::newRow("two lines") << QStringLiteral("a\r\nb") << QStringLiteral("a%0D%0Ab");
    QTest::newRow("tab and line feed") << QStringLiteral("\t\n") << QStringLiteral("%09%0A");
    QTest::newRow("low control") << QString(QChar(1)) << QStringLiteral("%01");
    QTest::newRow("form separators") << QStringLiteral("&=%+") << QStringLiteral("%26%3D%25%2B");
    QTest::newRow("url-safe marks too")
        << QStringLiteral("-_.~*") << QStringLiteral("%2D%5F%2E%7E%2A");
    QTest::newRow("spaces, not plus") << QStringLiteral("  ") << QStringLiteral("%20%20");
    QTest::newRow("latin letters")
        << QStringLiteral("\u00e9\u00ff\u00c4") << QStringLiteral("%E9%FF%C4");
    QTest::newRow("no-break space") << QStringLiteral("\u00a0") << QStringLiteral("%A0");
    QTest::newRow("euro and oe of the code page")
        << QStringLiteral("\u20ac\u0152\u2122") << QStringLiteral("%80%8C%99");
    QTest::newRow("outside the code page")
        << QStringLiteral("\u65e5") << QStringLiteral("%26%2326085%3B");
    QTest::newRow("outside the basic plane")
        << QStringLiteral("\U0001F600") << QStringLiteral("%26%23128512%3B");
    QTest::newRow("control the code page lacks")
        << QString(QChar(0x80)) << QStringLiteral("%26%23128%3B");
}

void TestContactForm::encodeFormText()
{
    QFETCH(QString, text);
    QFETCH(QString, encoded);
    QCOMPARE(::encodeFormText(text), encoded);
}

void TestContactForm::bodyHoldsEveryFieldInOrder()
{
    ContactFields fields;
    fields.recipient = QStringLiteral("bob smith");
    fields.sender = QStringLiteral("al&ice");
    fields.password = QStringLiteral("p=w%d+\u00e9");
    fields.subject = QStringLiteral("Hi there");
    fields.message = QStringLiteral("a\r\nb");
    fields.sendCopy = true;

    QCOMPARE(buildContactBody(fields),
             QStringLiteral("MfcISAPICommand=HandleContacteBayMember&requested=bob%20smith"
                            "&requestor=al%26ice&reqpass=p%3Dw%25d%2B%E9&sendcopy=YES"
                            "&subject=Hi%20there&message=a%0D%0Ab"));
}

void TestContactForm::bodyValues_data()
{
    QTest::addColumn<QString>("subject");
    QTest::addColumn<bool>("sendCopy");
    QTest::addColumn<QString>("expectedSubject");
    QTest::addColumn<QString>("expectedCopy");

    QTest::newRow("empty subject")
        << QString() << false << QStringLiteral("No Subject") << QStringLiteral("NO");
    QTest::newRow("spaces only are kept")
        << QStringLiteral("   ") << true << QStringLiteral("%20%20%20") << QStringLiteral("YES");
}

void TestContactForm::bodyValues()
{
    QFETCH(QString, subject);
    QFETCH(bool, sendCopy);
    QFETCH(QString, expectedSubject);
    QFETCH(QString, expectedCopy);

    ContactFields fields;
    fields.recipient = QStringLiteral("bob");
    fields.subject = subject;
    fields.sendCopy = sendCopy;
    const QString body = buildContactBody(fields);
    QVERIFY2(body.contains(QLatin1String("&sendcopy=") + expectedCopy + QLatin1String("&subject=") +
                           expectedSubject + QLatin1String("&message=")),
             qPrintable(body));
    QVERIFY(body.endsWith(QLatin1String("&message=")));
}

void TestContactForm::typedSeparatorsCannotAddFields_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("field injection") << QStringLiteral("x&reqpass=evil&sendcopy=YES");
    QTest::newRow("line breaks and tabs") << QStringLiteral("a\r\n\tb\nc");
    QTest::newRow("percent escapes") << QStringLiteral("%26%3D100%");
    QTest::newRow("non-ascii") << QStringLiteral("\u00fcber \u65e5\u672c & m\u00e4rz");
}

void TestContactForm::typedSeparatorsCannotAddFields()
{
    QFETCH(QString, typed);
    ContactFields fields{typed, typed, typed, typed, typed, false};
    const QStringList pairs = buildContactBody(fields).split(QLatin1Char('&'));
    QStringList names;
    for (const QString &pair : pairs) {
        QCOMPARE(pair.count(QLatin1Char('=')), 1);
        names << pair.section(QLatin1Char('='), 0, 0);
    }
    QCOMPARE(names, (QStringList{QStringLiteral("MfcISAPICommand"), QStringLiteral("requested"),
                                 QStringLiteral("requestor"), QStringLiteral("reqpass"),
                                 QStringLiteral("sendcopy"), QStringLiteral("subject"),
                                 QStringLiteral("message")}));
    // Nothing but the encoding alphabet goes on the wire.
    for (const QString &pair : pairs) {
        for (const QChar c : pair.section(QLatin1Char('='), 1))
            QVERIFY2((c.isLetterOrNumber() && c.unicode() < 128) || c == QLatin1Char('%'),
                     qPrintable(pair));
    }
}

void TestContactForm::classifyAnswer_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<ContactOutcome>("outcome");

    const QString sent = QStringLiteral("Your email has been sent to bob");
    const QString length = QStringLiteral("between 1 and 2000 characters");
    const QString filler(answerReadLimit, QLatin1Char('x'));

    QTest::newRow("sent") << QStringLiteral("<p>") + sent << ContactOutcome::Sent;
    QTest::newRow("text length") << length << ContactOutcome::TextLength;
    QTest::newRow("both count as sent") << length + sent << ContactOutcome::Sent;
    QTest::newRow("lower case is not sent")
        << QStringLiteral("your email has been sent to bob") << ContactOutcome::NotSent;
    QTest::newRow("refusal") << QStringLiteral("Your message was not sent")
                             << ContactOutcome::NotSent;
    QTest::newRow("empty page") << QString() << ContactOutcome::NotSent;
    QTest::newRow("success beyond the examined part") << filler + sent << ContactOutcome::NotSent;
    QTest::newRow("success cut by the limit")
        << filler.left(answerReadLimit - 10) + sent << ContactOutcome::NotSent;
    QTest::newRow("success ending at the limit")
        << filler.left(answerReadLimit - sent.size()) + sent << ContactOutcome::Sent;
    QTest::newRow("length words beyond the limit") << filler + length << ContactOutcome::NotSent;
}

void TestContactForm::classifyAnswer()
{
    QFETCH(QString, answer);
    QFETCH(ContactOutcome, outcome);
    QCOMPARE(::classifyAnswer(answer), outcome);
}

void TestContactForm::statusLines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected");

    const QString bob = QStringLiteral("b&b ob");
    QTest::newRow("connecting") << ContactStatus::connecting()
                                << QStringLiteral("Connecting to eBay.  Please wait.\r\n");
    QTest::newRow("unreachable")
        << ContactStatus::unableToConnect()
        << QStringLiteral("Unable to Connect.  Are you online?  If so, eBay may be down.\r\n");
    QTest::newRow("connected") << ContactStatus::connected() << QStringLiteral("Connected.\r\n");
    QTest::newRow("sent") << ContactStatus::outcome(ContactOutcome::Sent, bob)
                          << QStringLiteral("Your email has been sent to b&b ob\r\n");
    QTest::newRow("length")
        << ContactStatus::outcome(ContactOutcome::TextLength, bob)
        << QStringLiteral(
               "Error in your message to b&b ob. Text must be between 1 and 2000 characters.\r\n");
    QTest::newRow("not sent")
        << ContactStatus::outcome(ContactOutcome::NotSent, bob)
        << QStringLiteral("Message to b&b ob was not sent sucessfully. Check the User ID.\r\n");
    QTest::newRow("finished") << ContactStatus::finished() << QStringLiteral("Finished.");
}

void TestContactForm::statusLines()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    QCOMPARE(line, expected);
}

void TestContactForm::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("line feed") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("pair kept") << QStringLiteral("a\r\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("lone return") << QStringLiteral("a\rb") << QStringLiteral("a\r\nb");
    QTest::newRow("empty lines") << QStringLiteral("\n\n") << QStringLiteral("\r\n\r\n");
    QTest::newRow("none") << QStringLiteral("ab") << QStringLiteral("ab");
}

void TestContactForm::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(withCrLf(text), expected);
}

void TestContactForm::focusOrder_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QList<MailField>>("order");

    using F = MailField;
    const QList<MailField> designed = {F::From,     F::Password, F::To,
                                       F::Subject,  F::Message,  F::SavePassword,
                                       F::CCSender, F::Send,     F::StayOnTop};
    QTest::newRow("no sender keeps the design")
        << QString() << QStringLiteral("pw") << QStringLiteral("bob") << designed;
    QTest::newRow("no password starts there")
        << QStringLiteral("me") << QString() << QString() << designed.mid(1) + designed.first(1);
    QTest::newRow("no recipient starts there") << QStringLiteral("me") << QStringLiteral("pw")
                                               << QString() << designed.mid(2) + designed.first(2);
    QTest::newRow("all present starts at subject")
        << QStringLiteral("me") << QStringLiteral("pw") << QStringLiteral("bob")
        << designed.mid(3) + designed.first(3);
}

void TestContactForm::focusOrder()
{
    QFETCH(QString, from);
    QFETCH(QString, password);
    QFETCH(QString, to);
    QFETCH(QList<MailField>, order);
    QCOMPARE(mailFocusOrder(from, password, to), order);
}

QTEST_GUILESS_MAIN(TestContactForm)
#include "tst_contactform.moc"
