/*
 * Reads, writes, creates and deletes typed values under one key of the settings store, converting
 * between QVariant and stored bytes. The root, key root and subkey must be set first, through Init
 * or the setters; the path is built from them at each call. Operations run their bodies through
 * guarded, which turns a raised failure into the current error and a failure result. Deletion is
 * refused outside HKEY_CURRENT_USER.
 */
#include "settings/clsregistryroutines.h"

#include "platform/files/failure.h"
#include "platform/store/registrystore.h"

#include <QRegularExpression>
#include <QtEndian>

namespace vm {

namespace {

// Starts the source with the program's base name; guarded appends the member names as the failure
// passes through.
[[noreturn]] void raise(int number, const char* description)
{
    throw FailureError(Failure{number, programBaseName(), QLatin1String(description)});
}

// "%NAME%" replaced by the variable's value; unknown names stay as written.
QString expandEnvironment(const QString& text)
{
    // At least one character is needed between the percent signs, so "%%" stays as written. With
    // NAME set to x, "a%NAME%b" becomes "axb"; inserted values are not expanded again.
    static const QRegularExpression ref(QStringLiteral("%([^%]+)%"));
    QString out;
    qsizetype last = 0;
    auto it = ref.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        out += QStringView(text).mid(last, m.capturedStart() - last);
        const QByteArray name = m.captured(1).toLocal8Bit();
        // Testing whether the variable is set, rather than its value, lets one that is set but
        // empty replace its reference with nothing.
        out += qEnvironmentVariableIsSet(name.constData()) ? qEnvironmentVariable(name.constData()) : m.captured(0);
        last = m.capturedEnd();
    }
    out += QStringView(text).mid(last);
    return out;
}

// Removes one closing NUL at most; bytes stored without one are kept whole.
QString withoutTerminator(const QByteArray& bytes)
{
    return QString::fromUtf8(bytes.endsWith('\0') ? bytes.left(bytes.size() - 1) : bytes);
}

QString toText(const QVariant& v)
{
    if (!v.isValid())
        return QString();
    if (v.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(v.toByteArray());
    if (!v.canConvert<QString>())
        raise(13, "Type mismatch");
    return v.toString();
}

// Stricter than toText: a number is a type mismatch here instead of being turned into text.
QByteArray toBytes(const QVariant& v)
{
    if (!v.isValid())
        return QByteArray();
    if (v.typeId() == QMetaType::QByteArray)
        return v.toByteArray();
    if (v.typeId() == QMetaType::QString)
        return v.toString().toUtf8();
    raise(13, "Type mismatch");
}

qint32 toInt32(const QVariant& v)
{
    if (!v.isValid())
        return 0;
    bool ok = false;
    // Text is trimmed and must be a whole number: " 42 " gives 42, while "4.5" or an empty text
    // raises 13.
    const qlonglong n = v.typeId() == QMetaType::QString ? v.toString().trimmed().toLongLong(&ok) : v.toLongLong(&ok);
    if (!ok || (v.typeId() != QMetaType::QString && !v.canConvert<qlonglong>()))
        raise(13, "Type mismatch");
    // The number is held in 64 bits first, so 3000000000 raises an overflow instead of wrapping to
    // a negative value. Text too long even for 64 bits has already failed above with 13.
    if (n < std::numeric_limits<qint32>::min() || n > std::numeric_limits<qint32>::max())
        raise(6, "Overflow");
    return qint32(n);
}

RegValue encode(const QVariant& v, qint32 type)
{
    switch (type) {
    case REG_SZ:
    case REG_EXPAND_SZ: return RegValue::text(toText(v), quint32(type));
    case REG_MULTI_SZ: {
        // The texts are separated by NULs in the value; the store keeps the two closing NULs.
        QByteArray bytes = toText(v).toUtf8();
        // The texts a and b, joined by a NUL, are three bytes and become five here.
        // GetRegistryValue cuts the same two bytes off again.
        bytes.append('\0');
        bytes.append('\0');
        return RegValue{REG_MULTI_SZ, bytes};
    }
    case REG_BINARY: return RegValue::binary(toBytes(v));
    case REG_DWORD: return RegValue::dword(toInt32(v));
    default: return RegValue{};
    }
}

} // namespace

// m_depth counts the nested members running on this object. Only the outermost call clears the
// current error at the start and turns a failure into a result; inner calls rethrow so that the
// callers can add their names. If KeyExists fails inside DeleteValue, the source names KeyExists
// first, then DeleteValue.
template <typename Result, typename Body>
Result clsRegistryRoutines::guarded(const char* member, Result onFailure, Body body)
{
    if (m_depth == 0)
        clearCurrentError();
    ++m_depth;
    try {
        Result r = body();
        --m_depth;
        return r;
    } catch (FailureError& e) {
        --m_depth;
        // Caught by reference, so the rethrow below carries the extended source outwards.
        e.failure.source += QStringLiteral(" - clsRegistryRoutines :: ") + QLatin1String(member);
        if (m_depth > 0)
            throw;
        setCurrentError(e.failure);
        return onFailure;
    }
}

QString clsRegistryRoutines::keyPath() const { return m_keyRoot + QLatin1Char('\\') + m_subkey; }

quint32 clsRegistryRoutines::hKey() const { return m_hKey; }
void clsRegistryRoutines::setHKey(quint32 value) { m_hKey = value; }
QString clsRegistryRoutines::KeyRoot() const { return m_keyRoot; }
void clsRegistryRoutines::setKeyRoot(const QString& value) { m_keyRoot = value; }
QString clsRegistryRoutines::Subkey() const { return m_subkey; }
void clsRegistryRoutines::setSubkey(const QString& value) { m_subkey = value; }

void clsRegistryRoutines::Init(quint32 in_hKey, const QString& in_sKeyRoot, const QString& in_sSubKey)
{
    // Nothing in the body raises a failure; going through guarded clears the current error, which
    // the plain setters don't do.
    guarded("Init", false, [&] {
        setHKey(in_hKey);
        setKeyRoot(in_sKeyRoot);
        setSubkey(in_sSubKey);
        return true;
    });
}

bool clsRegistryRoutines::KeyExists()
{
    return guarded("KeyExists", false, [&] { return RegistryStore::instance().keyExists(m_hKey, keyPath()); });
}

QString clsRegistryRoutines::CreateKey(const QString& sKeyName)
{
    return guarded("CreateKey", QString(), [&] {
        const QString name = sKeyName.isEmpty() ? m_subkey : sKeyName;
        const bool ok = RegistryStore::instance().createKey(m_hKey, m_keyRoot + QLatin1Char('\\') + name);
        return ok ? QStringLiteral("0") : QString();
    });
}

qint32 clsRegistryRoutines::DeleteKey(const QString& sKeyName)
{
    return guarded("DeleteKey", qint32(-1), [&] {
        const QString name = sKeyName.isEmpty() ? m_subkey : sKeyName;
        const QString path = m_keyRoot + QLatin1Char('\\') + name;
        RegistryStore& store = RegistryStore::instance();
        // Tested before the root, so a missing key gives 2 even where deletion would be refused
        // with 5.
        if (!store.keyExists(m_hKey, path))
            return qint32(2);
        if (m_hKey != HKEY_CURRENT_USER)
            return qint32(5);
        return store.deleteKey(m_hKey, path) ? qint32(0) : qint32(29);
    });
}

qint32 clsRegistryRoutines::DeleteValue(const QString& sValueName)
{
    return guarded("DeleteValue", qint32(-1), [&] {
        // This nested call rethrows its own failure, so DeleteValue then ends with -1 and not with
        // 2.
        if (!KeyExists())
            return qint32(2);
        if (m_hKey != HKEY_CURRENT_USER)
            return qint32(5);
        switch (RegistryStore::instance().deleteValue(m_hKey, keyPath(), sValueName)) {
        case RegistryStore::DeleteResult::Deleted: return qint32(0);
        case RegistryStore::DeleteResult::NotFound: return qint32(2);
        case RegistryStore::DeleteResult::Failed: break;
        }
        return qint32(29);
    });
}

QVariant clsRegistryRoutines::GetRegistryValue(const QString& ValueName, const QVariant& DefaultValue)
{
    return guarded("GetRegistryValue", DefaultValue, [&]() -> QVariant {
        if (!KeyExists())
            return DefaultValue;
        const auto stored = RegistryStore::instance().value(m_hKey, keyPath(), ValueName);
        if (!stored)
            return DefaultValue;
        const QByteArray& d = stored->data;
        switch (stored->type) {
        case REG_SZ:
            // Zero bytes count as no value and give the default, but a lone NUL is a stored empty
            // text and is returned as such.
            return d.isEmpty() ? DefaultValue : QVariant(withoutTerminator(d));
        case REG_EXPAND_SZ:
            return d.isEmpty() ? DefaultValue : QVariant(expandEnvironment(withoutTerminator(d)));
        case REG_BINARY:
            return d;   // a 0-byte value reads as an empty array
        case REG_DWORD:
            // The conversion reads four bytes, so a shorter value must stop here; bytes beyond the
            // fourth are ignored. The bytes 01 00 00 00 read as 1.
            if (d.size() < 4)
                raise(5, "Invalid procedure call or argument");
            return int(qFromLittleEndian<qint32>(d.constData()));
        case REG_MULTI_SZ: {
            // Both closing NULs must be there to be cut off; a value of just these two leaves an
            // empty text and gives the default.
            if (d.size() < 2)
                raise(5, "Invalid procedure call or argument");
            const QString texts = QString::fromUtf8(d.left(d.size() - 2));
            // Only the first text decides: if it is empty, the default is returned even when
            // others follow.
            if (texts.section(QChar(0), 0, 0).isEmpty())
                return DefaultValue;
            return texts;
        }
        default:
            return DefaultValue;
        }
    });
}

bool clsRegistryRoutines::SetRegistryValue(const QString& sValueName, const QVariant& vValue, qint32 DType)
{
    return guarded("SetRegistryValue", false, [&] {
        const bool known = DType == REG_SZ || DType == REG_EXPAND_SZ || DType == REG_BINARY || DType == REG_DWORD
            || DType == REG_MULTI_SZ;
        // Unknown types are turned away here because encode would give them an empty RegValue
        // rather than fail. The key is checked before the conversion, so with a missing key an
        // unsuitable value gives False without setting an error.
        if (!known || !KeyExists())
            return false;
        const RegValue value = encode(vValue, DType);
        return RegistryStore::instance().setValue(m_hKey, keyPath(), sValueName, value, false);
    });
}

QVariant clsRegistryRoutines::ReadRemoteRegistryValue(const QString&, quint32, const QString&, const QString&)
{
    // The fixed result still goes through guarded, so an outermost call clears the current error
    // as other operations do.
    return guarded("ReadRemoteRegistryValue", QVariant(), [] { return QVariant(QStringLiteral("Error!")); });
}

bool clsRegistryRoutines::WriteRemoteRegistryValue(const QString&, quint32, const QString&, const QVariant&, qint32,
                                                   const QString&)
{
    return guarded("WriteRemoteRegistryValue", false, [] { return false; });
}

}
