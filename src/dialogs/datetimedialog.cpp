/*
 * Shows a calendar, and beside it ready-written dates or times, and writes the chosen text at the
 * caret. Selecting another day refills the date list, while the Format menu picks one of three
 * layouts through setLayoutMode. The insert methods hand the selected row, or nullopt, to the text
 * functions, which fall back to the system formats. Filling a list replaces its rows and so drops
 * the selection, which sends the next insert to that fallback until a row is selected again.
 */
#include "dialogs/datetimedialog.h"

#include "document/insertion.h"
#include "platform/windows/itemactivate.h"
#include "platform/windows/viewrows.h"

#include <QActionGroup>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace vm::elementdialogs {
namespace {
// setLayoutMode adds its margins to these: the narrow dialog is at least 230 + 20 = 250 wide, the
// wide one 410 + 40 = 450, and the calendar at least 230 - 20 = 210.
constexpr int kNarrowWidth = 230;
constexpr int kWideWidth = 410;
}

DateTimeDialog::DateTimeDialog(const QLocale& locale)
    : ElementDialog(QStringLiteral("frmKalendar"), QStringLiteral("Date & Time")), m_tokens(DateTokens::fromLocale(locale))
{
    auto* layout = new QVBoxLayout(this);
    auto* menuBar = new QMenuBar;
    layout->setMenuBar(menuBar);
    QMenu* insertMenu = menuBar->addMenu(QStringLiteral("&Insert"));
    insertMenu->setObjectName(QStringLiteral("mnuinsert"));
    auto add = [](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys = {}) {
        QAction* a = menu->addAction(caption);
        a->setObjectName(QLatin1String(name));
        // With the default empty sequence the action has no shortcut.
        a->setShortcut(keys);
        return a;
    };
    connect(add(insertMenu, "mnudate", QStringLiteral("&Date"), QKeySequence(QStringLiteral("Ctrl+D"))),
            &QAction::triggered, this, &DateTimeDialog::insertDate);
    connect(add(insertMenu, "nutime", QStringLiteral("&Time"), QKeySequence(QStringLiteral("Ctrl+T"))),
            &QAction::triggered, this, &DateTimeDialog::insertTime);
    // "&a" marks the access key, while "&&" shows as a plain ampersand.
    connect(add(insertMenu, "mnudt", QStringLiteral("D&ate && Time"), QKeySequence(QStringLiteral("Ctrl+A"))),
            &QAction::triggered, this, &DateTimeDialog::insertDateTime);
    insertMenu->addSeparator();
    // If another day was selected, selectionChanged follows and refills the date list. The time
    // list is not touched.
    connect(add(insertMenu, "mnurefresh", QStringLiteral("&Refresh Calendar")), &QAction::triggered, this,
            [this] { m_calendar->setSelectedDate(QDate::currentDate()); });
    insertMenu->addSeparator();
    connect(add(insertMenu, "mnucl", QStringLiteral("&Close")), &QAction::triggered, this, &QDialog::close);
    QMenu* formatMenu = menuBar->addMenu(QStringLiteral("&Format"));
    formatMenu->setObjectName(QStringLiteral("mnuformat"));
    m_formats[0] = add(formatMenu, "mnuform1", QStringLiteral("Format &Date"));
    m_formats[1] = add(formatMenu, "mnuform2", QStringLiteral("Format &Time"));
    formatMenu->addSeparator();
    m_formats[2] = add(formatMenu, "mnuform4", QStringLiteral("&System Settings"));
    // The group is exclusive, so checking one format unchecks the others.
    auto* group = new QActionGroup(this);
    for (QAction* a : m_formats) {
        a->setCheckable(true);
        group->addAction(a);
    }
    connect(m_formats[0], &QAction::triggered, this, [this] { setLayoutMode(Layout::DateList); });
    connect(m_formats[1], &QAction::triggered, this, [this] { setLayoutMode(Layout::TimeList); });
    connect(m_formats[2], &QAction::triggered, this, [this] { setLayoutMode(Layout::Narrow); });

    auto* frame = new QGroupBox(QStringLiteral("Double click to insert"));
    frame->setObjectName(QStringLiteral("Frame1"));
    layout->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    m_calendar = new QCalendarWidget;
    m_calendar->setObjectName(QStringLiteral("MonthView1"));
    m_calendar->setAccessibleName(QStringLiteral("Calendar"));
    // The days' grid inside takes the keyboard.
    if (auto* days = m_calendar->findChild<QAbstractItemView*>())
        days->setAccessibleName(m_calendar->accessibleName());
    m_calendar->setLocale(locale);
    m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    row->addWidget(m_calendar);
    auto* listSide = new QWidget;
    auto* listLayout = new QVBoxLayout(listSide);
    listLayout->setContentsMargins(0, 0, 0, 0);
    listLayout->addWidget(new QLabel(QStringLiteral("Available formats:")));
    m_lists = new QStackedWidget;
    m_dates = new QListWidget;
    m_dates->setObjectName(QStringLiteral("lstDates"));
    m_dates->setAccessibleName(QStringLiteral("Date formats"));
    m_times = new QListWidget;
    m_times->setObjectName(QStringLiteral("lstvreme"));
    m_times->setAccessibleName(QStringLiteral("Time formats"));
    m_lists->addWidget(m_dates);
    m_lists->addWidget(m_times);
    listLayout->addWidget(m_lists);
    row->addWidget(listSide);
    // The date chosen however it is: a click, the arrow and page keys, a typed year.
    connect(m_calendar, &QCalendarWidget::selectionChanged, this, [this] { FillDateFormats(m_calendar->selectedDate()); });
    // Enter or a double click on a day passes nullopt, so the short system date is written even
    // when a row of the date list is selected.
    connect(m_calendar, &QCalendarWidget::activated, this, [this](const QDate& date) {
        InsertTextAtCaret(dateInsertText(std::nullopt, date, m_tokens));
    });
    // The row is not passed on: insertDate and insertTime read the list's selection, which must be
    // the activated row by then.
    vm::onItemActivated(m_dates, this, [this](const QModelIndex&) { insertDate(); });
    vm::onItemActivated(m_times, this, [this](const QModelIndex&) { insertTime(); });

    FillDateFormats(QDate::currentDate());
    FillTimeFormats();
    m_calendar->setSelectedDate(QDate::currentDate());
    // setChecked does not emit triggered, to which the layouts are connected, so setLayoutMode
    // must be called as well.
    m_formats[2]->setChecked(true);
    setLayoutMode(Layout::Narrow);
}

