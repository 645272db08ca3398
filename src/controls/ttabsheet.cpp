/*
 * Adds itself as a tab to its page control when built, and keeps the tab's text the same as its
 * caption.
 */
#include "ttabsheet.h"

#include "tpagecontrol.h"

// pages is used at once and kept, so it must not be null.
TTabSheet::TTabSheet(const QString& name, TPageControl* pages, const QString& caption)
    : QWidget(nullptr), pages_(pages), caption_(caption) {
    setObjectName(name);
    pages_->addTab(this, caption);
}

void TTabSheet::setCaption(const QString& caption) {
    caption_ = caption;
    const int index = pages_->indexOf(this);
    // A page that is not in the control at the moment has no tab to rename; the caption is stored
    // all the same.
    if (index >= 0)
        pages_->setTabText(index, caption);
}
