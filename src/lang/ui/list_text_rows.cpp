/*
 * Copies text between a list's current row and an edit field; with no current row, both directions
 * change nothing and return false, so the caller can stop.
 */
#include "list_text_rows.h"

#include "tedit.h"
#include "tlistbox.h"
#include "tstatusbar.h"

bool ListTextRows::show(const TListBox& list, TEdit& edit, TStatusBar& status) {
    const int row = list.currentRow();
    if (row < 0)
        return false;
    edit.setText(list.item(row)->text());
    status.setPanelText(0, QString::number(row));
    return true;
}

bool ListTextRows::store(TListBox& list, const TEdit& edit) {
    const int row = list.currentRow();
    if (row < 0)
        return false;
    list.item(row)->setText(edit.text());
    return true;
}
