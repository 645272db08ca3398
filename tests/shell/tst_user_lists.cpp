// Users moved out and in as CSV through File › Export Users and File › Import
// Users of the whole program: a round trip, a spreadsheet's file, and a file
// with errors that changes nothing and lists them all. The printed
// configuration report, read back from its PDF.
#include "../support/main_window_parts.h"
#include "../support/menu_click.h"
#include "error_list_dialog.h"
#include "program_fixture.h"
#include "report_options_dialog.h"
#include "system_log.h"
#include "tbutton.h"
#include "tstatusbar.h"
#include "users_table_model.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>

using CI = ControllerImage;

// Each test drives the main window the way a user does, through its menus and buttons. An answer
// to a dialog is arranged before the menu click that leads to it, because the checks right after
// the click expect the action to be finished. Slots in the files and messages count from 1, while
// image and table rows count from 0, so slot 3 is row 2.
class TestUserLists : public QObject, protected ProgramFixture {
    Q_OBJECT

    MainWindow* main() const { return program_->mainForm.get(); }
    // Reads the whole log again on each call and matches part of a line, so whatever else the line
    // holds doesn't matter. A match from earlier in the same test counts too.
    bool logged(const QString& text) const {
        QStringList lines;
        program_->systemLog->LoadLog(lines);
        for (const QString& line : lines)
            if (line.contains(text))
                return true;
        return false;
    }
    // A failed QVERIFY leaves only this helper, not the test that called it. The file is closed
    // when the QFile goes out of scope, so the bytes are on disk before an import reads them.
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QString cellText(int row, int column) const {
        return main()->usersModel()->data(main()->usersModel()->index(row, column)).toString();
    }

private slots:
    void init() {
        setUpFolder();
        shipLanguages();
        QVERIFY(startLoggedIn());
    }
    // Qt Test calls this after a failed test as well, so the next init starts from a new folder.
    void cleanup() { tearDownFolder(); }

