#pragma once

#include <QString>

namespace vm {

// The replace page's file filter, kept in the settings store.
inline const QString kDefaultReplaceFilter = QStringLiteral("*.htm;*.html;*.js");
inline const QString kResetReplaceFilter = QStringLiteral("*.txt;*.htm;*.html;*.js;*.css;*.asp;*.ini;*.bat;*.nfo;*.diz");
inline const QString kFilterRestoredMessage = QStringLiteral("Check filter settings. Default filter restored.");

// The stored filter; the default when none is stored. A stored empty filter gives the default
// with *restored set, so the caller tells the user.
QString ReadReplaceFilter(bool* restored);
// Real result: false when the store refused the write (it tells the reason itself).
bool StoreReplaceFilter(const QString& filter);

}
