// The printed report an installer hands to the customer: the site named once,
// the codes hidden unless asked for, a heading on every page of the users
// table, no row cut in two, and lines for both to sign. The compare printout
// carries the same heading.
#include "../support/main_window_parts.h"
#include "error_list_dialog.h"
#include "task_fixture.h"

#include "compare_window.h"
#include "report_options_dialog.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPrinter>
#include <QProcess>

class TestTaskReport : public QObject, public TaskFixture {
    Q_OBJECT

    static constexpr int Users = 90;

    // Slot n's description starts with "Guest n" and ends with "end n", long
    // enough to take two lines in its column.
    static QString description(int n) {
        return QStringLiteral("Guest %1 of the harbour office, east wing, second floor, room 2%1 end %1")
            .arg(n);
    }
    void importUsers() {
        QByteArray csv = "Slot;User Valid;Door 1;Door 2;User Code;Device Valid;Device Type;Device Code;"
                         "Description\r\n";
        for (int n = 1; n <= Users; ++n)
            csv += QStringLiteral("%1;1;1;0;%2;%3;1;%4;%5\r\n")
                       .arg(n)
                       .arg(470000 + n)
                       .arg(n == 3 ? 1 : 0)
                       .arg(n == 3 ? QStringLiteral("A1B2C3D4E5") : QString())
                       .arg(description(n))
                       .toLatin1();
        writeFile(QStringLiteral("users.csv"), csv);
        whenVisible(ui(main()).frmImportPreview,
                    [w = main()] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); });
        answerFileDialog(path(QStringLiteral("users.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ImportUsers1));
    }

    // Each page's text as pdftotext reads it.
    static QStringList pages(const QString& pdf) {
        QProcess toText;
        toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        toText.waitForFinished(20000);
        QStringList pages = QString::fromUtf8(toText.readAllStandardOutput())
                                .normalized(QString::NormalizationForm_KC)
                                .split(u'\f');
        while (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        for (QString& page : pages)
            page = page.simplified();
        return pages;
    }
    // Typed as a keyboard sends it, letters outside ASCII as a keyboard layout of their script does.
    static void typeText(QWidget* field, const QString& text) {
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(field, char(c.unicode()));
                continue;
            }
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(field, &press);
            QApplication::sendEvent(field, &release);
        }
    }
    // Answers the report's options: the site's name typed when asked, codes shown or not.
    void answerOptions(const QString& siteName, bool showCodes, QString* nameShown = nullptr) {
        whenShown<ReportOptionsDialog>([siteName, showCodes, nameShown](ReportOptionsDialog* d) {
            if (nameShown)
                *nameShown = d->edtSiteName->text();
            if (d->edtSiteName->text().isEmpty()) {
                QVERIFY(d->edtSiteName->hasFocus()); // a site without a name is asked for it first
                typeText(d->edtSiteName, siteName);
            }
            QVERIFY(!d->cbShowCodes->isChecked()); // a customer's copy unless asked otherwise
            if (showCodes)
                QTest::mouseClick(d->cbShowCodes, Qt::LeftButton, {},
                                  QPoint(4, d->cbShowCodes->height() / 2));
            QTest::mouseClick(d->btnOK, Qt::LeftButton);
        });
    }

private slots:
    void init() { setUpSite(); }
    void cleanup() { finishSite(); }

    void customerCopyThenInstallerCopy() {
        // Quotes and a script the settings file's code page does not hold come back as typed.
        const QString site = QStringLiteral("Harbour \"Nord\" \u041E\u0444\u0438\u0441");
        QVERIFY(startAs());
        importUsers();
        const QString pdf = path(QStringLiteral("customer.pdf"));
        printTo(pdf, main()->runPrintDialog);
        answerOptions(site, false);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1));
        QCOMPARE(status(), QStringLiteral("Configuration report printed: untitled"));

        const QStringList customer = pages(pdf);
        QVERIFY2(customer.size() >= 3, qPrintable(customer.join(u'\n')));
        for (const char* expected :
             {"Configuration Report", "Controller last read: not read into this folder yet",
              "File: not saved, 1 unsaved change", "Login: DODIVEV",
              "Printed:", "Codes are hidden in this copy"})
            QVERIFY2(customer.first().contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + u'|' + customer.first()));
        QVERIFY2(customer.first().contains(QStringLiteral("Site: ") + site), qPrintable(customer.first()));
        const QString all = customer.join(u' ');
        // No code in clear: not a user's, not the tag's, not the installer's.
        for (int n = 1; n <= Users; ++n)
            QVERIFY2(!all.contains(QString::number(470000 + n)), qPrintable(QString::number(n)));
        QVERIFY(!all.contains(QLatin1String("A1B2C3D4E5")));
        QVERIFY(all.contains(QStringLiteral("Installer Code ") + QString(4, QChar(0x2022))));
        QVERIFY(all.contains(QString(6, QChar(0x2022)) + u' '));
        // Every page the users table runs onto starts with its heading, and no
        // row is cut in two: each description's start and end share a page.
        for (int p = 1; p < customer.size(); ++p)
            QVERIFY2(customer[p].startsWith(QLatin1String("Slot User Valid")), qPrintable(customer[p]));
        for (int n = 1; n <= Users; ++n) {
            const QString start = QStringLiteral("Guest %1 of").arg(n);
            const QString end = QStringLiteral("end %1 ").arg(n);
            int startPage = -1, endPage = -1;
            for (int p = 0; p < customer.size(); ++p) {
                if (customer[p].contains(start))
                    startPage = p;
                if ((customer[p] + u' ').contains(end))
                    endPage = p;
            }
            QVERIFY2(
                startPage >= 0 && startPage == endPage,
                qPrintable(QStringLiteral("slot %1: pages %2 and %3").arg(n).arg(startPage).arg(endPage)));
        }
        for (const char* expected : {"Installer Signature:", "Customer Signature:", "Date:", "End of Report"})
            QVERIFY2(customer.last().contains(QLatin1String(expected)), qPrintable(customer.last()));
        QVERIFY(customer.last().contains(QStringLiteral("Page %1 / %1").arg(customer.size())));
        // The name is the site's: kept with its settings.
        QVERIFY(QString::fromLatin1(fileBytes(QStringLiteral("REGFILE.INI")))
                    .contains(QLatin1String("SiteName=Harbour %22Nord%22 %D0%9E%D1%84%D0%B8%D1%81")));

        // The installer's own copy: the name is not asked again, the codes are shown.
        const QString own = path(QStringLiteral("installer.pdf"));
        printTo(own, main()->runPrintDialog);
        QString nameShown;
        answerOptions(QString(), true, &nameShown);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1));
        QCOMPARE(nameShown, site);
        const QString installer = pages(own).join(u' ');
        QVERIFY(installer.contains(QLatin1String("470001")) && installer.contains(QLatin1String("470090")));
        QVERIFY(installer.contains(QLatin1String("A1B2C3D4E5")));
        QVERIFY(!installer.contains(QLatin1String("Codes are hidden")));
    }

    // Cancelling the options prints nothing and keeps no name.
    // The heading names this controller's last read, not a newer read of
    // another controller that another program kept in the same folder.
    void theHeadingNamesThisControllersLastRead() {
        QVERIFY(startAs());
        startLink();
        upload();
        keepAnotherControllersRead(2);
        const QString pdf = path(QStringLiteral("heading.pdf"));
        printTo(pdf, main()->runPrintDialog);
        answerOptions(QStringLiteral("Harbour"), false);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1));
        const QStringList printed = pages(pdf);
        QVERIFY(!printed.isEmpty());
        QVERIFY2(printed.first().contains(QStringLiteral("Controller last read: COM1 (")),
                 qPrintable(printed.first()));
        QVERIFY2(!printed.first().contains(QStringLiteral("COM2")), qPrintable(printed.first()));
    }

    void cancelPrintsNothing() {
        QVERIFY(startAs());
        const QString pdf = path(QStringLiteral("none.pdf"));
        printTo(pdf, main()->runPrintDialog);
        whenShown<ReportOptionsDialog>([](ReportOptionsDialog* d) {
            QTest::keyClicks(d->edtSiteName, QStringLiteral("Nowhere"));
            QTest::mouseClick(d->btnCancel, Qt::LeftButton);
        });
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1));
        QVERIFY(!QFileInfo::exists(pdf));
        QVERIFY(!QString::fromLatin1(fileBytes(QStringLiteral("REGFILE.INI")))
                     .contains(QLatin1String("Nowhere")));
    }

    // The compare printout: the same heading, then the differences as a table.
    void comparePrintoutHasTheHeading() {
        QVERIFY(startAs());
        importUsers();
        answerFileDialog(path(QStringLiteral("site.CYV")));
        click(ui(main()).btnSave);
        QVERIFY(QFileInfo::exists(path(QStringLiteral("site.CYV"))));
        typeIntoCell(5, 4, QStringLiteral("2580"));

        printTo(path(QStringLiteral("unused.pdf")), main()->runPrintDialog);
        answerOptions(QStringLiteral("Harbour Office"), false);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1)); // names the site

        answerFileDialog(path(QStringLiteral("site.CYV")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).CompareFile1));
        CompareWindow* result = ui(main()).frmCompare;
        QVERIFY(waitFor([result] { return result->isVisible(); }));
        const QString pdf = path(QStringLiteral("compare.pdf"));
        printTo(pdf, result->runPrintDialog);
        QTest::mouseClick(result->btnPrint, Qt::LeftButton);
        const QString printed = pages(pdf).join(u' ');
        for (const QString& expected :
             {QStringLiteral("Site: Harbour Office"),
              QStringLiteral("File: ") + QDir::toNativeSeparators(path(QStringLiteral("site.CYV"))) +
                  QStringLiteral(", 1 unsaved change"),
              QStringLiteral("Login: DODIVEV"), QStringLiteral("Differences: 1"),
              QStringLiteral("Where Field This image site.CYV"),
              QStringLiteral("Slot 5 User Code 2580 470005")})
            QVERIFY2(printed.contains(expected), qPrintable(expected + u'|' + printed));
        QTest::mouseClick(result->btnClose, Qt::LeftButton);
    }
};

QTEST_MAIN(TestTaskReport)
#include "tst_task_report.moc"