    void exportThenImportGivesTheSameImage() {
        ControllerImage& image = main()->image();
        PackDigits(image.row(4).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("4711"), 4);
        image.row(4)[CI::UserValid] = CI::ValidMarker;
        const QByteArray text("Gate, \"east\"");
        // Copies the 12 characters without a terminator. The comma and the quotes are there to
        // make the CSV need quoting and escaping.
        std::copy(text.begin(), text.end(), image.row(4).begin() + CI::Description);
        // This row gets neither a code nor the valid marker, yet the export must count 2 users: a
        // door right alone makes a slot used.
        image.row(9)[CI::DoorRights] = 0x02; // door 2 only
        main()->redrawUsers();
        // A copy, while image is a reference that follows every later change in the program.
        const ControllerImage before = image;

        const QString file = path(QStringLiteral("users.csv"));
        answerFileDialog(file);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ExportUsers1));
        QVERIFY(QFile::exists(file));
        const QString exported = QStringLiteral("Users exported to ") + QDir::toNativeSeparators(file) +
                                 QStringLiteral(": 2 users");
        QCOMPARE(ui(main()).StatusBar->panelText(2), exported);
        QVERIFY(logged(exported));

        QTest::mouseClick(ui(main()).btnNew, Qt::LeftButton);
        // Without this check the comparison after the import could pass on an image that was never
        // cleared.
        QVERIFY(image != before);
        whenVisible(ui(main()).frmImportPreview,
                    [w = main()] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); });
        answerFileDialog(file);
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ImportUsers1));
        // Compares the whole image, so row 9's door right must survive the trip too, not only the
        // visible texts.
        QVERIFY(image == before);
        QCOMPARE(cellText(4, UsersTableModel::Description), QStringLiteral("Gate, \"east\""));
        QVERIFY(main()->unsavedChanges);
        QVERIFY(logged(QStringLiteral("Users imported from ") + QDir::toNativeSeparators(file) +
                       QStringLiteral(": 2 users")));

        // The whole import is one step back, to the image New left: nothing unsaved.
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).Undo1));
        QVERIFY(image == ControllerImage());
        QVERIFY(!main()->unsavedChanges);
    }

    void spreadsheetFileImports() {
        // A byte order mark, semicolons and CRLF line ends, with a comma inside quotes that must
        // not split the field. The \xBF escape ends at the "s" of slot only because "s" is no hex
        // digit; a header starting with a to f would need the literal split there.
        write(QStringLiteral("sheet.csv"),
              "\xEF\xBB\xBFslot;user valid;door 1;door 2;user code;device valid;device type;device code;"
              "description\r\n"
              "3;1;1;1;2580;0;0;;\"Smith, Anna\"\r\n");
        whenVisible(ui(main()).frmImportPreview,
                    [w = main()] { QTest::mouseClick(ui(w).frmImportPreview->btnAccept, Qt::LeftButton); });
        answerFileDialog(path(QStringLiteral("sheet.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ImportUsers1));
        QCOMPARE(cellText(2, UsersTableModel::UserCode), QStringLiteral("2580"));
        QCOMPARE(cellText(2, UsersTableModel::Description), QStringLiteral("Smith, Anna"));
    }

    // A file with errors changes nothing; every error is listed with its line.
    void aFileWithErrorsChangesNothing() {
        write(QStringLiteral("bad.csv"), "slot,user valid,door 1,door 2,user code,device valid,device type,"
                                         "device code,description\n"
                                         "3,1,1,1,2580,0,0,,fine\n"
                                         "501,1,0,0,12,0,0,,a\n"
                                         "4,1,0,0,x1,0,0,,b\n");
        const ControllerImage before = main()->image();
        ErrorListDialog* errors = ui(main()).frmErrorList;
        QStringList seen;
        QString summary;
        // The texts are read before Close is clicked. If the dialog never appears, both stay empty
        // and the comparisons below fail.
        whenVisible(errors, [&] {
            seen = errors->ErrorList->toPlainText().split(u'\n');
            summary = errors->lblSummary->text();
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        answerFileDialog(path(QStringLiteral("bad.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).ImportUsers1));
        QCOMPARE(summary, QStringLiteral("The file was not imported: 2 errors. Nothing was changed."));
        QCOMPARE(seen, (QStringList{QStringLiteral("Line 3: slot \"501\" is not a number from 1 to 500"),
                                    QStringLiteral("Line 4: user code \"x1\" is not up to six digits")}));
        QVERIFY(!errors->isVisible());
        QVERIFY(main()->image() == before);
        QVERIFY(!logged(QStringLiteral("Users imported")));
    }

    // The report: the file, the login and the date, the settings by their
    // labels, the used slots as a table; in the language in use.
    void configurationReport() {
        ControllerImage& image = main()->image();
        PackDigits(image.row(6).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("4711"), 4);
        image.row(6)[CI::UserValid] = CI::ValidMarker;
        image.settings()[CI::DoorOpenTimeRL2] = 33;
        // The image was written directly, so the page and the table are brought in line with it
        // before printing.
        main()->ImageToPage();
        main()->redrawUsers();
        const auto print = [this](const QString& name) {
            const QString pdf = path(name);
            // Stands in for the print dialog and returns true as if accepted. It holds its own
            // copy of the path because it stays set in the window after this lambda returns.
            main()->runPrintDialog = [pdf](QPrinter& printer) {
                printer.setOutputFormat(QPrinter::PdfFormat);
                printer.setOutputFileName(pdf);
                return true;
            };
            // The installer's own copy: the codes shown.
            auto* poll = new QTimer(qApp);
            // The options dialog is looked up among the top-level windows, so a timer keeps
            // looking while the menu click below is still running.
            QObject::connect(poll, &QTimer::timeout, [poll] {
                for (QWidget* w : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<ReportOptionsDialog*>(w); d && d->isVisible()) {
                        poll->deleteLater();
                        // Stopped before the click, so that no further tick can act on the dialog
                        // while it closes.
                        poll->stop();
                        d->cbShowCodes->setChecked(true);
                        QTest::mouseClick(d->btnOK, Qt::LeftButton);
                        return;
                    }
            });
            poll->start(5);
            // QVERIFY expands to a plain return, which would not compile in a lambda that returns
            // a QString; the inner lambda takes it. After a failure, print still goes on.
            [&] { QVERIFY(chooseFromMenu(main()->menuBar(), ui(main()).PrintReport1)); }();
            QProcess toText;
            // The last argument sends the text to standard output. pdftotext must be on the path,
            // or the result is empty and the checks fail. Runs of spaces between columns are
            // reduced to one below, so a label and its value match as "Door Open Time RL2 33".
            toText.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
            toText.waitForFinished(20000);
            // The PDF's ligatures ("fi") come back as one character.
            return QString::fromUtf8(toText.readAllStandardOutput())
                .normalized(QString::NormalizationForm_KC)
                .simplified();
        };
        const QString english = print(QStringLiteral("report.pdf"));
        for (const char* expected : {"Configuration Report", "File: not saved", "Login: DODIVEV",
                                     "Printed:", "Door Open Time RL2 33", "User Mode Code Only", "Slot User",
                                     "4711", "End of Report"})
            QVERIFY2(english.contains(QLatin1String(expected)),
                     qPrintable(QLatin1String(expected) + u'|' + english));
        QVERIFY(!english.contains(QLatin1String("Door Open Too Long"))); // not on the page
        QCOMPARE(ui(main()).StatusBar->panelText(2),
                 QStringLiteral("Configuration report printed: untitled"));
        QVERIFY(logged(QStringLiteral("Configuration report printed: untitled")));

        // The language changes in the running program with the same image, so the second report
        // must follow it without a restart.
        QVERIFY(chooseFromMenu(main()->menuBar(), languageItem(1031)));
        const QString german = print(QStringLiteral("bericht.pdf"));
        QVERIFY2(german.contains(QStringLiteral("Konfigurationsbericht")) &&
                     german.contains(QStringLiteral("Ende des Berichts")),
                 qPrintable(german));
    }
};

QTEST_MAIN(TestUserLists)
#include "tst_user_lists.moc"
