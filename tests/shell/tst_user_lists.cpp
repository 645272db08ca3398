// Users moved out and in as CSV through File › Export Users and File › Import
// Users of the whole program: a round trip, a spreadsheet's file, and a file
// with errors that changes nothing and lists them all.
#include "../support/menu_click.h"
#include "error_list_dialog.h"
#include "program_fixture.h"
#include "system_log.h"
#include "tbutton.h"
#include "tstatusbar.h"
#include "users_table_model.h"

#include <QLabel>
#include <QPlainTextEdit>

using CI = ControllerImage;

class TestUserLists : public QObject, protected ProgramFixture {
    Q_OBJECT

    MainWindow* main() const { return program_->mainForm.get(); }
    bool logged(const QString& text) const {
        QStringList lines;
        program_->systemLog->LoadLog(lines);
        for (const QString& line : lines)
            if (line.contains(text))
                return true;
        return false;
    }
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
        shipLanguages(QStringLiteral("ENG"));
        QVERIFY(startLoggedIn());
    }
    void cleanup() { tearDownFolder(); }

    void exportThenImportGivesTheSameImage() {
        ControllerImage& image = main()->image();
        PackDigits(image.row(4).subspan(CI::UserCode, CI::UserCodeWidth), QStringLiteral("4711"), 4);
        image.row(4)[CI::UserValid] = CI::ValidMarker;
        const QByteArray text("Gate, \"east\"");
        std::copy(text.begin(), text.end(), image.row(4).begin() + CI::Description);
        image.row(9)[CI::DoorRights] = 0x02; // door 2 only
        main()->redrawUsers();
        const ControllerImage before = image;

        const QString file = path(QStringLiteral("users.csv"));
        answerFileDialog(file);
        QVERIFY(chooseFromMenu(main()->menuBar(), main()->ExportUsers1));
        QVERIFY(QFile::exists(file));
        const QString exported = QStringLiteral("Users exported to ") + QDir::toNativeSeparators(file) +
                                 QStringLiteral(": 2 users");
        QCOMPARE(main()->StatusBar->panelText(2), exported);
        QVERIFY(logged(exported));

        QTest::mouseClick(main()->btnNew, Qt::LeftButton);
        QVERIFY(image != before);
        answerFileDialog(file);
        QVERIFY(chooseFromMenu(main()->menuBar(), main()->ImportUsers1));
        QVERIFY(image == before);
        QCOMPARE(cellText(4, UsersTableModel::Description), QStringLiteral("Gate, \"east\""));
        QVERIFY(main()->unsavedChanges);
        QVERIFY(logged(QStringLiteral("Users imported from ") + QDir::toNativeSeparators(file) +
                       QStringLiteral(": 2 users")));
    }

    void spreadsheetFileImports() {
        write(QStringLiteral("sheet.csv"),
              "\xEF\xBB\xBFslot;user valid;door 1;door 2;user code;device valid;device type;device code;"
              "description\r\n"
              "3;1;1;1;2580;0;0;;\"Smith, Anna\"\r\n");
        answerFileDialog(path(QStringLiteral("sheet.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), main()->ImportUsers1));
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
        ErrorListDialog* errors = main()->frmErrorList;
        QStringList seen;
        QString summary;
        whenVisible(errors, [&] {
            seen = errors->ErrorList->toPlainText().split(u'\n');
            summary = errors->lblSummary->text();
            QTest::mouseClick(errors->btnClose, Qt::LeftButton);
        });
        answerFileDialog(path(QStringLiteral("bad.csv")));
        QVERIFY(chooseFromMenu(main()->menuBar(), main()->ImportUsers1));
        QCOMPARE(summary, QStringLiteral("The file was not imported: 2 errors. Nothing was changed."));
        QCOMPARE(seen, (QStringList{QStringLiteral("Line 3: slot \"501\" is not a number from 1 to 500"),
                                    QStringLiteral("Line 4: user code \"x1\" is not up to six digits")}));
        QVERIFY(!errors->isVisible());
        QVERIFY(main()->image() == before);
        QVERIFY(!logged(QStringLiteral("Users imported")));
    }
};

QTEST_MAIN(TestUserLists)
#include "tst_user_lists.moc"