void DateTimeDialog::setLayoutMode(Layout mode)
{
    // The stack was added to the layout of listSide, which made that widget its parent; hiding it
    // hides the label too.
    QWidget* listSide = m_lists->parentWidget();
    if (mode == Layout::Narrow) {
        listSide->hide();
        // The fresh rows leave nothing selected, so with the lists hidden the insert commands
        // write the system formats. The dates are today's, whichever day the calendar has
        // selected.
        FillDateFormats(QDate::currentDate());
        FillTimeFormats();
        m_calendar->setMinimumWidth(kNarrowWidth - 20);
    } else {
        listSide->show();
        m_lists->setCurrentWidget(mode == Layout::DateList ? m_dates : m_times);
    }
    // Never narrower than the calendar needs for its weekday headers.
    const int width = mode == Layout::Narrow ? kNarrowWidth + 20 : kWideWidth + 40;
    // Hiding or showing the lists changes the size hint. The cached one is dropped first, or the
    // width could be reckoned for the previous mode.
    layout()->invalidate();
    // A hint of 300 wins over the narrow 250, while one of 240 leaves it at 250.
    setFixedWidth(qMax(width, layout()->sizeHint().width()));
}

void DateTimeDialog::FillDateFormats(const QDate& date)
{
    vm::emptyView(m_dates);
    m_dates->addItems(dateEntries(date, m_tokens));
}

void DateTimeDialog::FillTimeFormats()
{
    // The rows hold the time of this call and do not tick on; inserting a selected row writes that
    // time.
    vm::emptyView(m_times);
    m_times->addItems(timeEntries(QTime::currentTime(), m_tokens));
}

std::optional<QString> DateTimeDialog::selected(QListWidget* list) const
{
    // A QListWidget allows one selected row by default, so the first is the only one.
    const QList<QListWidgetItem*> items = list->selectedItems();
    return items.isEmpty() ? std::nullopt : std::optional<QString>(items.first()->text());
}

void DateTimeDialog::insertDate()
{
    InsertTextAtCaret(dateInsertText(selected(m_dates), m_calendar->selectedDate(), m_tokens));
}

void DateTimeDialog::insertTime()
{
    InsertTextAtCaret(timeInsertText(selected(m_times), QDateTime::currentDateTime(), m_tokens));
}

void DateTimeDialog::insertDateTime()
{
    // One reading of the clock serves both fallbacks, so date and time match even around midnight.
    // With no date row selected the date is today's, not the calendar's.
    InsertTextAtCaret(dateTimeInsertText(selected(m_dates), selected(m_times), QDateTime::currentDateTime(), m_tokens));
}

} // namespace vm::elementdialogs
