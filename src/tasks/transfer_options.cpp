/*
 * Reads the options for transfers and backups from the site's section, with a range check on each
 * number, and writes the two switches back.
 */
#include "transfer_options.h"

#include "site_setup.h"
#include "text_store.h"

namespace {

// Text that is no integer, or a number outside low..high with both ends allowed, gives the
// fallback: BackupsKept=0 becomes 50 because its low is 1, while 1 and 10000 are kept.
int number(TextStore& store, const QString& key, int fallback, int low, int high) {
    bool ok = false;
    const int n = store.readString(SiteSetup::section(), key).trimmed().toInt(&ok);
    return ok && n >= low && n <= high ? n : fallback;
}

} // namespace

TransferOptions TransferOptions::read(TextStore& regFile) {
    TransferOptions o;
    o.verifyAfterWriting = number(regFile, QStringLiteral("VerifyAfterWriting"), 0, 0, 1) == 1;
    o.fastTransfers = number(regFile, QStringLiteral("FastTransfers"), 0, 0, 1) == 1;
    o.fastGapMs = number(regFile, QStringLiteral("FastTransferGap"), DefaultFastGapMs, 0, MaxFastGapMs);
    o.backupsKept = number(regFile, QStringLiteral("BackupsKept"), DefaultBackupsKept, 1, MaxBackupsKept);
    return o;
}

void TransferOptions::writeSwitches(TextStore& regFile) const {
    // Loads the file again first, so the save starts from its present contents.
    regFile.reload();
    regFile.writeString(SiteSetup::section(), QStringLiteral("VerifyAfterWriting"),
                        QString::number(verifyAfterWriting ? 1 : 0));
    regFile.writeString(SiteSetup::section(), QStringLiteral("FastTransfers"),
                        QString::number(fastTransfers ? 1 : 0));
    regFile.save();
}
