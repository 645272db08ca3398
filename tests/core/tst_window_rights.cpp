/*
 * Checks which commands each permission flag opens. A stub permission source goes through
 * WindowRights::of, and granted turns the resulting booleans into names, so that a failed
 * comparison shows which command differs. The slots try single flags, no flags at all and the
 * permissions of the system login.
 */
#include "permissions.h"
#include "window_rights.h"

#include <QSet>
#include <QTest>

namespace {

// Permissions that hold just the flags given. With one flag in the set, a right that comes on must
// stem from that flag or be on without any.
class Only : public Permissions {
public:
    explicit Only(QSet<int> flags) : flags_(std::move(flags)) {}
    bool has(int flag) const override { return flags_.contains(flag); }

private:
    QSet<int> flags_;
};

// The rights that are on, by name, for a readable failure.
QStringList granted(const WindowRights& r) {
    // A right added to WindowRights has to be listed here as well, or these tests will not notice
    // when it is granted.
    const std::pair<const char*, bool> all[] = {{"print", r.print},
                                                {"printReport", r.printReport},
                                                {"printerSetup", r.printerSetup},
                                                {"changeNames", r.changeNames},
                                                {"manageLogins", r.manageLogins},
                                                {"communications", r.communications},
                                                {"languageMenu", r.languageMenu},
                                                {"translatorItems", r.translatorItems},
                                                {"load", r.load},
                                                {"newImage", r.newImage},
                                                {"save", r.save},
                                                {"resetController", r.resetController},
                                                {"link", r.link},
                                                {"viewLog", r.viewLog},
                                                {"changeLog", r.changeLog}};
    QStringList on;
    for (const auto& [name, value] : all)
        if (value)
            on << QString::fromLatin1(name);
    return on;
}

} // namespace

class TestWindowRights : public QObject {
    Q_OBJECT

private slots:
    // Each flag alone opens exactly its commands; flags without a command here open none.
    void eachFlagAlone_data() {
        QTest::addColumn<int>("flag");
        QTest::addColumn<QStringList>("expected");
        // Several flags can open the same command: load comes with 17 or 18, changeNames with 9 or
        // 16. Names may stand in any order within a row, because the slot sorts both sides.
        const QList<std::pair<int, QStringList>> rows = {
            {0, {}},
            {1, {"link"}},
            {3, {"newImage"}},
            {9, {"changeNames"}},
            {13, {"printerSetup"}},
            {16, {"changeNames"}},
            {17, {"load"}},
            {18, {"load", "newImage", "save", "resetController", "printReport"}},
            {20, {"print", "printerSetup", "printReport"}},
            {22, {"manageLogins"}},
            {23, {"communications"}},
            {24, {"languageMenu", "translatorItems"}},
            {25, {"languageMenu"}},
            {26, {"viewLog"}},
            {27, {"changeLog"}},
            {31, {}},
        };
        for (const auto& [flag, expected] : rows)
            QTest::addRow("flag %d", flag) << flag << expected;
    }
    void eachFlagAlone() {
        QFETCH(int, flag);
        QFETCH(QStringList, expected);
        QStringList sorted = expected;
        sorted.sort();
        // The temporary stub lives until the end of this statement, so it is still there while the
        // rights are worked out.
        QStringList got = granted(WindowRights::of(Only({flag})));
        got.sort();
        QCOMPARE(got, sorted);
    }

    // Catches a right that is on by default, which would otherwise show up in the rows for flags 0
    // and 31 as if the flag had opened it.
    void noFlagsOpenNothing() { QVERIFY(granted(WindowRights::of(Only({}))).isEmpty()); }

    // All but Print and Printer Setup; the report is a copy like a saved file.
    void theSystemLoginMayDoAllButPrint() {
        QStringList got = granted(WindowRights::of(SystemLoginPermissions()));
        got.sort();
        // This list is compared as written, so it must stay in sorted order. Of the fifteen rights
        // that granted knows, print and printerSetup are left out, which leaves these thirteen.
        QCOMPARE(got, QStringList({"changeLog", "changeNames", "communications", "languageMenu", "link",
                                   "load", "manageLogins", "newImage", "printReport", "resetController",
                                   "save", "translatorItems", "viewLog"}));
    }
};

QTEST_GUILESS_MAIN(TestWindowRights)
#include "tst_window_rights.moc"
