/*
 * Declares the date and time dialog, whose fill and insert methods share one set of regional
 * tokens.
 */
#pragma once

#include "dialogs/datetimeformats.h"
#include "dialogs/elementdialog.h"

class QAction;
class QCalendarWidget;
class QListWidget;
class QStackedWidget;

namespace vm::elementdialogs {

// frmKalendar: a date, a time or both, in the user's regional formats.
class DateTimeDialog : public ElementDialog {
    Q_OBJECT
public:
    // A locale passed in replaces the user's own in the calendar and all the texts.
    explicit DateTimeDialog(const QLocale& locale = QLocale::system());
    void FillDateFormats(const QDate& date);
    void FillTimeFormats();
    void insertDate();
    void insertTime();
    void insertDateTime();

private:
    // Narrow hides both lists; the others show one of them.
    enum class Layout { Narrow, DateList, TimeList };
    void setLayoutMode(Layout mode);
    std::optional<QString> selected(QListWidget* list) const;

    DateTokens m_tokens;
    QCalendarWidget* m_calendar;
    QStackedWidget* m_lists;
    QListWidget* m_dates;
    QListWidget* m_times;
    // In order: date list, time list, system settings.
    QAction* m_formats[3];
};

} // namespace vm::elementdialogs
