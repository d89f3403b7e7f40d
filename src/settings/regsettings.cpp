/*
 * Stores settings as registry values and turns what comes back into bool, int or double. A get,
 * save or delete first builds a key path with regKeyPath; gets and saves then go through
 * RegReadValue and RegWriteValue, while deletes call the store directly. All of them share the
 * single RegistryStore instance, and the status codes of the primitives collapse there into a
 * default value or a bool. The tolerant readers touch no store: regBool and regInt fall back on
 * regDouble when their own parsing fails.
 */
#include "settings/regsettings.h"

#include <QLocale>
#include <QtEndian>
#include <cmath>

namespace vm {

QString regKeyPath(const QString& prefix, const QString& application, const QString& section)
{
    QString path = prefix;
    for (const QString& part : {application, section}) {
        if (part.isEmpty())
            continue;
        // The separator goes in only once the path has text, so an empty prefix with application
        // "App" gives "App" and not "\App".
        if (!path.isEmpty())
            path += QLatin1Char('\\');
        path += part;
    }
    return path;
}

RegKey RegOpenKeyForRead(quint32 root, const QString& path)
{
    return RegKey{root, path, RegistryStore::instance().keyExists(root, path)};
}

// The output is cleared first, so after any status but RegStatusOk the caller holds an invalid
// QVariant. The pointer must not be null.
long RegReadValue(const RegKey& key, const QString& valueName, QVariant* value)
{
    *value = QVariant();
    if (!key.open)
        return RegStatusNotFound;
    const auto stored = RegistryStore::instance().value(key.root, key.path, valueName);
    if (!stored)
        return RegStatusNotFound;
    const QByteArray& d = stored->data;
    switch (stored->type) {
    case REG_SZ:
    case REG_EXPAND_SZ: {
        // Zero bytes count as missing, but a lone terminator is one byte: end is 0 and the result
        // is an empty text with RegStatusOk.
        if (d.isEmpty())
            return RegStatusNotFound;
        // Read exactly: the terminator, when present, is not part of the text.
        const qsizetype end = d.indexOf('\0');
        *value = QString::fromUtf8(end < 0 ? d : d.left(end));
        return RegStatusOk;
    }
    case REG_DWORD:
        // Bytes past the fourth are ignored. The number is signed, so FF FF FF FF reads as -1.
        if (d.size() < 4)
            return RegStatusNotFound;
        *value = int(qFromLittleEndian<qint32>(d.constData()));
        return RegStatusOk;
    default:
        return RegStatusUnsupportedType;
    }
}

long RegWriteValue(const RegKey& key, const QString& valueName, quint32 type, const QVariant& value)
{
    RegValue v;
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: v = RegValue::text(value.toString(), type); break;
    case REG_DWORD: {
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok)
            return RegStatusUnsupportedType;
        v = RegValue::dword(n);
        break;
    }
    default: return RegStatusUnsupportedType;
    }
    // The value is converted before this check, so a bad type is reported as such even for a root
    // that takes no writes. Other roots return here without reaching the store.
    if (key.root != HKEY_CURRENT_USER)
        return RegStatusAccessDenied;
    return RegistryStore::instance().setValue(key.root, key.path, valueName, v) ? RegStatusOk : RegStatusWriteFault;
}

QVariant GetRegSetting(const QString& application, const QString& section, const QString& valueName,
                       const QString& defaultValue, quint32 root, const QString& prefix)
{
    // Opened for reading, so read-only roots give their values too.
    const RegKey key = RegOpenKeyForRead(root, regKeyPath(prefix, application, section));
    QVariant value;
    if (RegReadValue(key, valueName, &value) != RegStatusOk || !value.isValid())
        return defaultValue;
    return value;
}

bool SaveRegSetting(const QString& application, const QString& section, const QString& valueName,
                    const QString& value, quint32 root, const QString& prefix)
{
    const RegKey key{root, regKeyPath(prefix, application, section), true};
    return RegWriteValue(key, valueName, REG_SZ, value) == RegStatusOk;
}

bool DeleteRegSetting(const QString& application, const QString& section, const QString& valueName, quint32 root,
                      const QString& prefix)
{
    RegistryStore& store = RegistryStore::instance();
    const QString path = regKeyPath(prefix, application, section);
    if (root != HKEY_CURRENT_USER)
        return false;
    if (!store.keyExists(root, path))
        return true;
    // An empty name widens the delete to the whole key, so a caller must not pass one by accident.
    if (valueName.isEmpty())
        return store.deleteKey(root, path);
    return store.deleteValue(root, path, valueName) != RegistryStore::DeleteResult::Failed;
}

// ---- tolerant readers ----------------------------------------------------------------------

std::optional<double> regDouble(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Int || stored.typeId() == QMetaType::Double
        || stored.typeId() == QMetaType::LongLong)
        return stored.toDouble();
    QString text = stored.toString().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    // A comma is taken as the decimal separator, not for grouping: "1,5" gives 1.5, while
    // "1,234.5" becomes "1.234.5" and fails.
    text.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double d = QLocale::c().toDouble(text, &ok);
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    return d;
}

std::optional<int> regInt(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Int)
        return stored.toInt();
    bool ok = false;
    const int n = stored.toString().trimmed().toInt(&ok);
    if (ok)
        return n;
    const auto d = regDouble(stored);
    // The range is tested before rounding because lround cannot represent every double.
    // "3000000000" fails toInt, parses as a double and ends here with no value.
    if (!d || *d < -2147483648.0 || *d > 2147483647.0)
        return std::nullopt;
    return int(std::lround(*d));
}

std::optional<bool> regBool(const QVariant& stored)
{
    if (stored.typeId() == QMetaType::Bool)
        return stored.toBool();
    const QString text = stored.toString().trimmed();
    if (text.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (text.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    const auto d = regDouble(stored);
    if (!d)
        return std::nullopt;
    return *d != 0.0;
}

// The fallback replaces only an unconvertible value: regInt("abc", 5) gives 5, but regInt("0", 5)
// gives 0.
bool regBool(const QVariant& stored, bool fallback) { return regBool(stored).value_or(fallback); }
int regInt(const QVariant& stored, int fallback) { return regInt(stored).value_or(fallback); }
double regDouble(const QVariant& stored, double fallback) { return regDouble(stored).value_or(fallback); }

}
